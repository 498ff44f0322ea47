// The whole game launched as `velquor --headless` launches it, from prepared
// saves, tapped through the title to the chapter select, which it draws into
// build/.../screenshots/ for people to look at.

#include "SceneFlowFixture.h"

#include "engine/platform/desktop/CommandLine.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using scenetest::SceneFlow;

// Prepares a pair of saves, launches the application through its parsed command line, taps once on
// the title and reads the drawn PNG back to sample its colours. The parameter gives the output
// name, the platform and frame options, and the unlocked list written to the common save. The
// saves and the input script have to be on disk before the launch, which reads them from the same
// temporary folder. The colour count only tells a drawn screen from a blank one.
struct Shot {
    const char* file;
    const char* platform;
    const char* frame;
    std::map<int, int> opened;
};

void PrintTo(const Shot& s, std::ostream* os) { *os << s.file; }

class ChapterScreenshot : public SceneFlow, public testing::WithParamInterface<Shot> {};

TEST_P(ChapterScreenshot, DrawsTheListAfterTheTitleTap) {
    const Shot& shot = GetParam();
    // The saved scene type makes the title tap lead to the chapter select instead of a new game's
    // first story scene.
    prepareSaves([&](SaveCommonData& common, SaveData& slot) {
        common.ChapterUnlockedList = shot.opened;
        slot.setEndSceneType(SaveData::SCENE_CHAPTER);
    });
    vq::Director::getInstance()->reset();
    // The tap comes at frame 60, and the picture is taken at frame 320, ten frames before the run
    // ends at 330.
    const std::string input = _data.write("input.txt", "60 tap 320 500\n");
    const std::string out = std::string(VELQUOR_BINARY_DIR) + "/screenshots/" + shot.file;
    // A picture left by an earlier run would otherwise satisfy the checks below even if this run
    // drew nothing.
    std::filesystem::remove(out);
    const vq::CommandLineResult parsed = vq::parseCommandLine(
        {"--headless", "--assets", VELQUOR_ASSETS_DIR, "--data-dir", _data.path(), "--platform", shot.platform,
         "--frame", shot.frame, "--input", input, "--frames", "330", "--screenshot", "320:" + out});
    ASSERT_EQ(parsed.status, vq::CommandLineResult::Status::RUN) << parsed.error;
    {
        AppDelegate app;
        ASSERT_EQ(vq::launchApplication(app, parsed.options), 0);
    }
    // The chapter select saved itself on entry.
    EXPECT_GT(readBack().common->getLastDateTime(), 0);
    vq::Image image;
    ASSERT_TRUE(image.initWithImageFile(out));
    // Sampling each eighth pixel both ways gives 80 x 142 = 11360 samples for a 640x1136 picture;
    // alpha is left out of the packed key.
    std::set<uint32_t> colours;
    for (int y = 0; y < image.getHeight(); y += 8) {
        for (int x = 0; x < image.getWidth(); x += 8) {
            const vq::Color4B c = image.getPixel(x, y);
            colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
        }
    }
    EXPECT_GT(colours.size(), 100u) << "the chapter select looks blank";
}

const std::map<int, int> kEverything = {{101, 9}, {102, 9}, {103, 9}, {191, 9}, {201, 9}, {202, 9}, {203, 9},
                                        {221, 9}, {222, 9}, {223, 9}, {291, 9}, {292, 2}, {301, 9}, {302, 9},
                                        {303, 4}, {391, 9}, {401, 2}};

INSTANTIATE_TEST_SUITE_P(Players, ChapterScreenshot,
                         testing::Values(Shot{"chapter_new_player.png", "linux", "640x1136", {{101, 2}}},
                                         Shot{"chapter_everything.png", "linux", "640x1136", kEverything},
                                         Shot{"chapter_everything_43.png", "ipad", "768x1024", kEverything}));

} // namespace

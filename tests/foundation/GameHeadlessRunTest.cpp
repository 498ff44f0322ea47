// The whole game, launched the way `velquor --headless` launches it, on every
// start-up layout: it reaches the title, draws it, and a second launch on the
// same saves takes the returning player's path without a single error line.

#include "RegistryFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "foundation/AppDelegate.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// One row of the start-up table. The first two fields go to the command line as they are; width
// and height are only the expected result. Android at 720x1280, for example, must still end with a
// 640x1136 design size.
struct Layout {
    const char* platform;
    const char* frame;
    int width, height; // the design size the layout must end with
};

class GameHeadlessRun : public testing::TestWithParam<Layout> {
protected:
    // FileUtils is shared by the whole process, so the roots saved when the fixture was built go
    // back, and search paths and resolution order are emptied for the next test.
    void TearDown() override {
        resetGame();
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setDefaultResourceRootPath(_previousRoot);
        files->setWritablePath(_previousWritable);
        files->setSearchPaths({});
        files->setSearchResolutionsOrder({});
    }

    // Takes down the singletons a launch leaves behind, so the next launch can carry over only
    // what is on disk. It runs after each launch and again in TearDown, so each step has to accept
    // that there is nothing left to delete.
    static void resetGame() {
        vq::Director::getInstance()->reset();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
        ScriptManager::deleteInstance();
        vq::AudioSystem::shutdown();
        vq::FileUtils::getInstance()->setSearchPaths({});
        vq::FileUtils::getInstance()->setSearchResolutionsOrder({});
    }

    // Runs one complete game and returns its exit code. The 75-frame limit ends the run, and the
    // screenshot at frame 70 falls inside it; raise both together if the title needs longer to
    // appear. Both launches of a test pass the same data folder, which is how the second finds the
    // first one's saves.
    int launch(const Layout& layout, const std::string& shot) {
        const std::vector<std::string> arguments{"--headless",       "--assets", VELQUOR_ASSETS_DIR,
                                                 "--data-dir",       _data.path(), "--platform",
                                                 layout.platform,    "--frame",    layout.frame,
                                                 "--frames",         "75",         "--screenshot",
                                                 "70:" + shot};
        const vq::CommandLineResult parsed = vq::parseCommandLine(arguments);
        // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_EQ(parsed.status, vq::CommandLineResult::Status::RUN) << parsed.error;
        AppDelegate app;
        const int code = vq::launchApplication(app, parsed.options);
        // Copied into the fixture before the reset, so the test can compare it after the game is
        // gone.
        designSize = AppDelegate::_designResolutionSize;
        resetGame();
        return code;
    }

    vqtest::TempDir _data;
    vq::Size designSize;
    // Read while the fixture is constructed, before a launch can change the paths.
    std::string _previousRoot = vq::FileUtils::getInstance()->getDefaultResourceRootPath();
    std::string _previousWritable = vq::FileUtils::getInstance()->getWritablePath();
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Layout.
// Failures then name the platform and frame instead of dumping raw bytes.
void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.platform << " " << layout.frame; }

// Lines a healthy launch may log: the debug echo of the audio list, the play
// slot that only a story save point writes, and (first launch only) the
// missing common save.
bool isErrorLine(const std::string& line, bool firstLaunch) {
    // Tested before the word list, since such a line also contains "not found" and would always
    // count as an error there. On the second launch a line about save001.sav is excused, while one
    // about save000.sav is reported.
    if (line.find("not found or read faild") != std::string::npos) {
        return line.find("save001.sav") == std::string::npos && !firstLaunch;
    }
    // Plain substring matching in lower case. "faild" is spelled the way the game's own log
    // messages spell it.
    for (const char* word : {"not found", "faild", "error", "cannot", "could not", "missing", "is not"}) {
        if (line.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_P(GameHeadlessRun, ReachesAndDrawsTheTitleThenResumesFromItsSaves) {
    const Layout& layout = GetParam();
    // The order matters: the first pass starts with an empty data folder and writes the saves that
    // the second pass reads.
    for (const bool firstLaunch : {true, false}) {
        SCOPED_TRACE(firstLaunch ? "first launch" : "second launch");
        const std::string shot = _data.path() + (firstLaunch ? "first.png" : "second.png");
        std::vector<std::string> errors;
        {
            // The capture covers the launch alone; matching lines are copied out before it closes.
            vqtest::LogCapture capture;
            ASSERT_EQ(launch(layout, shot), 0);
            for (const std::string& line : capture.lines()) {
                if (isErrorLine(line, firstLaunch)) {
                    errors.push_back(line);
                }
            }
        }
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(designSize, vq::Size(static_cast<float>(layout.width), static_cast<float>(layout.height)));
        EXPECT_TRUE(std::filesystem::exists(_data.path() + "save/save000.sav"));

        // The title has faded in by frame 70: a picture, not a blank frame.
        vq::Image image;
        ASSERT_TRUE(image.initWithImageFile(shot));
        std::set<uint32_t> colours;
        // Sampling every 16th pixel keeps this quick. A 640x1136 picture gives 40 columns by 71
        // rows, 2840 samples, of which more than 50 must differ in colour.
        for (int y = 0; y < image.getHeight(); y += 16) {
            for (int x = 0; x < image.getWidth(); x += 16) {
                const vq::Color4B c = image.getPixel(x, y);
                // Red, green and blue are packed into one number and alpha is left out, so pixels
                // that differ only in alpha count as one colour.
                colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
            }
        }
        EXPECT_GT(colours.size(), 50u) << "the title frame looks blank";
    }
}

INSTANTIATE_TEST_SUITE_P(StartUpLayouts, GameHeadlessRun,
                         testing::Values(Layout{"linux", "640x1136", 640, 1136}, Layout{"android", "720x1280", 640, 1136},
                                         Layout{"iphone", "640x1136", 640, 1136},
                                         Layout{"iphone", "640x1135", 768, 1024}, Layout{"ipad", "768x1024", 768, 1024}),
                         [](const testing::TestParamInfo<Layout>& param) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique. The size here is the design size, so the fourth row
                             // becomes iphone_768x1024_3; the index keeps names apart if two rows
                             // share platform and design size.
                             return std::string(param.param.platform) + "_" +
                                    std::to_string(param.param.width) + "x" + std::to_string(param.param.height) + "_" +
                                    std::to_string(param.index);
                         });

} // namespace

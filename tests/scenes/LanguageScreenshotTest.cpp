// The title, the chapter select, a part's confirmation dialog and the options dialog in both
// languages, launched as `velquor --headless --language en|ja` launches them,
// on the sample game's assets with a small test catalog (tests/fixtures/
// translation/lang/) beside them. The pictures go to build/.../screenshots/
// for people to look at.

#include "SceneFlowFixture.h"

#include "engine/platform/desktop/CommandLine.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Translation.h"
#include "foundation/GameCommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using scenetest::SceneFlow;

class LanguageScreenshot : public SceneFlow, public testing::WithParamInterface<const char*> {
protected:
    // The sample game's assets with the test catalog as their lang/ folder, by links.
    std::string assetsWithCatalog() {
        const fs::path root = fs::path(_data.path()) / "assets";
        fs::create_directories(root);
        for (const fs::directory_entry& entry : fs::directory_iterator(VELQUOR_ASSETS_DIR)) {
            if (entry.path().filename() != "lang") {
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
            }
        }
        fs::create_directory_symlink(fs::path(VELQUOR_FIXTURES_DIR) / "translation/lang", root / "lang");
        return root.string();
    }
};

TEST_P(LanguageScreenshot, TheChapterSelectAndAPartDialogInTheLanguage) {
    const std::string language = GetParam();
    prepareSaves([](SaveCommonData& common, SaveData& slot) {
        common.ChapterUnlockedList = {{101, 9}, {102, 9}, {103, 9}, {201, 2}};
        slot.setEndSceneType(SaveData::SCENE_CHAPTER);
    });
    vq::Director::getInstance()->reset();
    const std::string shots = std::string(VELQUOR_BINARY_DIR) + "/screenshots/language_" + language;
    const std::string input = _data.write("input.txt", "60 tap 320 500\n340 tap 240 541\n420 tap 200 466\n450 tap 448 76\n"
                                                       "530 tap 320 202\n");
    const vq::CommandLineResult parsed = vq::parseCommandLine(
        {"--headless", "--assets", assetsWithCatalog(), "--data-dir", _data.path(), "--language", language, "--input",
         input, "--frames", "600", "--screenshot", "30:" + shots + "_title.png", "--screenshot",
         "320:" + shots + "_chapters.png", "--screenshot", "400:" + shots + "_part_dialog.png", "--screenshot", "520:" + shots + "_options.png", "--screenshot",
         "600:" + shots + "_options_page2.png"},
        gameCommandLine());
    ASSERT_EQ(parsed.status, vq::CommandLineResult::Status::RUN) << parsed.error;
    {
        AppDelegate app;
        ASSERT_EQ(vq::launchApplication(app, parsed.options), 0);
        EXPECT_EQ(vq::Translation::language(), language);
        EXPECT_EQ(vq::tr("はじめての締め切り"), language == "en" ? "The First Deadline" : "はじめての締め切り");
    }
    vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog());
    for (const char* shot : {"_title.png", "_chapters.png", "_part_dialog.png", "_options.png", "_options_page2.png"}) {
        EXPECT_TRUE(fs::exists(shots + shot)) << shot;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageScreenshot, testing::Values("en", "ja"));

} // namespace

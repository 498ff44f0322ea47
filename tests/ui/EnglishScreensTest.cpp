// The screens of the interface in the English game, built with the game's own
// catalog and files (assets/lang/en): no text, label or caption on them is left in
// Japanese, and none runs out of its panel. A table of screens, each opened
// as the game opens it and looked at once it stands.

#include "DialogRun.h"
#include "support/ScreenTexts.h"

#include "engine/scene/Node.h"
#include "foundation/GameLanguage.h"
#include "engine/ui/SeekNode.h"
#include "persistence/SaveSlots.h"
#include "services/desktop/RewardedVideoStandIn.h"
#include "ui/DialogManager.h"
#include "ui/SaveLoadLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using uitest::DialogRun;


SaveSlotInfo englishSlot() {
    SaveSlotInfo info;
    info.position = "a position";
    info.chapterNo = 1;
    info.sceneType = 2;
    info.chapterLabel = "Chapter 1 First Half";
    info.line = "Mio: “Welcome!”";
    return info;
}

struct Screen {
    const char* name;
    const char* sceneName;
    std::function<void(vq::Node* host)> open;
    std::string input;       // taps after it opened
    const char* panel; // the node every text has to stay inside, or nullptr
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

class EnglishScreensTest : public uitest::HeadlessDialogTest, public testing::WithParamInterface<Screen> {
protected:
    void TearDown() override {
        GameLanguage::apply("ja");
        uitest::HeadlessDialogTest::TearDown();
    }
};

TEST_P(EnglishScreensTest, ShowsNoJapaneseAndKeepsItsTextsInside) {
    const Screen& screen = GetParam();
    DialogRun run;
    run.sceneName = screen.sceneName;
    run.open = [&screen](vq::Node* host) {
        GameLanguage::apply("en");
        screen.open(host);
    };
    run.input = screen.input;
    run.frames = 12;
    run.screenshots = {{12, shotPath(std::string("english_") + screen.name + ".png")}};
    run.probes = {{12, [&screen](vq::Node* host) {
                       const auto texts = vqtest::shownTexts(host);
                       EXPECT_FALSE(texts.empty());
                       for (const vqtest::ShownText& shown : texts) {
                           // The language row names each language in itself.
                           if (shown.text != "日本語") {
                               EXPECT_FALSE(vqtest::hasJapanese(shown.text)) << shown.name << ": " << shown.text;
                           }
                       }
                       if (screen.panel) {
                           vq::Node* panel = vq::ui::seekNodeByName(host, screen.panel);
                           ASSERT_NE(panel, nullptr) << screen.panel;
                           const vq::Rect frame = vqtest::worldRect(panel);
                           for (const vqtest::ShownText& shown : vqtest::shownTexts(panel)) {
                               EXPECT_LE(shown.onScreen.getMaxX(), frame.getMaxX()) << shown.name << ": " << shown.text;
                               EXPECT_GE(shown.onScreen.getMinX(), frame.getMinX()) << shown.name << ": " << shown.text;
                           }
                       }
                   }}};
    EXPECT_EQ(play(run), 0);
}

void openSlots(vq::Node* host, SaveLoadLayer::Mode mode) {
    ASSERT_TRUE(SaveSlots::forGame().write(1, englishSlot()));
    SaveLoadLayer::Hooks hooks;
    hooks.capture = [] { return englishSlot(); };
    hooks.start = [](const std::string&) { return true; };
    SaveLoadLayer::open(host, mode, hooks);
}

// The screen's rows stand from y 914 down, the first row's delete button near
// its right end; a tap on a filled row asks before it loads.
const Screen kScreens[] = {
    {"save", "NovelScene", [](vq::Node* host) { openSlots(host, SaveLoadLayer::Mode::SAVE); }, "", nullptr},
    {"load", "TitleScene", [](vq::Node* host) { openSlots(host, SaveLoadLayer::Mode::LOAD); }, "", nullptr},
    {"load_question", "TitleScene", [](vq::Node* host) { openSlots(host, SaveLoadLayer::Mode::LOAD); },
     "4 tap 400 854\n", nullptr},
    {"delete_question", "NovelScene", [](vq::Node* host) { openSlots(host, SaveLoadLayer::Mode::SAVE); },
     "4 tap 560 884\n", nullptr},
    {"options_page2", "ChapterScene", [](vq::Node* host) { DialogManager::getInstance()->createConfigDialog(host); },
     "3 tap 320 202\n", DialogManager::PANEL_DIALOG},
    {"information", "TitleScene", [](vq::Node* host) { DialogManager::getInstance()->createInfoDialog(host); }, "",
     nullptr},
    {"help", "ChapterScene", [](vq::Node* host) { DialogManager::getInstance()->createHelpDialog(host); }, "", nullptr},
    {"awards", "ChapterScene", [](vq::Node* host) { DialogManager::getInstance()->createAwardDialog(host); }, "",
     nullptr},
    {"name_input", "NovelScene",
     [](vq::Node* host) { DialogManager::getInstance()->createNameInputDialog(host, "僕", nullptr); }, "", nullptr},
    {"rewarded_video", "GameScene",
     [](vq::Node* host) {
         using PlatformEx::RewardedVideoStandIn;
         host->addChild(RewardedVideoStandIn::create(RewardedVideoStandIn::DEFAULT_SECONDS, nullptr));
     },
     "", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Screens, EnglishScreensTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& param) { return std::string(param.param.name); });

} // namespace

// The help pages and the information dialog, opened and answered with taps.

#include "DialogRun.h"

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using uitest::DialogRun;

// Both dialogs' panels (580 x 960) are centred: their top buttons sit here.
constexpr const char* kTapConfig = "tap 96 996";
// The panel spans x from 30 to 610 and y from 88 to 1048 on the 640 x 1136 screen. The close
// button is 66 points in from the right edge and 52 below the top, the mirror image of the options
// button at x 96.
constexpr const char* kTapClose = "tap 544 996";
// In the middle of the panel, 80 points above its lower edge at y 88.
constexpr const char* kTapSibling = "tap 320 168";

class HelpInfoDialogTest : public uitest::HeadlessDialogTest {};

// Plays one script against three scenes: a tap on the options at frame 3, the back key at 5, a tap
// on close at 7. Each step has a probe on its own frame, which works because a frame's input is
// handled before its probes.
TEST_F(HelpInfoDialogTest, HelpShowsTheScenesPagesAndOpensTheOptionsOnTop) {
    struct Case {
        const char* scene;
        const char* heading;
    } cases[] = {{"ChapterScene", "チャプター画面の使い方"}, {"GameScene", "開発パートの遊び方"}, {"NovelScene", "開発パートの遊び方"}};
    // The novel scene expects the same heading as the game scene; only the chapter scene has pages
    // of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        DialogRun run;
        run.sceneName = c.scene;
        run.open = [](vq::Node* host) { DialogManager::getInstance()->createHelpDialog(host, DialogManager::DIALOG_THEME_1); };
        // Gives "3 tap 96 996", "5 key back" and "7 tap 544 996", one to a line.
        run.input = std::string("3 ") + kTapConfig + "\n5 key back\n7 " + kTapClose + "\n";
        // The first probe holds c by reference, which is fine because play() has finished before
        // the loop moves on.
        run.probes = {
            {1, [&c](vq::Node* host) {
                 vq::Node* help = host->getChildByName(DialogManager::HELP_LAYER);
                 ASSERT_NE(help, nullptr);
                 auto* pages = vq::ui::seekByName<vq::ui::Layout>(help, "PanelPageView");
                 ASSERT_NE(pages, nullptr);
                 EXPECT_EQ(pages->getBackGroundImageName(), "images/parts/common/common_dialog_btn2.png");
                 auto* heading = vq::ui::seekByName<vq::ui::Text>(pages, "TextHeading");
                 ASSERT_NE(heading, nullptr);
                 EXPECT_EQ(heading->getString(), c.heading);
                 auto* scroll = vq::ui::seekByName<vq::ui::ScrollView>(pages, "ScrollView");
                 ASSERT_NE(scroll, nullptr);
                 EXPECT_FALSE(scroll->isScrollBarAutoHideEnabled());
                 EXPECT_FLOAT_EQ(scroll->getScrollBarWidth(), 7);
                 // At the top: the inner container's top edge meets the view's.
                 EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y + scroll->getInnerContainerSize().height,
                                 scroll->getContentSize().height);
             }},
            {3, [](vq::Node* host) {
                 // The sound shows that the button itself took the tap, apart from what it opened.
                 EXPECT_TRUE(uitest::played("ui_ok"));
                 vq::Node* config = host->getChildByName(DialogManager::CONFIG_LAYER);
                 ASSERT_NE(config, nullptr);
                 // Being the last child, the options lie over the help and do not take its place.
                 EXPECT_EQ(host->getChildren().back(), config);
             }},
            {5, [](vq::Node* host) {
                 // The back key takes the options away first (in the novel scene the
                 // options are all it looks for), the help stays.
                 EXPECT_EQ(host->getChildByName(DialogManager::CONFIG_LAYER), nullptr);
                 // Without this check, a back key that closed both dialogs at once would go
                 // unnoticed.
                 EXPECT_NE(host->getChildByName(DialogManager::HELP_LAYER), nullptr);
             }},
            {7, [](vq::Node* host) { EXPECT_EQ(host->getChildByName(DialogManager::HELP_LAYER), nullptr); }},
        };
        // A failed run ends the whole test here, and the scenes after it are not tried.
        ASSERT_EQ(play(run), 0);
    }
}

TEST_F(HelpInfoDialogTest, InformationScrollsTheLicenceTextAndOffersTheSiblingGame) {
    // Stands in for the host application from before the launch until the end of the test, so the
    // store request made during the run is kept here and can still be read after play() has reset
    // the game.
    uitest::RecordingHost bridge;
    DialogRun run;
    run.sceneName = "TitleScene";
    // A phone, where the sibling game has a store page.
    run.platform = "android";
    run.frameSize = "720x1280";
    run.open = [](vq::Node* host) { DialogManager::getInstance()->createInfoDialog(host, DialogManager::DIALOG_THEME_1); };
    // The sibling button is tapped at frame 3 and close at 5, so the probe at 3 sees the dialog
    // between the two.
    run.input = std::string("3 ") + kTapSibling + "\n5 " + kTapClose + "\n";
    run.probes = {
        {1, [](vq::Node* host) {
             vq::Node* info = host->getChildByName(DialogManager::GAME_INFO_LAYER);
             ASSERT_NE(info, nullptr);
             auto* scroll = vq::ui::seekByName<vq::ui::ScrollView>(info, "ScrollViewCopyright");
             ASSERT_NE(scroll, nullptr);
             // The scroll view must let touches through to others instead of keeping them to
             // itself.
             EXPECT_FALSE(scroll->isSwallowTouches());
             EXPECT_EQ(scroll->getBackGroundImageName(), "images/parts/common/common_dialog_btn2.png");
             auto* text = vq::ui::seekByName<vq::ui::Text>(scroll, "TextCopyright");
             ASSERT_NE(text, nullptr);
             // EXPECT lets the loop go on, so a single run names each notice that is absent.
             for (const char* notice : {"IPAフォントライセンスv1.0", "Open Font License", "Sam Lantinga", "Jean-loup Gailly",
                                        "Gilles Vollant", "Arseny Kapoulkine", "Milo Yip", "The FreeType Project"}) {
                 EXPECT_NE(text->getString().find(notice), std::string::npos) << notice;
             }
             // The layer is the text plus its offset on every side, and it is what scrolls.
             const vq::Node* layer = text->getParent();
             // The text's position inside its layer doubles as the margin, so the check below
             // holds for whatever offset the layout gives.
             const vq::Vec2 margin = text->getPosition();
             // A text 5000 high at y 20 needs a layer of 5000 + 2 x 20 = 5040.
             EXPECT_FLOAT_EQ(layer->getContentSize().height, text->getAutoRenderSize().height + 2 * margin.y);
             EXPECT_EQ(scroll->getInnerContainerSize(), layer->getContentSize());
             // The text must be more than ten views long. The letter checks below rely on this,
             // since the first and the last letter must not be in sight together.
             EXPECT_GT(scroll->getInnerContainerSize().height, 10 * scroll->getContentSize().height);
             // Scrolled to the top, a container of 6000 in a view of 500 sits at y -5500, and
             // -5500 + 6000 = 500.
             EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y + scroll->getInnerContainerSize().height,
                             scroll->getContentSize().height);

             // Only the letters in sight are drawn, wherever the text is scrolled to.
             vq::Label* label = text->getVirtualRenderer();
             vq::Sprite* firstLetter = label->getLetter(0);
             vq::Sprite* lastLetter = nullptr;
             // Walks back from the end past characters for which getLetter() gives null, until one
             // has a sprite.
             for (int i = label->getStringLength() - 1; i >= 0 && !lastLetter; --i) {
                 lastLetter = label->getLetter(i);
             }
             // Both pointers are dereferenced below, so the probe stops here if either is null.
             ASSERT_TRUE(firstLetter && lastLetter);
             EXPECT_TRUE(firstLetter->isVisible());
             EXPECT_FALSE(lastLetter->isVisible());
             // No frame passes between the jump and the checks, so the letters' visibility has to
             // be right at once.
             scroll->jumpToBottom();
             EXPECT_FALSE(firstLetter->isVisible());
             EXPECT_TRUE(lastLetter->isVisible());
             // Shows that a hidden letter comes back, and leaves the text at the top for the
             // frames that follow.
             scroll->jumpToTop();
             EXPECT_TRUE(firstLetter->isVisible());
         }},
        {3, [](vq::Node* host) {
             // The store opens over the game; the dialog stays.
             EXPECT_NE(host->getChildByName(DialogManager::GAME_INFO_LAYER), nullptr);
         }},
        {5, [](vq::Node* host) { EXPECT_EQ(host->getChildByName(DialogManager::GAME_INFO_LAYER), nullptr); }},
    };
    ASSERT_EQ(play(run), 0);
    // Stops the test before the index below could reach into an empty list; it also makes sure
    // that one tap asks for the store once.
    ASSERT_EQ(bridge.storeLinks.size(), 1u);
    // With a start position of 0, rfind() tries only the beginning, so this is a test for the
    // prefix.
    EXPECT_EQ(bridge.storeLinks[0].rfind("market://details?id=", 0), 0u) << bridge.storeLinks[0];
}

} // namespace

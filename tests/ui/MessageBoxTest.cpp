// Message boxes opened on a running scene and answered with scripted taps.

#include "DialogRun.h"

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

namespace {

using uitest::DialogRun;
using uitest::HeadlessDialogTest;
using Type = vq::ui::TouchEventType;

// The default box is centred on the 640 x 1136 screen: its buttons sit 78
// points above the bottom of a 300-high panel, 120 either side of the middle.
constexpr const char* kTapOK = "3 tap 440 496\n";
// The panel's bottom edge is at 568 - 150 = 418, so the buttons are at y 418 + 78 = 496; Cancel is
// at x 320 - 120 = 200.
constexpr const char* kTapCancel = "3 tap 200 496\n";
// With one button, OK moves to the middle of the panel.
constexpr const char* kTapSingleOK = "3 tap 320 496\n";

// Null once the box is closed, which is how the tests tell an open box from a closed one.
vq::Node* dialog(vq::Node* host) { return host->getChildByName(DialogManager::DIALOG_LAYER); }

// Null when no box is open, so a caller has to check the result before using it.
vq::ui::Button* button(vq::Node* host, const char* name) {
    return dialog(host) ? vq::ui::seekByName<vq::ui::Button>(dialog(host), name) : nullptr;
}

// Counts the ENDED touches a handler hears; closes the box when asked to.
DialogManager::ButtonHandler counter(int& ended, vq::Node** closeOn = nullptr) {
    // The count is held by reference and has to outlive the run. The host is reached through a
    // pointer to the caller's variable and read only when the touch ends. Other touch phases are
    // ignored, so one tap counts once.
    return [&ended, closeOn](vq::Ref*, Type type) {
        if (type == Type::ENDED) {
            ++ended;
            if (closeOn && *closeOn) {
                DialogManager::getInstance()->closeDialog(*closeOn);
            }
        }
    };
}

class MessageBoxTest : public HeadlessDialogTest {};

// This call passes a handler for OK alone; Cancel then has to play its sound and close the box
// without the caller's help.
TEST_F(MessageBoxTest, ConfirmWithoutCancelHandlerClosesItselfOnCancel) {
    int okCount = 0;
    DialogRun run;
    run.open = [&](vq::Node* host) {
        DialogManager::getInstance()->createConfirmDialog(host, "セーブデータを消しますか？", counter(okCount));
    };
    run.input = kTapCancel;
    // Frame 2 comes before the tap and shows that the box was open, so its absence on frame 3 is
    // the tap's doing. Probes run after their frame's input, so frame 3 already sees the result.
    run.probes = {{2, [](vq::Node* host) { ASSERT_NE(dialog(host), nullptr); }},
                  {3, [&](vq::Node* host) {
                       EXPECT_EQ(dialog(host), nullptr);
                       EXPECT_TRUE(uitest::played("ui_cancel"));
                       EXPECT_EQ(okCount, 0);
                   }}};
    EXPECT_EQ(play(run), 0);
}

// A handler given by the caller replaces the closing: the box goes away only if that handler
// closes it. Each row taps one place and lists what both counters must have heard and whether the
// box is still there.
TEST_F(MessageBoxTest, HandlersHearTheirButtonsAndDecideWhenTheBoxCloses) {
    struct Case {
        const char* what;
        const char* input;
        bool confirm;
        bool okCloses;
        int ok, cancel; // ENDED touches heard
        bool stillOpen;
    } cases[] = {
        {"OK of a one-button box, handler closes", kTapSingleOK, false, true, 1, 0, false},
        {"OK of a one-button box, handler keeps it", kTapSingleOK, false, false, 1, 0, true},
        {"OK of a confirmation", kTapOK, true, true, 1, 0, false},
        {"Cancel with a handler of the caller's", kTapCancel, true, true, 0, 1, true},
        {"the hidden Cancel of a one-button box takes no tap", kTapCancel, false, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that each row counts from zero, and ahead of the run because
        // the handlers keep references to them.
        int ok = 0, cancel = 0;
        vq::Node* host = nullptr;
        // Points at the variable, not at its value, because the host is known only once the scene
        // opens the box.
        vq::Node** closeOn = c.okCloses ? &host : nullptr;
        DialogRun run;
        run.open = [&](vq::Node* h) {
            host = h;
            DialogManager* dm = DialogManager::getInstance();
            if (c.confirm) {
                // Only OK's counter can close the box. The Cancel counter just counts, which is
                // why the box is still open in the row that taps Cancel.
                dm->createConfirmDialog(h, "本当に？", counter(ok, closeOn), counter(cancel), DialogManager::DIALOG_THEME_1,
                                        DialogManager::DEFAULT_DIALOG_SIZE);
            } else {
                dm->createOKDialog(h, "", "保存しました。", counter(ok, closeOn));
            }
        };
        run.input = c.input;
        run.probes = {{4, [&](vq::Node* h) {
                           EXPECT_EQ(ok, c.ok);
                           EXPECT_EQ(cancel, c.cancel);
                           EXPECT_EQ(dialog(h) != nullptr, c.stillOpen);
                       }}};
        EXPECT_EQ(play(run), 0);
        // A new run on the same data folder starts from scratch.
        host = nullptr;
    }
}

// Checks the layout in the panel's own coordinates for a size other than the default, then changes
// the open box through the manager's setters.
TEST_F(MessageBoxTest, BoxIsSizedFilledAndThemedAsAsked) {
    DialogRun run;
    run.open = [](vq::Node* host) {
        DialogManager::getInstance()->createConfirmDialog(host, "二行目まで\n届く文", nullptr, DialogManager::DIALOG_THEME_2,
                                                          vq::Size(520, 360));
    };
    run.probes = {{1, [](vq::Node* host) {
        auto* panel = vq::ui::seekByName<vq::ui::Layout>(dialog(host), DialogManager::PANEL_DIALOG);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getContentSize(), vq::Size(520, 360));
        // The picture files are numbered from 1 and the themes from 0, so theme 2 uses the files
        // ending in 3.
        EXPECT_EQ(panel->getBackGroundImageName(), "images/parts/common/common_dialog_frame3.png");
        vq::ui::Button* ok = button(host, "ButtonOK");
        vq::ui::Button* cancel = button(host, "ButtonCancel");
        ASSERT_TRUE(ok && cancel);
        EXPECT_EQ(ok->getContentSize(), vq::Size(180, 96));
        // The buttons keep their distance of 120 from the middle whatever the width: 520 / 2 =
        // 260, which gives 380 for OK and 140 for Cancel.
        EXPECT_FLOAT_EQ(ok->getPositionX(), 380);
        EXPECT_FLOAT_EQ(cancel->getPositionX(), 140);
        EXPECT_EQ(ok->getNormalTextureName(), "images/parts/common/common_dialog_btn3.png");
        EXPECT_EQ(ok->getPressedTextureName(), "images/parts/common/common_dialog_frame3.png");
        EXPECT_EQ(cancel->getDisabledTextureName(), "images/parts/common/common_dialog_frame3.png");
        auto* text = vq::ui::seekByName<vq::ui::Text>(dialog(host), "TextMessage");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), "二行目まで\n届く文");
        // The text starts 30 from the left and 360 - 50 = 310 up, and runs downwards from there.
        // Its width leaves the same margin on both sides: 520 - 2 x 30 = 460.
        EXPECT_EQ(text->getPosition(), vq::Vec2(30, 310));
        EXPECT_EQ(text->getTextAreaSize(), vq::Size(460, 140));

        // The setters the story uses on an open box.
        DialogManager* dm = DialogManager::getInstance();
        // The widgets found above are read again after these calls, so the setters must change
        // them in place and not build new ones.
        dm->setTitleStringButton(host, "ButtonOK", "はい");
        dm->setMessage(host, "変わった");
        dm->setEnableButton(host, "ButtonCancel", false);
        dm->setVisibleButton(host, "ButtonOK", false);
        EXPECT_EQ(ok->getTitleText(), "はい");
        EXPECT_EQ(text->getString(), "変わった");
        EXPECT_FALSE(cancel->isEnabled());
        EXPECT_FALSE(ok->isVisible());
        // A name that is not there is skipped.
        dm->setEnableButton(host, "ButtonNone", false);
        // A null host is skipped as well; the call only has to return.
        dm->setTitleStringButton(nullptr, "ButtonOK", "x");
    }}};
    EXPECT_EQ(play(run), 0);
}

// Needs no running game, only the manager's path lookup. The values 3 and -1 lie outside the three
// themes and must give the pictures of theme 0.
TEST(DialogThemeTest, EachThemeNamesItsPicturesAndOtherValuesFallBackToTheFirst) {
    struct Case {
        int theme;
        const char* frame;
        const char* button;
    } cases[] = {
        {0, "common_dialog_frame1.png", "common_dialog_btn1.png"},
        {1, "common_dialog_frame2.png", "common_dialog_btn2.png"},
        {2, "common_dialog_frame3.png", "common_dialog_btn3.png"},
        {3, "common_dialog_frame1.png", "common_dialog_btn1.png"},
        {-1, "common_dialog_frame1.png", "common_dialog_btn1.png"},
    };
    const DialogManager* dm = DialogManager::getInstance();
    for (const Case& c : cases) {
        const auto theme = static_cast<DialogManager::DialogTheme>(c.theme);
        EXPECT_EQ(dm->getDialogThemePath(theme), std::string("images/parts/common/") + c.frame) << c.theme;
        EXPECT_EQ(dm->getDialogThemeBtnPath(theme), std::string("images/parts/common/") + c.button) << c.theme;
    }
    // This test does not use the fixture, so it drops the manager it created itself and leaves
    // none for the next test.
    DialogManager::deleteInstance();
}

// The tap lands where an enabled OK would take it. The counter never closes the box, so the count
// of zero is what shows that the tap was ignored.
TEST_F(MessageBoxTest, DisabledOKTakesNoTap) {
    int ok = 0;
    DialogRun run;
    run.open = [&](vq::Node* host) {
        DialogManager::getInstance()->createOKDialog(host, "", "待って", counter(ok));
        DialogManager::getInstance()->setEnableButton(host, "ButtonOK", false);
    };
    run.input = kTapSingleOK;
    run.probes = {{4, [&](vq::Node* host) {
                       EXPECT_EQ(ok, 0);
                       EXPECT_NE(dialog(host), nullptr);
                   }}};
    EXPECT_EQ(play(run), 0);
}

TEST_F(MessageBoxTest, TitlePictureSitsAtTheTopOfThePanel) {
    DialogRun run;
    run.open = [](vq::Node* host) {
        DialogManager::getInstance()->createOKDialog(host, "images/parts/common/common_trophy.png", "獲得！", nullptr);
    };
    run.probes = {{1, [](vq::Node* host) {
        vq::Node* title = vq::ui::seekNodeByName(dialog(host), "SpriteTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getParent()->getName(), DialogManager::PANEL_DIALOG);
        // The default panel is 540 wide and 300 high: the title is centred at x 270, and its y is
        // the panel's height less its own.
        EXPECT_EQ(title->getPosition(), vq::Vec2(270, 300 - title->getContentSize().height));
        // A picture of no height would also satisfy the position above, at y 300, so the height is
        // checked too.
        EXPECT_GT(title->getContentSize().height, 0);
    }}};
    EXPECT_EQ(play(run), 0);
}

// A message that wraps past what the box was sized for makes the box taller,
// so its last line never runs under the buttons; a short one keeps the size.
TEST_F(MessageBoxTest, BoxGrowsToHoldAMessageThatWrapsPastIt) {
    // The two empty lines at the start count towards the height like any others, and the last
    // sentence is too long for one line of the box.
    const std::string longMessage =
        "\n\nハルがエナジードリンクを2本くれた！\n開発パートでは、さらにドリンク2本と、主人公の作業が満タンから始まるボーナスがあります。";
    const struct {
        std::string message;
        bool grows;
    } cases[] = {{"短い", false}, {longMessage, true}};
    for (const auto& c : cases) {
        DialogRun run;
        run.open = [&c](vq::Node* host) {
            DialogManager::getInstance()->createOKDialog(host, "images/parts/common/common_bonus.png", c.message, nullptr,
                                                         DialogManager::DIALOG_THEME_0, vq::Size(540, 420));
        };
        run.probes = {{1, [&c](vq::Node* host) {
            auto* panel = vq::ui::seekByName<vq::ui::Layout>(dialog(host), DialogManager::PANEL_DIALOG);
            auto* text = vq::ui::seekByName<vq::ui::Text>(dialog(host), "TextMessage");
            vq::Node* title = vq::ui::seekNodeByName(dialog(host), "SpriteTitle");
            ASSERT_TRUE(panel && text && title);
            const float height = panel->getContentSize().height;
            // 420 is the height asked for. The short message must not push the box past it, the
            // long one must.
            EXPECT_EQ(height > 420, c.grows) << height;
            const vq::Label* label = text->getVirtualRenderer();
            // Uses the number of lines after wrapping, not the line breaks in the string. The text
            // hangs down from its position, so its lower edge is that y less lines times line
            // height.
            const float bottom = text->getPositionY() - label->getStringNumLines() * label->getLineHeight();
            const vq::ui::Button* ok = button(host, "ButtonOK");
            // The button's position is its middle, so half its height is added to get its top
            // edge.
            EXPECT_GE(bottom, ok->getPositionY() + ok->getContentSize().height / 2) << "the text clears the button";
            // The title and the button follow the box's real size.
            EXPECT_FLOAT_EQ(title->getPositionY(), height - title->getContentSize().height);
            // Only the height may grow: the width stays 540, so OK stays at 270.
            EXPECT_FLOAT_EQ(ok->getPositionX(), 270);
        }}};
        EXPECT_EQ(play(run), 0);
        // The next message has to start with fresh singletons, not with those the first run used.
        resetGame();
    }
}

} // namespace

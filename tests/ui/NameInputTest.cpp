// The hero-name input, typed and composed through the engine's text input,
// answered the way the story's name command answers it.

#include "DialogRun.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/TextField.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/script/ScriptManager.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using uitest::DialogRun;
using Type = vq::ui::TouchEventType;

// The panel (560 x 380) is centred 32 points above the middle of the screen.
constexpr const char* kTapBox = "tap 320 616";
// The panel's middle is at y 568 + 32 = 600 and its bottom at 600 - 190 = 410; OK is 72 above that
// and the box 206. The frame number is left out here, and each script puts its own in front.
constexpr const char* kTapOK = "tap 320 482";
// One backspace for each of the three letters, on frames of their own. Text typed after this has
// to come on frame 7 or later.
constexpr const char* kClearDefault = "4 key backspace\n5 key backspace\n6 key backspace\n"; // "ハルト"

// Null once the dialog is closed.
vq::ui::EditBox* box(vq::Node* host) {
    vq::Node* layer = host->getChildByName(DialogManager::DIALOG_LAYER);
    return layer ? vq::ui::seekByName<vq::ui::EditBox>(layer, "InputNameBox") : nullptr;
}

// The story's answer to OK: a blank name is refused; a name is kept for the
// hero, in the common save, and the dialog fades out and closes.
void openLikeTheStory(vq::Node* host) {
    // The hero is character 1. The same name is handed to the dialog as its starting text, while 僕
    // is the placeholder of the empty box.
    GameManager::getInstance()->getCharacter(1)->setName("ハルト");
    DialogManager::getInstance()->createNameInputDialog(host, "僕", [host](vq::Ref*, Type type) {
        if (type != Type::ENDED) {
            return;
        }
        DialogManager* dm = DialogManager::getInstance();
        const std::string name = dm->getHeroName(host);
        if (name.empty()) {
            AudioManager::getInstance()->playSe("ui_cancel", false);
            return;
        }
        // The name goes to the running game and to the common save data, and only the write puts
        // it on disk; without that call it would be lost with the process.
        GameManager::getInstance()->getCharacter(1)->setName(name);
        SaveManager::getInstance()->getSaveCommonData()->setHeroName(name);
        SaveManager::getInstance()->writeCommonData();
        // OK is turned off for the length of the fade, so that a second press cannot save again
        // and start another fade and another close.
        dm->setEnableButton(host, "ButtonOK", false);
        dm->fadeoutDialog(host, 1.0f);
        // The fade does not close the dialog; this action does, after the same second. It runs on
        // the host, which stays when the dialog goes.
        host->runAction(vq::Sequence::create(vq::DelayTime::create(1.0f), vq::CallFunc::create([host] {
            DialogManager::getInstance()->closeDialog(host);
        })));
    }, "ハルト");
}

// Reads the file again, so the tests compare what was written and not what was left in memory.
// EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::string savedHeroName() {
    EXPECT_TRUE(SaveManager::getInstance()->readCommonData());
    const SaveCommonData* saved = SaveManager::getInstance()->getSaveCommonData();
    return saved ? saved->getHeroName() : "";
}

class NameInputTest : public uitest::HeadlessDialogTest {};

TEST_F(NameInputTest, TypedAndComposedNameBecomesTheHerosEverywhere) {
    DialogRun run;
    run.sceneName = "NovelScene";
    run.open = openLikeTheStory;
    // The tap gives the box the keys on frame 3, frames 4 to 6 clear it, and frame 7 types. OK
    // comes on frame 34, when the fade in is over, and closes the dialog about 30 frames later, at
    // 64; the probe at 66 leaves a little room.
    run.input = std::string("3 ") + kTapBox + "\n" + kClearDefault + "7 text 山田\n34 " + kTapOK + "\n";
    run.frames = 70;
    run.probes = {
        {1, [](vq::Node* host) {
             ASSERT_NE(box(host), nullptr);
             EXPECT_EQ(box(host)->getText(), "ハルト");
             EXPECT_EQ(box(host)->getPlaceHolder(), "僕");
             EXPECT_EQ(box(host)->getMaxLength(), 8);
             EXPECT_EQ(box(host)->getParent()->getName(), DialogManager::PANEL_DIALOG);
             // The layout's own text field is still in the tree but hidden and disabled; the edit
             // box on the panel takes the input.
             auto* field = vq::ui::seekByName<vq::ui::TextField>(host, "InputNameField");
             ASSERT_NE(field, nullptr);
             EXPECT_FALSE(field->isVisible());
             EXPECT_FALSE(field->isEnabled());
             // The dialog fades in from black.
             vq::Node* fade = vq::ui::seekNodeByName(host, "PanelFade");
             ASSERT_NE(fade, nullptr);
             // One frame of thirty takes off about 8 of 255, so the cover is still nearly opaque.
             EXPECT_GT(fade->getOpacity(), 200);
         }},
        {8, [](vq::Node* host) {
             EXPECT_EQ(DialogManager::getInstance()->getHeroName(host), "山田");
             // An input method composing: shown, not yet part of the name.
             vq::IMEDispatcher::getInstance()->dispatchComposition("たろう", 3);
             EXPECT_EQ(box(host)->getCompositionText(), "たろう");
             EXPECT_EQ(DialogManager::getInstance()->getHeroName(host), "山田");
             // Committing puts 太郎 in place of the composed letters and behind the 山田 already
             // typed.
             vq::IMEDispatcher::getInstance()->dispatchInsertText("太郎");
             EXPECT_EQ(DialogManager::getInstance()->getHeroName(host), "山田太郎");
         }},
        // The fade in takes one second (30 frames).
        {33, [](vq::Node* host) { EXPECT_EQ(vq::ui::seekNodeByName(host, "PanelFade")->getOpacity(), 0); }},
        {34, [](vq::Node* host) {
             EXPECT_EQ(GameManager::getInstance()->getCharacter(1)->getName(), "山田太郎");
             ScriptManager* script = ScriptManager::getInstance();
             // The script text takes names from the list it is given, so the list is handed over
             // after the change; the tag for character 1 then turns into the new name.
             script->setCharacterData(GameManager::getInstance()->_characterList);
             EXPECT_EQ(script->setTextScript("[c no=1]は席に着いた。", true), "山田太郎は席に着いた。");
             auto* ok = vq::ui::seekByName<vq::ui::Button>(host, "ButtonOK");
             ASSERT_NE(ok, nullptr);
             EXPECT_FALSE(ok->isEnabled());
         }},
        {49, [](vq::Node* host) {
             // Half way through the fade to black.
             ASSERT_NE(host->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
             // The fade out began on frame 34, so 15 of its 30 frames have passed and the opacity
             // is near 127. The bounds leave room for a few frames either way.
             const int opacity = vq::ui::seekNodeByName(host, "PanelFade")->getOpacity();
             EXPECT_GT(opacity, 90);
             EXPECT_LT(opacity, 170);
         }},
        {66, [](vq::Node* host) { EXPECT_EQ(host->getChildByName(DialogManager::DIALOG_LAYER), nullptr); }},
    };
    ASSERT_EQ(play(run), 0);
    EXPECT_EQ(savedHeroName(), "山田太郎");
}

// Once the dialog has faded in (1 s, 30 frames), the field has the keys:
// typing and Return need no click on it. Keys before that (the story was
// being stepped through with them) do not reach it.
TEST_F(NameInputTest, TheFieldTakesTheKeysOnceTheDialogIsIn) {
    DialogRun run;
    run.sceneName = "NovelScene";
    run.open = openLikeTheStory;
    // The x and the first Return fall inside the fade in and must be lost. The backspaces from
    // frame 32 on reach the field without a tap, and the Return on frame 40 closes the dialog
    // around frame 70.
    run.input = "3 text x\n4 key return\n32 key backspace\n33 key backspace\n34 key backspace\n35 text ユウ\n"
                "40 key return\n";
    run.frames = 80;
    run.probes = {
        {8, [](vq::Node* host) {
             // Had the early keys got through, the name would have an x at its end and OK would
             // have been pressed.
             EXPECT_EQ(DialogManager::getInstance()->getHeroName(host), "ハルト");
             EXPECT_NE(host->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
         }},
        {36, [](vq::Node* host) { EXPECT_EQ(DialogManager::getInstance()->getHeroName(host), "ユウ"); }},
        {76, [](vq::Node* host) { EXPECT_EQ(host->getChildByName(DialogManager::DIALOG_LAYER), nullptr); }},
    };
    ASSERT_EQ(play(run), 0);
    EXPECT_EQ(savedHeroName(), "ユウ");
}

// On a desktop, Return in the field answers the dialog as its OK button does.
TEST_F(NameInputTest, ReturnInTheFieldPressesOK) {
    DialogRun run;
    run.sceneName = "NovelScene";
    run.open = openLikeTheStory;
    // The same steps as with the OK button, but Return on frame 34 takes the place of the tap.
    run.input = std::string("3 ") + kTapBox + "\n" + kClearDefault + "7 text ユウ\n34 key return\n";
    run.frames = 70;
    run.probes = {
        {66, [](vq::Node* host) { EXPECT_EQ(host->getChildByName(DialogManager::DIALOG_LAYER), nullptr); }},
    };
    ASSERT_EQ(play(run), 0);
    EXPECT_EQ(savedHeroName(), "ユウ");
}

// The limit of 8 counts letters, not bytes: ten letters of four bytes are typed and eight, 32
// bytes, must remain, with no letter cut in half.
TEST_F(NameInputTest, NameOfFourByteLettersIsCutAtTheMaximumLength) {
    const std::string letter = "\xF0\xA0\xAE\xB7"; // U+20BB7, outside the basic plane
    std::string typed;
    for (int i = 0; i < 10; ++i) {
        typed += letter;
    }
    std::string expected;
    for (int i = 0; i < 8; ++i) {
        expected += letter;
    }
    DialogRun run;
    run.sceneName = "NovelScene";
    run.open = openLikeTheStory;
    // The extra letter on frame 8 meets a full box and must change nothing.
    run.input = std::string("3 ") + kTapBox + "\n" + kClearDefault + "7 text " + typed + "\n8 text " + letter +
                "\n10 " + kTapOK + "\n";
    run.probes = {{10, [&expected](vq::Node* host) {
        EXPECT_EQ(box(host)->getText(), expected);
        EXPECT_EQ(GameManager::getInstance()->getCharacter(1)->getName(), expected);
    }}};
    // The run ends on frame 30, before the dialog has closed, but the name was already written
    // when OK was tapped on frame 10.
    ASSERT_EQ(play(run), 0);
    EXPECT_EQ(savedHeroName(), expected);
}

// The first case leaves the box empty after the default is cleared; the second types only spaces,
// full-width and plain ones.
TEST_F(NameInputTest, BlankNamesAreRefusedAndTheDialogStays) {
    for (const char* blank : {"", "　 　"}) {
        SCOPED_TRACE(std::string("typed \"") + blank + "\"");
        DialogRun run;
        run.sceneName = "NovelScene";
        run.open = openLikeTheStory;
        run.input = std::string("3 ") + kTapBox + "\n" + kClearDefault + (*blank ? std::string("7 text ") + blank + "\n" : "") +
                    "9 " + kTapOK + "\n";
        run.probes = {{9, [](vq::Node* host) {
            // A name made of spaces alone is reported as empty, and that is what makes the story's
            // handler refuse it.
            EXPECT_EQ(DialogManager::getInstance()->getHeroName(host), "");
            EXPECT_TRUE(uitest::played("ui_cancel"));
            EXPECT_NE(host->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
            EXPECT_EQ(GameManager::getInstance()->getCharacter(1)->getName(), "ハルト");
        }}};
        ASSERT_EQ(play(run), 0);
        // The refused OK never got as far as the write, so the save data does not hold ハルト, which
        // was set on the character only.
        EXPECT_EQ(savedHeroName(), "僕");
        resetGame();
    }
}

// An ordinary message box is open here, so there is a dialog layer but no name box in it. Asking
// for the name gives an empty string, fading leaves the box in place, and both calls accept a null
// host.
TEST_F(NameInputTest, WithoutAnOpenInputTheNameIsEmptyAndFadingDoesNothing) {
    DialogRun run;
    run.open = [](vq::Node* host) { DialogManager::getInstance()->createOKDialog(host, "", "ただの箱", nullptr); };
    run.probes = {{1, [](vq::Node* host) {
        DialogManager* dm = DialogManager::getInstance();
        EXPECT_EQ(dm->getHeroName(host), "");
        EXPECT_EQ(dm->getHeroName(nullptr), "");
        dm->fadeoutDialog(host, 1.0f);
        dm->fadeoutDialog(nullptr, 1.0f);
        EXPECT_NE(host->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
    }}};
    EXPECT_EQ(play(run), 0);
}

} // namespace

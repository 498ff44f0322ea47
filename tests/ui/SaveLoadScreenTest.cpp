// The save and load screens played with scripted taps on a headless game:
// save into an empty slot at once, overwrite and delete only after a
// confirmation, load after one, a damaged slot refused with a notice, the
// back key left to an open confirmation. Screenshots of the screens are
// written for a look (uitest::HeadlessDialogTest::shotPath).

#include "DialogRun.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/SeekNode.h"
#include "persistence/SaveSlots.h"
#include "ui/DialogManager.h"
#include "ui/SaveLoadLayer.h"
#include "ui/ScreenNotice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using uitest::DialogRun;
using uitest::HeadlessDialogTest;

// The screen is centred on the 640 x 1136 design: its six rows are 120 high
// and 6 apart from y 914 down, the delete button near each row's right end,
// the page tabs at y 956, the quick button at (500, 120); a confirmation's OK
// at (440, 496).
std::string tapRow(int frame, int row) { return std::to_string(frame) + " tap 400 " + std::to_string(854 - 126 * row) + "\n"; }
// Aims 30 points above the row's middle, where the delete button is: row 0 gives y 884 against 854
// for a tap on the row itself. One row down is 126 lower, the 120 of its height and the gap of 6.
std::string tapDelete(int frame, int row) { return std::to_string(frame) + " tap 560 " + std::to_string(884 - 126 * row) + "\n"; }
std::string tapOK(int frame) { return std::to_string(frame) + " tap 440 496\n"; }
// Tabs are counted from 0 and stand 120 apart, so tab 3 is tapped at x 140 + 360 = 500. That is
// the quick page's tab.
std::string tapTab(int frame, int tab) { return std::to_string(frame) + " tap " + std::to_string(140 + 120 * tab) + " 956\n"; }

SaveLoadLayer* screen(vq::Node* host) { return SaveLoadLayer::findIn(host); }
// A confirmation is looked for as a child of the screen, not of the host. The answer is also false
// once the screen itself is gone, so tests that need the screen open check that separately.
bool confirming(vq::Node* host) {
    return screen(host) && screen(host)->getChildByName(DialogManager::DIALOG_LAYER) != nullptr;
}
// Reads one text of a row by the row's place in PanelSlots, counted from 0. A missing row or text
// comes back as a marker string, so a failed comparison prints which of the two was absent.
std::string rowText(vq::Node* host, int row, const char* name) {
    vq::Node* slots = screen(host) ? vq::ui::seekNodeByName(screen(host), "PanelSlots") : nullptr;
    if (!slots || static_cast<int>(slots->getChildren().size()) <= row) {
        return "<no row>";
    }
    auto* text = vq::ui::seekByName<vq::ui::Text>(slots->getChildren()[static_cast<size_t>(row)], name);
    return text ? text->getString() : "<no text>";
}
// Matches a notice's whole text, not a part of it.
bool noticeSays(const std::string& text) {
    // Kept in a local so that begin and end belong to the same container.
    const auto texts = ScreenNotice::getTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Only the position differs between two infos made here, so it tells the saves apart. Picture and
// savedAt are not set: when a probe finds them filled, the saving did it.
SaveSlotInfo positionInfo(const std::string& position) {
    SaveSlotInfo info;
    info.position = position;
    info.chapterNo = 1;
    info.sceneType = 2;
    info.chapterLabel = "第1章 前編";
    info.line = "ポケットの中には、一枚の内定通知。";
    return info;
}

class SaveLoadScreenTest : public HeadlessDialogTest {};

TEST_F(SaveLoadScreenTest, SavesOverwritesAndDeletesWithConfirmations) {
    // Counts the calls of the capture hook and numbers the positions, so each save can be
    // recognised by the capture it came from.
    int captures = 0;
    SaveLoadLayer::Hooks hooks;
    hooks.capture = [&captures] { return positionInfo("position " + std::to_string(++captures)); };
    DialogRun run;
    run.sceneName = "NovelScene";
    // Opened on the first frame, as a menu button would: the stage is drawn by then.
    run.eachFrame = [hooks, opened = false](vq::Node* host) mutable {
        // The flag lives in the mutable lambda and keeps its value between frames; without it a
        // screen would be opened on every frame.
        if (!opened) {
            opened = true;
            SaveLoadLayer::open(host, SaveLoadLayer::Mode::SAVE, hooks);
        }
    };
    // In order: save into row 0, tap it again and confirm, delete it and confirm, quick save, back
    // key. Each probe below expects the result of the input that has its own frame number.
    run.input = tapRow(4, 0) + tapRow(8, 0) + tapOK(10) + tapDelete(14, 0) + tapOK(16) + "18 tap 500 120\n" +
                "20 key back\n";
    // Must pass 20, the frame of the last input and probe.
    run.frames = 22;
    // Frame 9 falls between the second tap on the row at 8 and the OK at 10, so the question is
    // still on the picture.
    run.screenshots = {{3, shotPath("saveload-empty.png")}, {9, shotPath("saveload-overwrite.png")}};
    run.probes = {
        {3, [](vq::Node* host) {
             // An ASSERT inside a probe leaves only that lambda; the run and its later probes go
             // on.
             ASSERT_NE(screen(host), nullptr) << "the save screen opens once the stage is pictured";
             EXPECT_EQ(rowText(host, 0, "TextChapter"), "空きスロット");
             EXPECT_EQ(rowText(host, 5, "TextNumber"), "No.06");
         }},
        {4, [&](vq::Node* host) {
             // Rows count from 0 and slots from 1, so row 0 is slot 1, and row 5 above reads
             // No.06.
             const SaveSlots::Slot slot = SaveSlots::forGame().read(1);
             ASSERT_EQ(slot.state, SaveSlots::State::FILLED) << "an empty slot is saved into at once";
             EXPECT_EQ(slot.info.position, "position 1");
             EXPECT_FALSE(slot.info.picture.empty()) << "the stage's picture";
             EXPECT_GT(slot.info.savedAt, 0);
             EXPECT_EQ(rowText(host, 0, "TextChapter"), "第1章 前編");
             EXPECT_EQ(rowText(host, 0, "TextLine"), "ポケットの中には、一枚の内定通知。");
             EXPECT_TRUE(noticeSays("セーブしました"));
         }},
        {8, [&](vq::Node* host) {
             EXPECT_TRUE(confirming(host)) << "a filled slot asks first";
             // The tap alone must not write: the first save is still there while the question
             // stands.
             EXPECT_EQ(SaveSlots::forGame().read(1).info.position, "position 1");
         }},
        {10, [](vq::Node* host) {
             EXPECT_FALSE(confirming(host));
             EXPECT_EQ(SaveSlots::forGame().read(1).info.position, "position 2");
         }},
        {14, [](vq::Node* host) {
             EXPECT_TRUE(confirming(host));
             // Deleting follows the same rule, and the slot stays filled until the OK at frame 16.
             EXPECT_EQ(SaveSlots::forGame().read(1).state, SaveSlots::State::FILLED);
         }},
        {16, [](vq::Node* host) {
             EXPECT_EQ(SaveSlots::forGame().read(1).state, SaveSlots::State::EMPTY);
             EXPECT_EQ(rowText(host, 0, "TextChapter"), "空きスロット");
         }},
        {18, [](vq::Node* host) {
             EXPECT_FALSE(confirming(host)) << "the quick slot is written over without a question";
             // This is the third capture, after the first save and the overwrite.
             EXPECT_EQ(SaveSlots::forGame().read(SaveSlots::QUICK_SLOT).info.position, "position 3");
             EXPECT_TRUE(noticeSays("クイックセーブしました"));
         }},
        {20, [](vq::Node* host) { EXPECT_EQ(screen(host), nullptr) << "the back key closes the screen"; }},
    };
    EXPECT_EQ(play(run), 0);
    // One capture for each save made; the deletion and the back key add none.
    EXPECT_EQ(captures, 3);
}

TEST_F(SaveLoadScreenTest, LoadsAfterAConfirmationAndRefusesADamagedSlot) {
    std::vector<std::string> started;
    SaveLoadLayer::Hooks hooks;
    // Records what would be started instead of starting it, so the test can check both the
    // position and that nothing started early.
    hooks.start = [&started](const std::string& position) {
        started.push_back(position);
        return true;
    };
    DialogRun run;
    run.sceneName = "TitleScene";
    run.open = [hooks](vq::Node* host) {
        // The slots are written before the screen opens, because the probe at frame 2 expects
        // their rows without any further input.
        const SaveSlots slots = SaveSlots::forGame();
        ASSERT_TRUE(slots.write(2, positionInfo("the second")));
        ASSERT_TRUE(slots.write(SaveSlots::QUICK_SLOT, positionInfo("the quick one")));
        // Plain text in place of a save makes slot 3 the damaged one, shown in row 2.
        ASSERT_TRUE(vq::FileUtils::getInstance()->writeStringToFile("damaged", slots.pathOf(3)));
        SaveLoadLayer::open(host, SaveLoadLayer::Mode::LOAD, hooks);
    };
    // Taps the damaged slot 3, the empty slot 1 and the filled slot 2, then presses back with the
    // question open. The rest goes to the quick page and loads its first row.
    run.input = tapRow(3, 2) + tapRow(5, 0) + tapRow(7, 1) + "9 key back\n" + tapTab(11, 3) + tapRow(13, 0) +
                tapOK(15);
    run.frames = 18;
    run.screenshots = {{2, shotPath("saveload-load.png")}, {8, shotPath("saveload-load-confirm.png")}};
    run.probes = {
        {2, [](vq::Node* host) {
             ASSERT_NE(screen(host), nullptr);
             EXPECT_EQ(rowText(host, 1, "TextChapter"), "第1章 前編");
             EXPECT_EQ(rowText(host, 2, "TextChapter"), "読み込めないスロット");
         }},
        {3, [](vq::Node* host) {
             EXPECT_FALSE(confirming(host));
             EXPECT_TRUE(noticeSays("このスロットは読み込めません"));
         }},
        {5, [](vq::Node* host) { EXPECT_FALSE(confirming(host)) << "an empty slot has nothing to load"; }},
        {7, [&](vq::Node* host) {
             EXPECT_TRUE(confirming(host));
             // The start hook must wait for the OK.
             EXPECT_TRUE(started.empty());
         }},
        {9, [](vq::Node* host) {
             ASSERT_NE(screen(host), nullptr) << "the back key is left to the confirmation";
             EXPECT_TRUE(confirming(host));
             // The back key did not close the question, so the probe closes it here, before the
             // tab is tapped at frame 11.
             DialogManager::getInstance()->closeDialog(screen(host));
         }},
        {11, [](vq::Node* host) {
             EXPECT_EQ(screen(host)->getPage(), SaveLoadLayer::QUICK_PAGE);
             EXPECT_EQ(rowText(host, 0, "TextNumber"), "QUICK");
         }},
        {15, [&](vq::Node*) { EXPECT_EQ(started, std::vector<std::string>{"the quick one"}); }},
    };
    EXPECT_EQ(play(run), 0);
}

// The 4:3 screen is 1024 high: the whole screen, its tabs and its last row, fit on it.
TEST_F(SaveLoadScreenTest, TheScreenFitsTheShorterDesign) {
    DialogRun run;
    run.platform = "ipad";
    run.frameSize = "768x1024";
    run.open = [](vq::Node* host) { SaveLoadLayer::open(host, SaveLoadLayer::Mode::LOAD, {}); };
    run.frames = 3;
    run.screenshots = {{2, shotPath("saveload-load-4-3.png")}};
    run.probes = {{2, [](vq::Node* host) {
        // Null when either the screen or its panel is missing, so the one ASSERT below covers
        // both.
        vq::Node* panel = screen(host) ? vq::ui::seekNodeByName(screen(host), "PanelDialog") : nullptr;
        ASSERT_NE(panel, nullptr);
        // The panel's origin and its content size are turned into world points, two opposite
        // corners, so scaling and centring are part of what is measured.
        const vq::Vec2 low = panel->convertToWorldSpace(vq::Vec2::ZERO);
        const vq::Vec2 high = panel->convertToWorldSpace(vq::Vec2(panel->getContentSize().width,
                                                                  panel->getContentSize().height));
        EXPECT_GE(low.x, 0);
        EXPECT_GE(low.y, 0);
        EXPECT_LE(high.x, 768);
        EXPECT_LE(high.y, 1024);
    }}};
    EXPECT_EQ(play(run), 0);
}

} // namespace

namespace {

// Both ways of loading the quick slot (its button, and a tap on its row under
// the Q tab) ask the same question, naming it as its button does; numbered
// slots are named by their number.
TEST(SaveLoadQuestionTest, NamesTheQuickSlotAsItsButtonDoes) {
    // Each case gives a pattern, a slot and the question expected. The number is padded to two
    // digits, so slot 5 reads No.05 and 18 stays No.18; a pattern without %s comes back unchanged.
    const struct {
        const char* pattern;
        int slot;
        const char* asked;
    } cases[] = {
        {"%sをロードしますか？", SaveSlots::QUICK_SLOT, "クイックセーブをロードしますか？"},
        {"%sを削除しますか？", SaveSlots::QUICK_SLOT, "クイックセーブを削除しますか？"},
        {"%sに上書きしますか？", 5, "No.05に上書きしますか？"},
        {"%sを削除しますか？", 18, "No.18を削除しますか？"},
        {"削除しますか？", 3, "削除しますか？"},
    };
    for (const auto& c : cases) {
        // The pattern and slot are printed because every case fails at this same line.
        EXPECT_EQ(SaveLoadLayer::questionAbout(c.pattern, c.slot), c.asked) << c.pattern << " " << c.slot;
    }
}

} // namespace

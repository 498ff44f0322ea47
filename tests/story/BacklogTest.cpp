/*
 * Checks the history as the story scene keeps it and shows it: which entries the list holds, how
 * the viewer opens from the scene, and what the story does meanwhile. A test starts a script, adds
 * entries or lets a talk event add one, opens the viewer by the button or its handler, and
 * advances frames. The viewer is a child of the scene, so the helpers look it up there afresh and
 * give null while it is closed.
 */
#include "TypewriterFixture.h"

#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "story/BackLogLayer.h"

#include <string>
#include <vector>

namespace {

using typewritertest::StoryTest;

class BacklogTest : public StoryTest {
protected:
    static std::vector<std::string> numbered(int count) {
        std::vector<std::string> entries;
        for (int i = 0; i < count; ++i) {
            entries.push_back("ユウ:" + std::to_string(i));
        }
        return entries;
    }
    vq::ui::ListView* viewerList() const { return vq::ui::seekByName<vq::ui::ListView>(novel, "ListViewLog"); }
    vq::Node* viewer() const { return novel->getChildByName(BackLogLayer::LAYER_NAME); }
    void tapOn(vq::Node* target) {
        const vq::Vec2 centre = target->convertToWorldSpace(
            vq::Vec2(target->getContentSize().width / 2, target->getContentSize().height / 2));
        tap(centre.x, centre.y);
    }
};

TEST_F(BacklogTest, KeepsTheNewestFiftyEntriesWithoutCarriageReturns) {
    start({{"wait", {"10"}}});
    novel->setBackLogList(numbered(49));
    // Entries 0 to 48 are in place, so this one fills the list to 50 and nothing is dropped yet.
    novel->addBacklog("ユウ:49");
    ASSERT_EQ(novel->getBackLogList().size(), 50u);
    EXPECT_EQ(novel->getBackLogList().front(), "ユウ:0");
    // The carriage return sits inside the number: "5\r0" must be stored as "50". This 51st entry
    // also pushes out entry 0.
    novel->addBacklog("ユウ:5\r0");
    ASSERT_EQ(novel->getBackLogList().size(), 50u);
    EXPECT_EQ(novel->getBackLogList().front(), "ユウ:1");
    EXPECT_EQ(novel->getBackLogList().back(), "ユウ:50");
}

TEST_F(BacklogTest, ASavedHistoryOfAnyLengthLoadsWholeAndTrimsOnTheNextEntry) {
    // Set before start, because the scene takes its history over from the save data.
    SaveManager::getInstance()->getSaveData()->BackLogList = numbered(70);
    start({{"wait", {"10"}}});
    ASSERT_EQ(novel->getBackLogList().size(), 70u);
    novel->onTouchButtonLog(nullptr, vq::ui::TouchEventType::ENDED);
    frames(1);
    ASSERT_NE(viewerList(), nullptr);
    EXPECT_EQ(viewerList()->getItems().size(), 70u);
    // The limit applies on adding, not on loading: 71 entries are cut to the newest 50 at once,
    // which leaves 21 to 70.
    novel->addBacklog("ユウ:70");
    ASSERT_EQ(novel->getBackLogList().size(), 50u);
    EXPECT_EQ(novel->getBackLogList().front(), "ユウ:21");
}

// The history button opens the viewer over the story; a message with a colon
// shows whole; taps on the viewer leave the story alone; the back key closes
// only the viewer.
TEST_F(BacklogTest, TheHistoryButtonShowsTheTalkAndTheBackKeyClosesOnlyTheViewer) {
    talk("集合は10:30、会議室:A です。", "0", "-", "[c no=2]");
    frames(10);
    // The message has to be complete here. From this state a tap that slipped past the viewer
    // would move the story on, and the later comparisons with message would catch it.
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
    const std::string message = shownText();
    ASSERT_EQ(novel->getBackLogList().size(), 1u);

    vq::Node* button = stageNode("ButtonLog");
    ASSERT_NE(button, nullptr);
    tapOn(button);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(played("ui_ok"), 1);
    ASSERT_EQ(viewerList()->getItems().size(), 1u);
    vq::ui::Widget* row = viewerList()->getItem(0);
    const std::string name = GameManager::getInstance()->getCharacter(2)->getName();
    EXPECT_EQ(vq::ui::seekByName<vq::ui::Text>(row, "TextName")->getString(), "【" + name + "】");
    EXPECT_EQ(vq::ui::seekByName<vq::ui::Text>(row, "TextMessage")->getString(), "集合は10:30、会議室:A です。");

    tapOn(viewerList());
    tapOn(button); // under the viewer: neither opens a second one nor reaches the story
    EXPECT_EQ(shownText(), message);
    // Counted over the children, since a lookup by name returns a single node and would not reveal
    // a second viewer.
    int viewers = 0;
    for (vq::Node* child : novel->getChildren()) {
        viewers += child->getName() == BackLogLayer::LAYER_NAME ? 1 : 0;
    }
    EXPECT_EQ(viewers, 1);
    EXPECT_EQ(played("ui_ok"), 1);

    backKey();
    frames(1);
    EXPECT_EQ(viewer(), nullptr);
    EXPECT_EQ(played("ui_cancel"), 1);
    EXPECT_EQ(shownText(), message) << "the back key moved the story on";
    // The story must still answer a tap after the viewer has closed, so the unchanged text above
    // doesn't come from a scene that is stuck.
    tapNow();
    frames(1);
    EXPECT_EQ(shownText(), "次のメッセージ");
}

// Reading the history misses nothing: typing, voices and a timed end hold
// still while the viewer is open, and go on when it closes, by either way.
TEST_F(BacklogTest, TheStoryHoldsStillWhileTheHistoryIsOpen) {
    start({{"talkwin", {"true", "0", "0", "false"}},
           {"talk", {"", "あいうえおかきくけこ[abort time=0.2]", "boy01", "0.05"}},
           {"talk", {"", "次のメッセージ", "-", "0"}}});
    frames(12);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);
    novel->onTouchButtonLog(nullptr, vq::ui::TouchEventType::ENDED);
    frames(1);
    ASSERT_NE(viewer(), nullptr);
    const int voices = played("boy01");
    const int shownLetters = novel->getViewAcharCount();
    // Far longer than the 45 frames that are enough, after closing, to finish the typing and begin
    // the abort. If the story's clock ran on behind the viewer, the letters and the state would
    // have changed by now.
    frames(200);
    EXPECT_EQ(novel->getViewAcharCount(), shownLetters);
    EXPECT_EQ(played("boy01"), voices);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);

    tapOn(vq::ui::seekNodeByName(viewer(), "ButtonClose"));
    ASSERT_EQ(viewer(), nullptr);
    frames(45); // the rest types on and the abort begins
    EXPECT_GT(novel->getViewAcharCount(), shownLetters);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_ABORTED);

    // Opened during the timed end and closed with the back key: the story waits for it.
    novel->onTouchButtonLog(nullptr, vq::ui::TouchEventType::ENDED);
    // Again much longer than the wait needs: 30 frames after the back key are enough for the next
    // message to appear.
    frames(100);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_ABORTED);
    EXPECT_NE(shownText(), "次のメッセージ");
    backKey();
    ASSERT_EQ(viewer(), nullptr);
    frames(30);
    EXPECT_EQ(shownText(), "次のメッセージ");
}

TEST_F(BacklogTest, APickedChoiceShowsWithoutAName) {
    start({{"wait", {"10"}}});
    // The leading colon means an empty name. The space after it belongs to the message and must be
    // shown unchanged.
    novel->addBacklog(": ＞ 会議室へ行く");
    novel->onTouchButtonLog(nullptr, vq::ui::TouchEventType::ENDED);
    frames(1);
    ASSERT_NE(viewerList(), nullptr);
    ASSERT_EQ(viewerList()->getItems().size(), 1u);
    vq::ui::Widget* row = viewerList()->getItem(0);
    EXPECT_EQ(vq::ui::seekByName<vq::ui::Text>(row, "TextName")->getString(), "");
    EXPECT_EQ(vq::ui::seekByName<vq::ui::Text>(row, "TextMessage")->getString(), " ＞ 会議室へ行く");
}

} // namespace

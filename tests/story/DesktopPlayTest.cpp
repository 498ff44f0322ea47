// The story at a desktop: auto-advance and its timing on the frame clock,
// the read-only skip across a restart, the keys and the wheel, the authors'
// warp and reload.

#include "NovelSceneTestSupport.h"

#include "engine/event/MouseScroll.h"
#include "engine/platform/PointerCursor.h"
#include "engine/scene/Label.h"
#include "engine/ui/ListView.h"
#include "story/BackLogLayer.h"

namespace {

using storytest::Ev;
using storytest::NovelSceneTest;

class DesktopPlayTest : public NovelSceneTest {
protected:
    void key(vq::KeyCode code, bool pressed) {
        vq::Director::getInstance()->getEventDispatcher()->dispatchKey(code, pressed);
        frame();
    }
    void press(vq::KeyCode code) {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(code, true);
        events->dispatchKey(code, false);
        frame();
    }
    void wheel(float notches) {
        vq::MouseScroll scroll{vq::Vec2(320, 600), notches};
        vq::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(vq::MouseScroll::EVENT_NAME, &scroll);
        frame();
    }
    static std::string shownText(NovelScene* novel) {
        return novel->getLabelMessage() ? novel->getLabelMessage()->getString() : std::string();
    }
    static PlayOptions& options() { return SaveManager::getInstance()->getSaveCommonData()->PlayOptionList; }
    // Frames until the event changes, at most `limit` seconds.
    float secondsUntilStep(NovelScene* novel, float limit) {
        const int from = novel->getEventNum();
        float t = 0;
        while (novel->getEventNum() == from && t < limit) {
            frame();
            t += kFrame;
        }
        return t;
    }
    static std::vector<Ev> talks(int count) {
        std::vector<Ev> events;
        for (int i = 0; i < count; ++i) {
            events.push_back({"talk", {"", "message " + std::to_string(i)}});
        }
        return events;
    }
};

// The pause after the last letter grows with the message and its voice, and
// the player's speed scales it; a frame is the clock's grain.
TEST_F(DesktopPlayTest, AutoAdvanceWaitsForLengthVoiceAndSpeed) {
    struct Case {
        std::string text;
        std::string voice;
        float speed;
        float extra;
    } cases[] = {
        {"短い", "-", 0.5f, 0},
        {"これはずっと長いメッセージで、読むのに時間がかかります。", "-", 0.5f, 0},
        {"短い", "girl01", 0.5f, 0.4f},
        {"短い", "-", 1.0f, 0},
        {"短い", "-", 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + c.voice + " " + std::to_string(c.speed));
        writeScene(960, {{"talk", {"", c.text, c.voice}}, {"talk", {"", "next"}}});
        NovelScene* novel = start(960);
        options().autoSpeed = c.speed;
        untilShown(novel);
        ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
        press(vq::KeyCode::KEY_A);
        ASSERT_TRUE(novel->getIsAutoPlay());
        const int letters = novel->getLabelMessage()->getStringLength();
        const float expected = PlayOptions::autoAdvanceDelay(letters, c.speed) + c.extra;
        const float waited = secondsUntilStep(novel, 30);
        EXPECT_EQ(novel->getEventNum(), 1);
        EXPECT_NEAR(waited, expected, 2 * kFrame);
        vq::Director::getInstance()->reset();
    }
    EXPECT_GT(PlayOptions::autoAdvanceDelay(30, 0.5f), PlayOptions::autoAdvanceDelay(2, 0.5f));
    EXPECT_GT(PlayOptions::autoAdvanceDelay(2, 0.0f), PlayOptions::autoAdvanceDelay(2, 1.0f));
}

TEST_F(DesktopPlayTest, AutoAdvanceRunsOnAndHidesThePointerUntilTurnedOff) {
    writeScene(961, talks(4));
    NovelScene* novel = start(961);
    press(vq::KeyCode::KEY_A);
    EXPECT_TRUE(vq::PointerCursor::isHidden());
    run(12); // to the end of the script, message by message
    const std::vector<std::string> all{":message 0", ":message 1", ":message 2", ":message 3"};
    EXPECT_EQ(novel->getBackLogList(), all);
    press(vq::KeyCode::KEY_A);
    EXPECT_FALSE(novel->getIsAutoPlay());
    EXPECT_FALSE(vq::PointerCursor::isHidden());
    // The menu's button does the same.
    tapNamed(novel->getMainNode(), "ButtonAuto");
    EXPECT_TRUE(novel->getIsAutoPlay());
}

// A choice, a dialog, the history and a hidden window hold auto-advance.
TEST_F(DesktopPlayTest, AutoAdvanceStopsAtChoicesDialogsTheHistoryAndAHiddenWindow) {
    enum Hold { DIALOG, OPTIONS, HISTORY, HIDDEN, CHOICE };
    for (Hold hold : {DIALOG, OPTIONS, HISTORY, HIDDEN, CHOICE}) {
        SCOPED_TRACE(static_cast<int>(hold));
        if (hold == CHOICE) {
            writeScene(962, {{"talk", {"", "ask"}},
                             {"select", {"one:l1:1", "two:l2:2"}},
                             {"label", {"l1"}},
                             {"talk", {"", "after"}},
                             {"label", {"l2"}},
                             {"talk", {"", "after"}}});
        } else {
            writeScene(962, talks(3));
        }
        NovelScene* novel = start(962);
        untilShown(novel);
        press(vq::KeyCode::KEY_A);
        switch (hold) {
        case DIALOG:
            tapNamed(novel->getMainNode(), "ButtonSkip");
            ASSERT_NE(novel->getChildByName("DialogLayer"), nullptr);
            break;
        case OPTIONS:
            EXPECT_TRUE(novel->getIsAutoPlay());
            tapNamed(novel->getMainNode(), "ButtonConfig");
            ASSERT_NE(novel->getChildByName("ConfigLayer"), nullptr);
            EXPECT_TRUE(novel->getIsAutoPlay());
            // Its keys are the dialog's: A does not turn auto-advance off behind it.
            press(vq::KeyCode::KEY_A);
            EXPECT_TRUE(novel->getIsAutoPlay());
            break;
        case HISTORY:
            press(vq::KeyCode::KEY_L);
            ASSERT_NE(novel->getChildByName(BackLogLayer::LAYER_NAME), nullptr);
            break;
        case HIDDEN:
            tapNamed(novel->getMainNode(), "ButtonHide");
            ASSERT_TRUE(novel->getIsHideWindow());
            break;
        case CHOICE:
            break;
        }
        run(10);
        EXPECT_EQ(novel->getEventNum(), hold == CHOICE ? 1 : 0);
        if (hold == CHOICE) {
            EXPECT_TRUE(novel->getIsSelectView());
        }
        vq::Director::getInstance()->reset();
    }
}

TEST_F(DesktopPlayTest, EnterAndSpaceAdvanceAndTheWheelOpensAndClosesTheHistory) {
    // With rollback turned off the wheel is the history's, as on the phone.
    SaveManager::getInstance()->getSaveCommonData()->PlayOptionList.rollback = false;
    writeScene(963, talks(4));
    NovelScene* novel = start(963);
    untilShown(novel);
    press(vq::KeyCode::KEY_RETURN);
    EXPECT_EQ(novel->getEventNum(), 1);
    untilShown(novel);
    press(vq::KeyCode::KEY_SPACE);
    EXPECT_EQ(novel->getEventNum(), 2);
    // Space while typing shows the whole message, as a tap does.
    press(vq::KeyCode::KEY_SPACE);
    EXPECT_EQ(novel->getEventNum(), 2);

    wheel(1);
    ASSERT_NE(novel->getChildByName(BackLogLayer::LAYER_NAME), nullptr);
    // Keys do not reach the story behind it.
    press(vq::KeyCode::KEY_RETURN);
    EXPECT_EQ(novel->getEventNum(), 2);
    wheel(-1);
    EXPECT_EQ(novel->getChildByName(BackLogLayer::LAYER_NAME), nullptr);

    // A long history: the wheel scrolls it back, and down brings it to the
    // newest entry first; one more turn there closes it.
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back(":entry " + std::to_string(i));
    }
    novel->setBackLogList(many);
    wheel(1);
    ASSERT_NE(novel->getChildByName(BackLogLayer::LAYER_NAME), nullptr);
    wheel(1);
    wheel(1);
    auto* list = vq::ui::seekByName<vq::ui::ListView>(novel->getChildByName(BackLogLayer::LAYER_NAME), "ListViewLog");
    ASSERT_NE(list, nullptr);
    EXPECT_LT(list->getInnerContainerPosition().y, -1);
    wheel(-1);
    wheel(-1);
    EXPECT_NE(novel->getChildByName(BackLogLayer::LAYER_NAME), nullptr);
    EXPECT_GE(list->getInnerContainerPosition().y, -0.5f);
    wheel(-1);
    EXPECT_EQ(novel->getChildByName(BackLogLayer::LAYER_NAME), nullptr);
}

// The skip button and Ctrl pass only what was read before when "skip unread
// text" is off; what was read survives a restart in the common save.
TEST_F(DesktopPlayTest, ReadOnlySkipStopsAtTheFirstUnreadMessageAfterARestart) {
    std::vector<Ev> events = talks(6);
    writeScene(964, events);
    NovelScene* first = start(964);
    for (int i = 0; i < 3; ++i) {
        untilShown(first);
        tap();
    }
    EXPECT_EQ(first->getEventNum(), 3); // events 0 to 3 have been shown
    SaveManager::getInstance()->writeCommonData();
    vq::Director::getInstance()->reset();

    // A later launch reads the common save from disk.
    SaveManager::deleteInstance();
    SaveManager* saves = SaveManager::getInstance();
    ASSERT_TRUE(saves->readCommonData());
    saves->setSaveData(SaveData::create());
    const ReadTextLog& read = saves->getSaveCommonData()->ReadTextList;
    EXPECT_TRUE(read.isRead(964, 3));
    EXPECT_FALSE(read.isRead(964, 4));
    options().skipUnread = false;

    NovelScene* again = start(964);
    key(vq::KeyCode::KEY_CTRL, true);
    EXPECT_TRUE(again->getIsSkip() || again->getEventNum() == 4);
    run(1);
    EXPECT_EQ(again->getEventNum(), 4);
    EXPECT_FALSE(again->getIsSkip());
    EXPECT_EQ(shownText(again), "message 4");
    key(vq::KeyCode::KEY_CTRL, false);
    EXPECT_TRUE(log.contains("the skip stops at the first unread message"));
}

TEST_F(DesktopPlayTest, WithSkipUnreadOnTheSkipRunsThroughUnreadTextAndCtrlEndsWhenLetGo) {
    std::vector<Ev> events = talks(40);
    writeScene(965, events);
    NovelScene* novel = start(965);
    ASSERT_TRUE(options().skipUnread); // the phone game's skip by default
    key(vq::KeyCode::KEY_CTRL, true);
    run(0.5f);
    const int reached = novel->getEventNum();
    EXPECT_GT(reached, 3);
    key(vq::KeyCode::KEY_CTRL, false);
    EXPECT_FALSE(novel->getIsSkip());
    EXPECT_TRUE(novel->getIsTouchEnable());
    run(1);
    EXPECT_LE(novel->getEventNum(), reached + 1);
}

TEST_F(DesktopPlayTest, WarpStartsAtALabelWithFreshState) {
    writeScene(966, {{"verts_set", {"early", "1"}},
                     {"talk", {"", "start"}},
                     {"label", {"middle"}},
                     {"talk", {"", "warped"}}});
    NovelScene::setWarpLabel("middle");
    NovelScene* novel = start(966);
    EXPECT_EQ(novel->getEventNum(), 3);
    EXPECT_EQ(shownText(novel), "warped");
    EXPECT_EQ(game()->_vertsList.count("early"), 0u);
    vq::Director::getInstance()->reset();

    NovelScene::setWarpLabel("nowhere");
    NovelScene* missing = start(966);
    EXPECT_EQ(missing->getEventNum(), 1);
    EXPECT_TRUE(log.contains("has no label \"nowhere\""));
}

// F5: the script on disk is read again and replayed to the event on screen,
// which then shows its new text; a broken file leaves the story as it was.
TEST_F(DesktopPlayTest, F5ReloadsTheScriptAndReplaysToTheCurrentEvent) {
    writeScene(967, {{"verts_set", {"mood", "1"}}, {"talk", {"", "one"}}, {"talk", {"", "two"}}, {"talk", {"", "three"}}});
    NovelScene* novel = start(967);
    untilShown(novel);
    tap();
    EXPECT_EQ(novel->getEventNum(), 2);
    writeScene(967, {{"verts_set", {"mood", "5"}}, {"talk", {"", "one"}}, {"talk", {"", "two, rewritten"}},
                     {"talk", {"", "three"}}});
    press(vq::KeyCode::KEY_F5);
    run(2);
    EXPECT_EQ(novel->getEventNum(), 2);
    EXPECT_EQ(shownText(novel), "two, rewritten");
    // The replay rebuilds the stage and, as a resume does, plays the script's
    // variables again from those the scene was entered with: the new value.
    EXPECT_EQ(game()->_vertsList["mood"], 5);
    EXPECT_FALSE(novel->getIsLoadSkip());
    EXPECT_TRUE(novel->getIsTouchEnable());
    untilShown(novel);
    tap();
    EXPECT_EQ(novel->getEventNum(), 3);

    root.write("scenes/scene967.json", "{ broken");
    files->purgeCachedEntries();
    log.clear();
    press(vq::KeyCode::KEY_F5);
    run(1);
    EXPECT_EQ(novel->getEventNum(), 3);
    EXPECT_EQ(shownText(novel), "three");
    EXPECT_TRUE(log.contains("reload:"));
}

} // namespace

namespace {

using storytest::NovelSceneTest;

class DesktopPlayOptionsTest : public NovelSceneTest {};

// The options page's changes reach the running story at once: the window's
// opacity on the spot, the text speed from the next message on.
TEST_F(DesktopPlayOptionsTest, WindowOpacityAppliesAtOnceAndTextSpeedScalesTyping) {
    const std::string text = "十文字ちょうどのメッセージ";
    auto timeToShow = [this, &text](float textSpeed) {
        SaveManager::getInstance()->getSaveCommonData()->PlayOptionList.textSpeed = textSpeed;
        writeScene(968, {{"talk", {"", text, "-", "0.05"}}});
        NovelScene* novel = start(968);
        int frames = 0;
        while (novel->getTextProcess() != NovelScene::TEXT_DONE && frames < 1200) {
            frame();
            ++frames;
        }
        vq::Director::getInstance()->reset();
        return frames;
    };
    const int slow = timeToShow(0.0f), normal = timeToShow(0.5f), fast = timeToShow(1.0f);
    EXPECT_GT(slow, normal + 20);
    EXPECT_GT(normal, fast + 10);

    writeScene(969, {{"talk", {"", "見える？"}}});
    NovelScene* novel = start(969);
    vq::Node* window = node(novel, "SpriteMsgBg");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getOpacity(), 255);
    SaveManager::getInstance()->getSaveCommonData()->PlayOptionList.windowOpacity = 0.4f;
    vq::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PlayOptions::EVENT_CHANGED);
    EXPECT_EQ(window->getOpacity(), 102);
}

} // namespace

/*
 * Plays timelines loaded from layout files and checks frame counting, interpolation, callbacks,
 * looping and named ranges. A timeline runs as an action on the node tree it animates, and a call
 * to frame() moves it on by one timeline frame. Callbacks fire while it is being stepped, so the
 * tests also cover callbacks that restart it or remove its node.
 */
#include "UiTestSupport.h"

#include "engine/ui/Timeline.h"

#include "support/LogCapture.h"

using namespace vq;
using namespace vq::ui;

using TimelineTest = vqtest::UiTest;

namespace {

// The pointers stay null when loading fails, so tests check the timeline before they use the rest.
struct Played {
    Node* root = nullptr;
    Node* mark = nullptr;
    Timeline* timeline = nullptr;
};

Played playEmotion(Node* parent) {
    Played p;
    p.root = LayoutLoader::createNode("layers/Emotion.csb");
    p.timeline = LayoutLoader::createTimeline("layers/Emotion.csb");
    // Leaves before the parent is touched: a failed load adds no node and starts no action.
    if (!p.root || !p.timeline) return p;
    parent->addChild(p.root);
    p.mark = seekNodeByName(p.root, "SpriteMark");
    p.root->runAction(p.timeline);
    return p;
}

} // namespace

TEST_F(TimelineTest, PlaysOnceAndCallsTheLastFrameCallbackOnceOnTheLastFrame) {
    // Must exist before the layout is loaded, since the message about the missing node comes from
    // within playEmotion.
    vqtest::LogCapture log;
    Played p = playEmotion(scene);
    ASSERT_NE(p.timeline, nullptr);
    EXPECT_TRUE(log.contains("no node \"Gone\""));
    EXPECT_EQ(p.timeline->getDuration(), 30);
    std::vector<int> calledAt;
    p.timeline->setLastFrameCallFunc([&] { calledAt.push_back(p.timeline->getCurrentFrame()); });
    p.timeline->gotoFrameAndPlay(0, false);
    // Still hidden before any frame has run: jumping to a frame applies its values at once.
    EXPECT_FALSE(p.mark->isVisible());
    int frames = 0;
    // Stops one short of the duration, so the next call reaches frame 30 and has to fire the
    // callback exactly there.
    for (; frames < 29; ++frames) frame();
    EXPECT_TRUE(calledAt.empty());
    EXPECT_TRUE(p.timeline->isPlaying());
    frame();
    EXPECT_EQ(calledAt, std::vector<int>{30});
    EXPECT_FALSE(p.timeline->isPlaying());
    EXPECT_EQ(p.mark->getPosition(), Vec2(0, 60));
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(calledAt.size(), 1u);
}

TEST_F(TimelineTest, InterpolatesTheTracksAsItPlays) {
    Played p = playEmotion(scene);
    ASSERT_NE(p.timeline, nullptr);
    p.timeline->gotoFrameAndPlay(0, false);
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_EQ(p.timeline->getCurrentFrame(), 15);
    // The mark rises from 0 to 60 over 30 frames, 2 per frame: 30 at frame 15 and 10 at frame 5.
    EXPECT_NEAR(p.mark->getPositionY(), 30, 0.01f);
    EXPECT_TRUE(p.mark->isVisible()); // switched on at frame 10
    p.timeline->gotoFrameAndPause(5);
    EXPECT_NEAR(p.mark->getPositionY(), 10, 0.01f);
    // Jumping backwards also undoes the switch made at frame 10.
    EXPECT_FALSE(p.mark->isVisible());
    frame();
    EXPECT_EQ(p.timeline->getCurrentFrame(), 5);
}

TEST_F(TimelineTest, LoopingRestartsAtTheStartFrameEachRound) {
    Played p = playEmotion(scene);
    ASSERT_NE(p.timeline, nullptr);
    int rounds = 0;
    std::vector<std::string> events;
    p.timeline->setLastFrameCallFunc([&] { ++rounds; });
    p.timeline->setFrameEventCallFunc([&](const std::string& name, int) { events.push_back(name); });
    p.timeline->gotoFrameAndPlay(0, true);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(rounds, 1);
    frame();
    // The wrap costs no frame of its own: the step after frame 30 shows frame 1, not frame 0.
    EXPECT_EQ(p.timeline->getCurrentFrame(), 1);
    EXPECT_NEAR(p.mark->getPositionY(), 2, 0.01f);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(rounds, 2);
    // The 61 steps cover two full rounds and one frame more, and the event fires once per round.
    EXPECT_EQ(events, (std::vector<std::string>{"mid", "mid"}));
    EXPECT_TRUE(p.timeline->isPlaying());
}

TEST_F(TimelineTest, PlaysANamedRangeAndRefusesAnUnknownOne) {
    vqtest::LogCapture log;
    Played p = playEmotion(scene);
    ASSERT_NE(p.timeline, nullptr);
    int ends = 0;
    p.timeline->setLastFrameCallFunc([&] { ++ends; });
    ASSERT_TRUE(p.timeline->play("rise", false));
    EXPECT_EQ(p.timeline->getCurrentFrame(), 10);
    for (int i = 0; i < 10; ++i) frame();
    // The callback belongs to the end of the range, so it fires at frame 20 although the timeline
    // runs to 30.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(p.timeline->getCurrentFrame(), 20);
    EXPECT_FALSE(p.timeline->play("fall", false));
    EXPECT_TRUE(log.contains("no animation named \"fall\""));
}

TEST_F(TimelineTest, TheLastFrameCallbackMayRemoveTheAnimatedNode) {
    Played p = playEmotion(scene);
    ASSERT_NE(p.timeline, nullptr);
    Node* root = p.root;
    p.timeline->setLastFrameCallFunc([root] { root->removeFromParent(); });
    p.timeline->gotoFrameAndPlay(0, false);
    // The callback removes the node on the 30th step, while the timeline running on it is still
    // being stepped. The ten steps after that would show up any later use of either.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TimelineTest, AFileWithoutATimelineEndsAtOnce) {
    Node* root = LayoutLoader::createNode("layers/ListItem.csb");
    Timeline* timeline = LayoutLoader::createTimeline("layers/ListItem.csb");
    // A layout without animation still yields a timeline object, of length 0, so callers waiting
    // for the last-frame callback are not left hanging.
    ASSERT_NE(timeline, nullptr);
    scene->addChild(root);
    root->runAction(timeline);
    int ends = 0;
    timeline->setLastFrameCallFunc([&] { ++ends; });
    timeline->gotoFrameAndPlay(0, false);
    frame();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(timeline->getDuration(), 0);
}

TEST_F(TimelineTest, ALastFrameCallbackThatRestartsPlaybackIsObeyed) {
    Played p = playEmotion(scene);
    ASSERT_NE(p.timeline, nullptr);
    int ends = 0;
    Timeline* timeline = p.timeline;
    timeline->setLastFrameCallFunc([&ends, timeline] {
        // The first end alone restarts playback; the second lets it stop.
        if (++ends == 1) timeline->gotoFrameAndPlay(10, false);
    });
    timeline->gotoFrameAndPlay(0, true);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(ends, 1);
    // The restart made inside the callback wins over the loop that was under way: playback stands
    // at frame 10, not at the start, and no longer loops. Twenty more steps bring it to frame 30
    // and the second end.
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_FALSE(timeline->isLooping());
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(timeline->isPlaying());
}

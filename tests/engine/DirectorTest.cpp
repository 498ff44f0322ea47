/*
 * Drives the shared Director by hand, one mainLoop call for each frame with a chosen time step,
 * and checks what a frame does to scenes, actions, drawing and the autorelease pool. Objects come
 * from create and are held by the scene or by the pool, so a plain pointer in a test is good only
 * until a frame or a reset lets its object go. A recording renderer stands where the real one
 * would and notes the frames and rectangles it is given.
 */
#include "DirectorTestSupport.h"

#include "engine/action/ActionInterval.h"
#include "engine/action/ActionManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

using namespace vq;
using vqtest::CountedScene;
using vqtest::Heard;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    // The director is one object for the whole process, so a test cannot count on finding it
    // unused.
    void SetUp() override { director->reset(); }
    // The scenes hold pointers to the counters below. Resetting here lets the scenes go while this
    // fixture, and with it the counters, still exists.
    void TearDown() override { director->reset(); }

    Director* director = Director::getInstance();
    int alive = 0; // counted scenes that still exist; outlives them
    Heard first, second;
};

TEST_F(DirectorTest, FirstSceneRunsAtOnceAndReplacementFollowsTheFrame) {
    CountedScene* firstScene = CountedScene::create(&alive, &first);
    director->runWithScene(firstScene);
    // The first scene needs no frame: it has entered and finished its transition when runWithScene
    // returns.
    EXPECT_EQ(director->getRunningScene(), firstScene);
    EXPECT_EQ(first.entered, 1);
    EXPECT_EQ(first.finished, 1);

    CountedScene* secondScene = CountedScene::create(&alive, &second);
    director->replaceScene(secondScene);
    // The replacement is only noted until the next mainLoop, so the caller can go on using the
    // running scene for the rest of the frame.
    EXPECT_EQ(director->getRunningScene(), firstScene);
    // After this call firstScene points to a destroyed scene. The checks below read the counts in
    // the fixture instead of the scene.
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(director->getRunningScene(), secondScene);
    EXPECT_EQ(first.exitStarted, 1);
    EXPECT_EQ(first.exited, 1);
    EXPECT_EQ(second.entered, 1);
    EXPECT_EQ(second.finished, 1);
    EXPECT_EQ(alive, 1); // the first was let go with the frame's pool
}

TEST_F(DirectorTest, EachFrameDrainsTheAutoreleasePool) {
    // Nothing retains this scene, so the pool holds the only reference and the end of the frame
    // destroys it.
    CountedScene::create(&alive, &first);
    EXPECT_EQ(alive, 1);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(alive, 0);
    // A reset starts this count over, so one mainLoop gives 1 whatever ran before.
    EXPECT_EQ(director->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, StoppedLoopRunsOnlyTheMainThreadQueue) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    vqtest::RecordingRenderer renderer;
    // The renderer is a local object, so no frame may be drawn with it once the test body has
    // returned.
    director->setRenderer(&renderer);
    director->stopAnimation();
    bool ran = false;
    director->getScheduler()->runOnMainThread([&] { ran = true; });
    // Half a second passes while stopped: the queued function runs, but the action is not stepped,
    // nothing is drawn and the frame is not counted.
    director->mainLoop(0.5f);
    EXPECT_TRUE(ran);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(renderer.frames, 0);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->startAnimation();
    director->mainLoop(0.5f);
    // The stopped time is not made up for. Only the second half second counts, so the node has
    // moved 10 * 0.5 = 5 and not 10.
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(renderer.frames, 1);
}

TEST_F(DirectorTest, DrawsTheRunningSceneThroughTheRenderer) {
    Scene* scene = Scene::create();
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 200), 100, 50);
    layer->setPosition(5, 6);
    scene->addChild(layer);
    Node* hidden = LayerColor::create(Color4B::WHITE);
    hidden->setVisible(false);
    scene->addChild(hidden);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60); // no renderer: nothing to draw, nothing breaks

    vqtest::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_EQ(renderer.ended, 1);
    EXPECT_EQ(renderer.clearColor, Color4B::BLACK);
    // The scene holds two layers, but the invisible one sends no rectangle. The ASSERT guards the
    // index 0 used below.
    ASSERT_EQ(renderer.rects.size(), 1u);
    EXPECT_EQ(renderer.rects[0].color, Color4B(10, 20, 30, 200));
    EXPECT_EQ(renderer.rects[0].size, Size(100, 50));
    // The layer's own origin, sent through the transform, must land on the position set above.
    EXPECT_EQ(renderer.rects[0].transform.apply(Vec2::ZERO), Vec2(5, 6));
}

TEST_F(DirectorTest, ChildrenBelowZeroDrawUnderTheirParent) {
    Scene* scene = Scene::create();
    // The red channel numbers each layer by its expected place in the drawing order, so the list
    // collected below reads 1, 2, 3, 4.
    LayerColor* parent = LayerColor::create(Color4B(2, 0, 0, 255), 10, 10);
    scene->addChild(parent);
    parent->addChild(LayerColor::create(Color4B(3, 0, 0, 255), 10, 10), 1);
    parent->addChild(LayerColor::create(Color4B(1, 0, 0, 255), 10, 10), -1);
    // Added last with the same order value as layer 3, so it must be drawn after it: equal values
    // keep the order in which they were added.
    parent->addChild(LayerColor::create(Color4B(4, 0, 0, 255), 10, 10), 1);
    director->runWithScene(scene);
    vqtest::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    director->mainLoop(1.0f / 60);
    std::vector<int> order;
    for (const auto& rect : renderer.rects) {
        order.push_back(rect.color.r);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(DirectorTest, DrawOnlyWhenDirtySkipsUnchangedFrames) {
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    director->runWithScene(scene);
    vqtest::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    director->setDrawOnlyWhenDirty(true);
    director->mainLoop(1.0f / 60);
    // Nothing has changed since the first frame, so this one is not drawn and the count stays at
    // 1.
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_FALSE(director->isSceneDirty());
    // The action lasts 1/30 of a second, which is two frames of 1/60. Of the three frames below
    // two are drawn and the last is skipped: 1 + 2 = 3.
    node->runAction(MoveBy::create(1.0f / 30, Vec2(1, 0)));
    director->mainLoop(1.0f / 60);
    director->mainLoop(1.0f / 60);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(renderer.frames, 3);
}

TEST_F(DirectorTest, EndLetsTheSceneGo) {
    director->runWithScene(CountedScene::create(&alive, &first));
    // This only marks the director as ending; the scene is let go in the mainLoop call that
    // follows.
    director->end();
    EXPECT_TRUE(director->isEnding());
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(alive, 0);
}

TEST_F(DirectorTest, ResetLeavesNothingBehind) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    // An action that never finishes by itself, so the count of 0 below can only come from the
    // reset.
    node->runAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 0))));
    node->scheduleUpdate();
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [](KeyCode, Event*) {};
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // Fails the test if the reset runs the queued function instead of dropping it, or if it is
    // still waiting when mainLoop is called at the end.
    director->getScheduler()->runOnMainThread([] { FAIL() << "dropped by the reset"; });
    director->setAnimationInterval(1.0f / 30);
    director->reset();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(director->getScheduler()->getMainThreadQueueSize(), 0u);
    // The interval of 1/30 set above is gone too: the reset restores the default.
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60);
    // The action manager still steps after a reset.
    Scene* again = Scene::create();
    director->runWithScene(again);
    Node* mover = Node::create();
    again->addChild(mover);
    mover->runAction(MoveBy::create(1, Vec2(10, 0)));
    director->mainLoop(0.5f);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 5);
}

TEST_F(DirectorTest, FrameIntervalAndSizes) {
    director->setAnimationInterval(1.0f / 30);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 30);
    // Zero and negative intervals are ignored, so the 1/30 set before them stays in force.
    director->setAnimationInterval(0);
    director->setAnimationInterval(-1);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 30);
    // No view is set here, so the sizes are the defaults and the visible area is the whole window,
    // starting at zero.
    EXPECT_EQ(director->getWinSize(), Size(640, 1136));
    EXPECT_EQ(director->getVisibleSize(), Size(640, 1136));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
}

} // namespace

/*
 * Drives the touch dispatcher directly with phases, ids and points and checks which listeners hear
 * them and in what order. The fixture resets the shared director, runs an empty scene and offers a
 * helper that puts a square with a logging listener on it. The listeners append to one log string,
 * so a single comparison proves both who was called and when. A listener claims a touch by
 * returning true from its began callback, and later phases of that touch go to those who claimed
 * it. Tests that depend on nodes being freed also run a frame of the main loop.
 */
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>

using namespace vq;

namespace {

class TouchTest : public ::testing::Test {
protected:
    // The director is a singleton, so whatever an earlier test left behind has to go before the
    // new scene is run.
    void SetUp() override {
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { director->reset(); }

    // A 100 x 100 square at (x, y) whose listener claims touches inside it and
    // writes "<name>:<phase>" into the log.
    Node* target(const std::string& name, float x, float y, bool swallow = true, Node* parent = nullptr,
                 int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(Size(100, 100));
        node->setPosition(x, y);
        (parent ? parent : scene)->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The lambdas copy the name but hold the node as a plain pointer. That works because a
        // scene-graph listener goes away with its node, which ListenersOfADeadNodeGoAway checks.
        listener->onTouchBegan = [this, node, name](Touch* touch, Event*) {
            // In the node's own space the rectangle stays 0..100 wherever the node stands. For a
            // node at (50, 50), the point (75, 75) becomes (25, 25) and is inside, while (25, 25)
            // becomes (-25, -25) and is passed.
            const Vec2 local = node->convertToNodeSpace(touch->getLocation());
            const bool inside = Rect(0, 0, 100, 100).containsPoint(local);
            log += name + (inside ? ":began " : ":passed ");
            return inside;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log += name + ":moved "; };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log += name + ":ended "; };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log += name + ":cancelled "; };
        events->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }
    // Both phases carry the same id, since the id is what ties an end to the touch that was
    // claimed at its beginning.
    void tap(const Vec2& point, int id = 1) {
        events->dispatchTouch(TouchPhase::BEGAN, id, point);
        events->dispatchTouch(TouchPhase::ENDED, id, point);
    }

    // Members are initialised in the order of declaration, so director must stay above events,
    // which is read from it.
    Director* director = Director::getInstance();
    EventDispatcher* events = director->getEventDispatcher();
    Scene* scene = nullptr;
    std::string log;
};

TEST_F(TouchTest, TopMostOfTwoOverlappingTargetsGetsTheTouch) {
    Node* below = target("below", 0, 0);
    // Both squares have z order 0, so the one added later lies on top. It swallows the touch,
    // which is why the lower square is not even asked at (75, 75).
    target("above", 50, 50);
    tap(Vec2(75, 75));
    EXPECT_EQ(log, "above:began above:ended ");
    log.clear();
    tap(Vec2(25, 25)); // only the lower one is there
    EXPECT_EQ(log, "above:passed below:began below:ended ");
    log.clear();
    below->setLocalZOrder(1); // the order follows the scene graph
    tap(Vec2(75, 75));
    EXPECT_EQ(log, "below:began below:ended ");
}

TEST_F(TouchTest, DrawingOrderDecidesAcrossTheTree) {
    Node* panel = Node::create();
    // The panel's z order of 5 lifts its subtree over sceneChild at 0, although sceneChild is
    // added after the panel. The square at -1 inside the panel comes before the panel itself, so
    // inPanel is the topmost of the three. As it swallows the touch, the log says nothing about
    // the order of the other two.
    scene->addChild(panel, 5);
    target("inPanelBelowItsParent", 0, 0, true, panel, -1);
    target("sceneChild", 0, 0, true, nullptr, 0);
    target("inPanel", 0, 0, true, panel, 0);
    tap(Vec2(10, 10));
    EXPECT_EQ(log, "inPanel:began inPanel:ended ");
}

TEST_F(TouchTest, InvisibleNodesAndTheirDescendantsGetNothing) {
    target("below", 0, 0);
    Node* holder = Node::create();
    scene->addChild(holder);
    target("above", 0, 0, true, holder);
    // The square keeps its own visible flag; hiding an ancestor has to be enough to take it out of
    // the dispatch.
    holder->setVisible(false);
    tap(Vec2(10, 10));
    EXPECT_EQ(log, "below:began below:ended ");
}

TEST_F(TouchTest, WithoutSwallowingBothReceive) {
    target("below", 0, 0);
    // The upper square claims the touch without swallowing it, so the lower one can claim it as
    // well, and the end then reaches both in the same order.
    target("above", 0, 0, false);
    tap(Vec2(10, 10));
    EXPECT_EQ(log, "above:began below:began above:ended below:ended ");
}

TEST_F(TouchTest, OnlyClaimedTouchesMoveAndEnd) {
    target("a", 0, 0);
    events->dispatchTouch(TouchPhase::BEGAN, 1, Vec2(500, 500));
    // The move enters the square, but a touch is offered for claiming at its beginning, so neither
    // the move nor the end is delivered.
    events->dispatchTouch(TouchPhase::MOVED, 1, Vec2(10, 10));
    events->dispatchTouch(TouchPhase::ENDED, 1, Vec2(10, 10));
    EXPECT_EQ(log, "a:passed ");
    EXPECT_EQ(events->getActiveTouchCount(), 0u);
}

TEST_F(TouchTest, TouchKeepsItsLocations) {
    Node* node = target("a", 0, 0);
    Vec2 start, previous, location;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        start = touch->getStartLocation();
        previous = touch->getPreviousLocation();
        location = touch->getLocation();
    };
    // A negative priority puts this listener ahead of the scene graph, so the square, which
    // swallows touches, cannot take the touch first.
    events->addEventListenerWithFixedPriority(listener, -1);
    events->dispatchTouch(TouchPhase::BEGAN, 3, Vec2(1, 2));
    events->dispatchTouch(TouchPhase::MOVED, 3, Vec2(5, 5));
    // The second move separates the values: the previous location is now that of the first move,
    // (5, 5), and no longer the start at (1, 2).
    events->dispatchTouch(TouchPhase::MOVED, 3, Vec2(8, 9));
    EXPECT_EQ(start, Vec2(1, 2));
    EXPECT_EQ(previous, Vec2(5, 5));
    EXPECT_EQ(location, Vec2(8, 9));
    (void)node;
}

TEST_F(TouchTest, FixedPrioritiesGoAroundTheSceneGraph) {
    target("node", 0, 0, false);
    // Registered out of order on purpose, so the log can come out sorted only if the dispatcher
    // sorts. The callbacks return false and the square does not swallow, so the touch travels
    // through the whole list.
    for (int priority : {5, -5, -10, 10}) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, priority](Touch*, Event*) {
            log += std::to_string(priority) + " ";
            return false;
        };
        events->addEventListenerWithFixedPriority(listener, priority);
    }
    events->dispatchTouch(TouchPhase::BEGAN, 1, Vec2(10, 10));
    EXPECT_EQ(log, "-10 -5 node:began 5 10 ");
}

TEST_F(TouchTest, ListenerRemovedFromItsOwnCallback) {
    auto* listener = EventListenerTouchOneByOne::create();
    int calls = 0;
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++calls;
        // The listener is removed while its own callback is still running, so the dispatcher has
        // to cope with it until the call returns. The claim made afterwards has no effect on the
        // second tap.
        events->removeEventListener(listener);
        return true;
    };
    events->addEventListenerWithFixedPriority(listener, 1);
    tap(Vec2(1, 1));
    tap(Vec2(1, 1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events->getListenerCount(), 0u);
}

TEST_F(TouchTest, NodeRemovedAndFreedInItsOwnTouchEnd) {
    Node* node = target("button", 0, 0, false);
    target("other", 0, 0, false); // above, not swallowing either
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [](Touch*, Event*) { return true; };
    // The node carries two listeners, its logging one and this remover, so it leaves the scene
    // while the end of the touch is still being handed out.
    remover->onTouchEnded = [node](Touch*, Event*) { node->removeFromParent(); };
    events->addEventListenerWithSceneGraphPriority(remover, node);
    tap(Vec2(10, 10));
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(scene->getChildByName("button"), nullptr);
    log.clear();
    tap(Vec2(10, 10));
    EXPECT_EQ(log, "other:began other:ended ");
}

TEST_F(TouchTest, ListenersOfADeadNodeGoAway) {
    const size_t before = events->getListenerCount();
    {
        RefPtr<Node> node = Node::create();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](Touch*, Event*) { return true; };
        events->addEventListenerWithSceneGraphPriority(listener, node);
        EXPECT_EQ(events->getListenerCount(), before + 1);
        // The frame lets go of what creation left pending, so the RefPtr is the last owner and the
        // closing brace destroys the node.
        director->mainLoop(1.0f / 60);
    }
    EXPECT_EQ(events->getListenerCount(), before);
    tap(Vec2(10, 10));
}

TEST_F(TouchTest, ListenersPauseWithTheirNode) {
    Node* node = target("a", 0, 0);
    node->pause();
    tap(Vec2(10, 10));
    EXPECT_EQ(log, "");
    node->resume();
    // Without this reference, removal from the parent could free the node before it is added
    // again.
    RefPtr<Node> keep = node;
    // Removal without cleanup keeps the listener registered but silent while the node is off the
    // scene, so adding the node back is enough to hear touches again.
    node->removeFromParentAndCleanup(false);
    tap(Vec2(10, 10));
    EXPECT_EQ(log, "");
    scene->addChild(node);
    tap(Vec2(10, 10));
    EXPECT_EQ(log, "a:began a:ended ");
}

TEST_F(TouchTest, HiddenWhileHeldEndsAsACancel) {
    Node* node = target("a", 0, 0);
    events->dispatchTouch(TouchPhase::BEGAN, 1, Vec2(10, 10));
    // The node is hidden after claiming the touch. It then hears a single cancel in place of the
    // move and the end.
    node->setVisible(false);
    events->dispatchTouch(TouchPhase::MOVED, 1, Vec2(12, 10));
    events->dispatchTouch(TouchPhase::ENDED, 1, Vec2(12, 10));
    EXPECT_EQ(log, "a:began a:cancelled ");
}

TEST_F(TouchTest, CancelAllTouchesAndDisabling) {
    target("a", 0, 0);
    events->dispatchTouch(TouchPhase::BEGAN, 1, Vec2(10, 10));
    events->cancelAllTouches();
    // The cancel has already closed this touch, so its end finds no claim and adds nothing to the
    // log.
    events->dispatchTouch(TouchPhase::ENDED, 1, Vec2(10, 10));
    events->setEnabled(false);
    tap(Vec2(10, 10));
    events->setEnabled(true);
    EXPECT_EQ(log, "a:began a:cancelled ");
}

TEST_F(TouchTest, ListenerAddedDuringADispatchWaitsForTheNextOne) {
    auto* late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [this](Touch*, Event*) {
        log += "late ";
        return false;
    };
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        // The second touch calls this again, and the check keeps the listener from being added
        // twice.
        if (!late->isRegistered()) {
            events->addEventListenerWithFixedPriority(late, 2);
        }
        log += "first ";
        return false;
    };
    events->addEventListenerWithFixedPriority(first, 1);
    events->dispatchTouch(TouchPhase::BEGAN, 1, Vec2(0, 0));
    // Had the addition taken effect at once, priority 2 would have placed it after this listener
    // in the first dispatch too, and the log would read "first late first late".
    events->dispatchTouch(TouchPhase::BEGAN, 2, Vec2(0, 0));
    EXPECT_EQ(log, "first first late ");
}

} // namespace

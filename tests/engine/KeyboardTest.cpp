/*
 * Sends keys, custom events and touches straight to the director's EventDispatcher, with no
 * window, and checks which listeners hear them. Listeners are tied either to a node, and then
 * depend on its running and being alive, or to a fixed priority. The director is shared by the
 * whole process, so the tests reset it before and after themselves.
 */
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace vq;

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears away what an earlier test may have left in the shared director.
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { director->reset(); }

    Director* director = Director::getInstance();
    // Has to stay below director, which it is initialised from, as members are set up in the order
    // of their declaration. The pointer is taken before SetUp resets the director and used
    // afterwards, so the tests rely on the dispatcher surviving a reset.
    EventDispatcher* events = director->getEventDispatcher();
    Scene* scene = nullptr;
};

TEST_F(KeyboardTest, BackKeyIsSixAndEscapeIsTheSameKey) {
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
    EXPECT_EQ(KeyCode::KEY_ESCAPE, KeyCode::KEY_BACK);
}

TEST_F(KeyboardTest, PressAndReleaseReachListenersOfRunningNodes) {
    std::string log;
    Node* node = Node::create();
    scene->addChild(node);
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode code, Event* event) {
        log += "down" + std::to_string(static_cast<int>(code)) + (event->getCurrentTarget() == node ? "@node " : " ");
    };
    listener->onKeyReleased = [&](KeyCode code, Event*) { log += "up" + std::to_string(static_cast<int>(code)) + " "; };
    events->addEventListenerWithSceneGraphPriority(listener, node);
    events->dispatchKey(KeyCode::KEY_BACK, true);
    events->dispatchKey(KeyCode::KEY_BACK, false);
    // Keeps the removed node alive, so the silence that follows comes from its no longer running
    // and not from its death. The space key must therefore add nothing to the log.
    RefPtr<Node> keep = node;
    node->removeFromParentAndCleanup(false);
    events->dispatchKey(KeyCode::KEY_SPACE, true);
    EXPECT_EQ(log, "down6@node up6 ");
}

TEST_F(KeyboardTest, ListenerWhoseNodeDiedIsGone) {
    int calls = 0;
    {
        RefPtr<Node> node = Node::create();
        scene->addChild(node);
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [&](KeyCode, Event*) {
            // The node leaves the scene in the middle of its own callback. The end of the block
            // then drops the last RefPtr, which the callback has captured by reference, so a
            // second call would touch a variable that is gone.
            ++calls;
            node->removeFromParent(); // only the RefPtr keeps it now
        };
        events->addEventListenerWithSceneGraphPriority(listener, node);
        events->dispatchKey(KeyCode::KEY_BACK, false);
    }
    // Lets one whole frame pass between the node's end and the next key.
    director->mainLoop(1.0f / 60);
    events->dispatchKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events->getListenerCount(), 0u);
}

TEST_F(KeyboardTest, StopPropagationKeepsTheKeyFromLaterListeners) {
    std::string log;
    for (int priority : {1, 2}) {
        auto* listener = EventListenerKeyboard::create();
        // The priority is captured by value because the loop variable is gone when the key
        // arrives. Priority 1 is served first and stops the event; otherwise the log would read
        // "12".
        listener->onKeyReleased = [&log, priority](KeyCode, Event* event) {
            log += std::to_string(priority);
            event->stopPropagation();
        };
        events->addEventListenerWithFixedPriority(listener, priority);
    }
    events->dispatchKey(KeyCode::KEY_ENTER, false);
    EXPECT_EQ(log, "1");
}

TEST_F(KeyboardTest, ListenersWithoutCallbacksAreRefused) {
    vqtest::LogCapture capture;
    events->addEventListenerWithFixedPriority(EventListenerKeyboard::create(), 1);
    events->addEventListenerWithFixedPriority(EventListenerTouchOneByOne::create(), 1);
    EXPECT_EQ(events->getListenerCount(), 0u);
    // One line for each refused listener, the keyboard one and the touch one.
    EXPECT_EQ(capture.count("no callback"), 2);
}

TEST(CustomEventTest, NamedEventsCarryTheirDataAndStayApartFromTouches) {
    Director* director = Director::getInstance();
    director->reset();
    EventDispatcher* events = director->getEventDispatcher();
    int received = 0;
    void* data = nullptr;
    EventListenerCustom* listener = events->addCustomEventListener("touch", [&](EventCustom* event) {
        ++received;
        data = event->getUserData();
    });
    ASSERT_NE(listener, nullptr);
    int payload = 3;
    events->dispatchCustomEvent("touch", &payload);
    events->dispatchCustomEvent("other");
    // A real touch must not reach the custom listener that happens to be named "touch". Of the
    // four dispatches up to here, only the first may count.
    events->dispatchTouch(TouchPhase::BEGAN, 1, Vec2(1, 1));
    events->dispatchTouch(TouchPhase::ENDED, 1, Vec2(1, 1));
    EXPECT_EQ(received, 1);
    // The listener gets the very pointer that was passed in, not a copy of the payload.
    EXPECT_EQ(data, &payload);
    // The callback refers to locals of this test, so it is removed before they go; the dispatch
    // that follows shows it is no longer called.
    events->removeCustomEventListeners("touch");
    events->dispatchCustomEvent("touch", &payload);
    EXPECT_EQ(received, 1);
    director->reset();
}

} // namespace

/*
 * Turns a player action into calls on the event dispatcher, the input method dispatcher or the
 * application. Backspace and Return are offered to the text field first and become plain keys only
 * when it does not take them. Scripted events enter through play, which picks the matching action,
 * so they take the same routes as live ones.
 */
#include "engine/platform/desktop/InputRouter.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/MouseScroll.h"
#include "engine/platform/Application.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/platform/desktop/InputScript.h"
#include "engine/scene/Director.h"

namespace vq::InputRouter {

namespace {

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Both halves go out within one call, so no update runs between press and release.
void pressKey(KeyCode key) {
    dispatcher()->dispatchKey(key, true);
    dispatcher()->dispatchKey(key, false);
}

} // namespace

void touch(TouchPhase phase, const Vec2& designPoint) { dispatcher()->dispatchTouch(phase, 0, designPoint); }

void tap(const Vec2& designPoint) {
    touch(TouchPhase::BEGAN, designPoint);
    touch(TouchPhase::ENDED, designPoint);
}

void pressBack() { pressKey(KeyCode::KEY_BACK); }

void pressBackspace() {
    // The delete itself tells whether a field took it; asking for the focus separately is not
    // needed.
    if (!IMEDispatcher::getInstance()->dispatchDeleteBackward()) {
        pressBack();
    }
}

void pressReturn() {
    if (!IMEDispatcher::getInstance()->dispatchReturn()) {
        pressKey(KeyCode::KEY_RETURN);
    }
}

void scroll(const Vec2& designPoint, float notches) {
    // The event data lives on this stack frame, so a listener must copy what it wants to keep.
    MouseScroll wheel{designPoint, notches};
    dispatcher()->dispatchCustomEvent(MouseScroll::EVENT_NAME, &wheel);
}

bool typeText(const std::string& text) { return IMEDispatcher::getInstance()->dispatchInsertText(text); }

void enterBackground() {
    // A finger held down when the app leaves would otherwise stay down for ever.
    dispatcher()->cancelAllTouches();
    if (Application* app = Application::getInstance()) {
        app->notifyEnterBackground();
    }
}

void enterForeground() {
    if (Application* app = Application::getInstance()) {
        app->notifyEnterForeground();
    }
}

bool play(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::TAP:
        tap(event.point);
        return true;
    case InputEvent::Type::KEY_BACK:
        pressBack();
        return true;
    case InputEvent::Type::KEY_BACKSPACE:
        pressBackspace();
        return true;
    case InputEvent::Type::KEY_RETURN:
        pressReturn();
        return true;
    case InputEvent::Type::BACKGROUND:
        enterBackground();
        return true;
    case InputEvent::Type::FOREGROUND:
        enterForeground();
        return true;
    case InputEvent::Type::TEXT:
        return typeText(event.text);
    case InputEvent::Type::KEY: {
        const auto key = static_cast<KeyCode>(event.keyCode);
        // PRESS passes both tests and sends down then up; DOWN passes only this one and UP only
        // the next, so a script can hold a key across frames.
        if (event.keyPhase != InputEvent::KeyPhase::UP) {
            dispatcher()->dispatchKey(key, true);
        }
        if (event.keyPhase != InputEvent::KeyPhase::DOWN) {
            dispatcher()->dispatchKey(key, false);
        }
        return true;
    }
    case InputEvent::Type::WHEEL: {
        Vec2 at = event.point;
        // A negative coordinate means no point was given. With a window size of 640 by 1136 the
        // wheel then turns over 320, 568.
        if (at.x < 0 || at.y < 0) {
            const Size size = Director::getInstance()->getWinSize();
            at = {size.width / 2, size.height / 2};
        }
        scroll(at, event.notches);
        return true;
    }
    }
    return false;
}

} // namespace vq::InputRouter

/*
 * Creates, copies and checks the three kinds of listener. Every clone goes through create, so a
 * copy takes over the callbacks and settings but starts enabled, unregistered, without a node and
 * with no claimed touches.
 */
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"

#include "engine/base/Ref.h"

#include <algorithm>
#include <new>

namespace vq {

// --- touch ---

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return initAutoreleased(new (std::nothrow) EventListenerTouchOneByOne());
}

// Only onTouchBegan counts, because the other callbacks follow a claimed touch and only
// onTouchBegan can claim one.
bool EventListenerTouchOneByOne::checkAvailable() const { return static_cast<bool>(onTouchBegan); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->_swallowTouches = _swallowTouches;
    return copy;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    // Keeps a touch in the list at most once. Touches are compared by pointer, not by id.
    if (!hasClaimed(touch)) {
        _claimedTouches.push_back(touch);
    }
}

// Does nothing if the touch was not claimed.
void EventListenerTouchOneByOne::unclaim(const Touch* touch) { std::erase(_claimedTouches, touch); }

// --- keyboard ---

EventListenerKeyboard* EventListenerKeyboard::create() {
    return initAutoreleased(new (std::nothrow) EventListenerKeyboard());
}

// One callback is enough, so a listener with only onKeyReleased set is available too.
bool EventListenerKeyboard::checkAvailable() const { return onKeyPressed || onKeyReleased; }

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    EventListenerKeyboard* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

// --- custom ---

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    return initAutoreleased(new (std::nothrow) EventListenerCustom(eventName), std::move(callback));
}

bool EventListenerCustom::init(std::function<void(EventCustom*)> callback) {
    _callback = std::move(callback);
    return true;
}

bool EventListenerCustom::checkAvailable() const { return static_cast<bool>(_callback); }

// The callback is passed by value, so the copy gets its own and this listener keeps the one it
// has.
EventListenerCustom* EventListenerCustom::clone() const { return create(getListenerID(), _callback); }

} // namespace vq

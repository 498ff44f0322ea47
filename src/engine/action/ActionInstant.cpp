/*
 * Carries out actions that take no time. Both step() and advanceTo() ignore the time given, mark
 * the action done and call update(1), where the subclass does its work. Subclasses that change the
 * target check it first, because stop() clears it. Show and Hide reverse into each other; the rest
 * reverse into an action of their own kind.
 */
#include "engine/action/ActionInstant.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <new>

namespace vq {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared at each start, so the same instance can run again inside a repeat.
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update(), which may run a callback, so isDone() already holds while that code
    // runs.
    _done = true;
    update(1);
}

// The flag is not looked at, so each call does the work again; the composite actions call this
// once per start.
void ActionInstant::advanceTo(double) {
    _done = true;
    update(1);
}

// --- CallFunc ---

CallFunc* CallFunc::create(std::function<void()> function) {
    return initAutoreleased(new (std::nothrow) CallFunc(), std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    _function = std::move(function);
    return true;
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw, so it is passed over.
    if (_function) {
        _function();
    }
}

CallFunc* CallFunc::clone() const {
    // The function object is copied with its captures: captured values are duplicated, but
    // captured pointers still lead to the same objects.
    CallFunc* copy = create(_function);
    // Unlike the other clones here, this one carries the tag along.
    copy->setTag(_tag);
    return copy;
}

CallFunc* CallFunc::reverse() const { return clone(); }

// --- RemoveSelf ---

RemoveSelf* RemoveSelf::create() { return initAutoreleased(new (std::nothrow) RemoveSelf()); }

void RemoveSelf::update(float) {
    if (_target) {
        _target->removeFromParentAndCleanup(true);
    }
}

RemoveSelf* RemoveSelf::clone() const { return create(); }
RemoveSelf* RemoveSelf::reverse() const { return create(); }

// --- Show, Hide, ToggleVisibility ---

Show* Show::create() { return initAutoreleased(new (std::nothrow) Show()); }

void Show::update(float) {
    if (_target) {
        _target->setVisible(true);
    }
}

Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return initAutoreleased(new (std::nothrow) Hide()); }

void Hide::update(float) {
    if (_target) {
        _target->setVisible(false);
    }
}

Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return initAutoreleased(new (std::nothrow) ToggleVisibility()); }

void ToggleVisibility::update(float) {
    if (_target) {
        _target->setVisible(!_target->isVisible());
    }
}

ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling is its own opposite: a second run restores the visibility.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

// --- Place, SetAnchorPoint ---

Place* Place::create(const Vec2& position) { return initAutoreleased(new (std::nothrow) Place(), position); }

bool Place::init(const Vec2& position) {
    _position = position;
    return true;
}

void Place::update(float) {
    if (_target) {
        _target->setPosition(_position);
    }
}

Place* Place::clone() const { return create(_position); }
// The earlier position is not recorded, so the reverse sets the same one again.
Place* Place::reverse() const { return clone(); }

SetAnchorPoint* SetAnchorPoint::create(const Vec2& anchor) {
    return initAutoreleased(new (std::nothrow) SetAnchorPoint(), anchor);
}

bool SetAnchorPoint::init(const Vec2& anchor) {
    _anchor = anchor;
    return true;
}

void SetAnchorPoint::update(float) {
    if (_target) {
        _target->setAnchorPoint(_anchor);
    }
}

SetAnchorPoint* SetAnchorPoint::clone() const { return create(_anchor); }
// As with Place, the reverse sets the same value and does not restore the old one.
SetAnchorPoint* SetAnchorPoint::reverse() const { return clone(); }

} // namespace vq

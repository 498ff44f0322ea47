/*
 * Bends the time of an inner interval action. The wrapper keeps the linear clock, and advanceTo()
 * passes the elapsed share through ease() before it drives the inner action in seconds. Start and
 * stop are handed on, so both work on the same target. Reversing turns the inner action round and
 * swaps EaseIn with EaseOut, while EaseInOut keeps its own curve.
 */
#include "engine/action/ActionEase.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vq {

namespace {

// Zero, negative, infinite and NaN rates all become 1, which makes the curves linear and keeps
// EaseOut from dividing by zero.
float positiveRate(float rate, const char* owner) {
    if (rate > 0 && std::isfinite(rate)) {
        return rate;
    }
    log("%s: rate %g is not positive; 1 is used", owner, static_cast<double>(rate));
    return 1;
}

// Null when the inner action has no reverse or when its reverse is not an interval action; the
// callers then return null as well.
ActionInterval* reversedInner(const ActionInterval* inner) {
    FiniteTimeAction* back = inner->reverse();
    return back ? dynamic_cast<ActionInterval*>(back) : nullptr;
}

} // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("ActionEase: the action is null");
        return false;
    }
    _inner = action;
    // The duration is taken over once, here, so a later change to the inner action's duration does
    // not reach the wrapper.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { _inner->update(ease(t)); }

void ActionEase::advanceTo(double seconds) {
    const double length = std::max(0.0, static_cast<double>(_duration));
    if (length <= 0) {
        _inner->advanceTo(0);
        return;
    }
    const float t = static_cast<float>(std::clamp(seconds / length, 0.0, 1.0));
    // At the end the full length is passed as it is, so rounding in the curve cannot leave the
    // inner action short. With rate 2 and a length of 4 seconds, EaseIn at 2 seconds has t = 0.5,
    // eased to 0.25, and puts the inner action at 1 second.
    _inner->advanceTo(t >= 1 ? length : ease(t) * length);
}

// --- EaseIn ---

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return initAutoreleased(new (std::nothrow) EaseIn(), action, rate);
}

bool EaseIn::init(ActionInterval* action, float rate) {
    _rate = positiveRate(rate, "EaseIn");
    return initWithAction(action);
}

float EaseIn::ease(float t) const { return std::pow(t, _rate); }
EaseIn* EaseIn::clone() const { return create(_inner->clone(), _rate); }

ActionEase* EaseIn::reverse() const {
    ActionInterval* back = reversedInner(_inner.get());
    return back ? EaseOut::create(back, _rate) : nullptr;
}

// --- EaseOut ---

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return initAutoreleased(new (std::nothrow) EaseOut(), action, rate);
}

bool EaseOut::init(ActionInterval* action, float rate) {
    _rate = positiveRate(rate, "EaseOut");
    return initWithAction(action);
}

float EaseOut::ease(float t) const { return std::pow(t, 1 / _rate); }
EaseOut* EaseOut::clone() const { return create(_inner->clone(), _rate); }

ActionEase* EaseOut::reverse() const {
    ActionInterval* back = reversedInner(_inner.get());
    return back ? EaseIn::create(back, _rate) : nullptr;
}

// --- EaseInOut ---

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return initAutoreleased(new (std::nothrow) EaseInOut(), action, rate);
}

bool EaseInOut::init(ActionInterval* action, float rate) {
    _rate = positiveRate(rate, "EaseInOut");
    return initWithAction(action);
}

float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) {
        return 0.5f * std::pow(t, _rate);
    }
    // The second half mirrors the first: with rate 2, t = 0.75 is doubled to 1.5 and gives 1 - 0.5
    // * 0.25 = 0.875. Both halves meet at 0.5.
    return 1.0f - 0.5f * std::pow(2 - t, _rate);
}

EaseInOut* EaseInOut::clone() const { return create(_inner->clone(), _rate); }

EaseInOut* EaseInOut::reverse() const {
    ActionInterval* back = reversedInner(_inner.get());
    return back ? create(back, _rate) : nullptr;
}

} // namespace vq

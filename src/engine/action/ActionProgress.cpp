/*
 * Moves a progress timer's percentage over time, either from what it shows at the start or from a
 * fixed value. init() brings the percentages into 0..100, startWithTarget() looks up the timer,
 * and update() sets the value for t until stop() lets go of the timer. With another kind of node
 * the timer pointer is null, so update() does nothing while the duration still runs.
 */
#include "engine/action/ActionProgress.h"

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vq {

namespace {

float checkedPercentage(float percentage, const char* owner) {
    // NaN needs its own test, as it would slip through the range check below: both comparisons are
    // false for it.
    if (std::isnan(percentage)) {
        log("%s: the percentage is not a number; 0 is used", owner);
        return 0;
    }
    if (percentage < 0 || percentage > 100) {
        const float clamped = std::clamp(percentage, 0.0f, 100.0f);
        log("%s: the percentage %g is taken as %g", owner, static_cast<double>(percentage),
            static_cast<double>(clamped));
        return clamped;
    }
    return percentage;
}

// The reported flag belongs to the action, so restarting it on a wrong node does not log again.
ProgressTimer* timerOf(Node* target, bool& reported, const char* owner) {
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (!timer && !reported) {
        reported = true;
        log("%s: the target is not a progress timer; nothing is changed", owner);
    }
    return timer;
}

// At t of 1 or more the end value is returned as it is, free of rounding; a t below 0 counts as 0.
// From 20 to 80, t = 0.5 gives 20 + 60 * 0.5 = 50.
float between(float from, float to, float t) { return t >= 1 ? to : from + (to - from) * std::max(0.0f, t); }

} // namespace

// --- ProgressTo ---

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return initAutoreleased(new (std::nothrow) ProgressTo(), duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    _to = checkedPercentage(percentage, "ProgressTo");
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _timer = timerOf(target, _reportedTarget, "ProgressTo");
    // Read anew at each start, so a second run on a gauge already at _to changes nothing.
    _from = _timer ? _timer->getPercentage() : 0;
}

void ProgressTo::stop() {
    // The pointer is not retained, so it is dropped when the run ends.
    _timer = nullptr;
    ActionInterval::stop();
}

void ProgressTo::update(float t) {
    if (_timer) {
        _timer->setPercentage(between(_from, _to, t));
    }
}

ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }

ProgressTo* ProgressTo::reverse() const {
    log("ProgressTo cannot be reversed");
    return nullptr;
}

// --- ProgressFromTo ---

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return initAutoreleased(new (std::nothrow) ProgressFromTo(), duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    _from = checkedPercentage(fromPercentage, "ProgressFromTo");
    _to = checkedPercentage(toPercentage, "ProgressFromTo");
    return initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _timer = timerOf(target, _reportedTarget, "ProgressFromTo");
    // The gauge jumps to the start value at once rather than on the first step.
    if (_timer) {
        _timer->setPercentage(_from);
    }
}

void ProgressFromTo::stop() {
    _timer = nullptr;
    ActionInterval::stop();
}

void ProgressFromTo::update(float t) {
    if (_timer) {
        _timer->setPercentage(between(_from, _to, t));
    }
}

// The stored values are already within range, so neither copy logs a clamped percentage.
ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

} // namespace vq

/*
 * Drives actions that last for a time. step() adds up frame times and hands the total to
 * advanceTo(); simple actions turn it into a fraction for update(), while composites pass seconds
 * on to their parts. Start values are read from the node in startWithTarget(), so that call has to
 * come before any update. A callback in a part may stop the whole action, which clears _target, so
 * composites test it again after finishing a part.
 */
#include "engine/action/ActionInterval.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace vq {

namespace {

// A frame never replays more repetitions than this; the rest are skipped.
constexpr unsigned MAX_REPEATS_PER_STEP = 10000;

// A negative or NaN duration counts as zero, so the start times in a sequence never run backwards.
double lengthOf(const FiniteTimeAction* action) { return std::max(0.0, static_cast<double>(action->getDuration())); }

// Dropping nulls here lets the composites use their parts without checks. The order of the rest is
// kept, which a sequence depends on.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions, const char* owner) {
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (action) {
            kept.push_back(action);
        } else {
            log("%s: a null action is left out", owner);
        }
    }
    return kept;
}

std::vector<FiniteTimeAction*> rawPointers(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> raw;
    raw.reserve(actions.size());
    for (const auto& action : actions) {
        raw.push_back(action.get());
    }
    return raw;
}

// Logs and gives a null of the wanted type, so a reverse() can report and return in one
// expression.
template <typename T>
T* notReversible(const char* name) {
    log("%s cannot be reversed", name);
    return nullptr;
}

} // namespace

// --- ActionInterval ---

bool ActionInterval::initWithDuration(float duration) {
    _duration = duration;
    _elapsed = 0;
    _stepped = false;
    return true;
}

// At least one step is required, so an action of zero length still reaches its end state before it
// counts as done. The tolerance absorbs rounding in the sum of frame times.
bool ActionInterval::isDone() const { return _stepped && _elapsed + TIME_EPSILON >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _stepped = false;
}

void ActionInterval::step(float dt) {
    _stepped = true;
    // A negative frame time counts as zero, so the clock never runs back.
    _elapsed += std::max(0.0f, dt);
    // Close to or past the end, the exact duration is passed, so the last update gets t = 1. With
    // a duration of 2 and frames of 0.75, the totals are 0.75, 1.5 and 2.25, and the third is
    // handed on as 2.
    advanceTo(_elapsed + TIME_EPSILON >= _duration ? std::max(0.0, static_cast<double>(_duration)) : _elapsed);
}

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) { return initAutoreleased(new (std::nothrow) DelayTime(), duration); }
void DelayTime::update(float) {}
DelayTime* DelayTime::clone() const { return create(_duration); }
DelayTime* DelayTime::reverse() const { return clone(); }

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return initAutoreleased(new (std::nothrow) Sequence(), actions);
}

Sequence* Sequence::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) { return create(rawPointers(actions)); }

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    _actions.clear();
    _starts.clear();
    double start = 0;
    for (FiniteTimeAction* action : withoutNulls(actions, "Sequence")) {
        _actions.emplace_back(action);
        // A part starts where the lengths before it end: parts of 1, 0 and 2 seconds start at 0, 1
        // and 1, and the sequence lasts 3.
        _starts.push_back(start);
        start += lengthOf(action);
    }
    return initWithDuration(static_cast<float>(start));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only the position is reset. The parts are started one by one in advanceTo(), because a part
    // such as MoveTo has to read the node as the earlier parts left it.
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    if (_current < _actions.size() && _currentStarted) {
        // Just the current part can be running. The flag is cleared before the call, so a nested
        // stop() does not stop that part a second time.
        _currentStarted = false;
        _actions[_current]->stop();
    }
    ActionInterval::stop();
}

// Turns the fraction back into seconds, so being driven by update() takes the same path as being
// stepped.
void Sequence::update(float t) { advanceTo(static_cast<double>(t) * lengthOf(this)); }

void Sequence::advanceTo(double seconds) {
    // One call may finish several parts, so a long frame loses no time. With parts of 1 and 2
    // seconds, a call with 1.5 finishes the first, starts the second and brings it to 0.5 seconds.
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current].get();
        if (!_currentStarted) {
            _currentStarted = true;
            action->startWithTarget(_target);
        }
        const double start = _starts[_current];
        const double length = lengthOf(action);
        if (seconds + TIME_EPSILON < start + length) {
            action->advanceTo(seconds - start);
            return;
        }
        action->advanceTo(length);
        // A callback of that action may have stopped this sequence.
        if (!_target) {
            return;
        }
        _currentStarted = false;
        action->stop();
        ++_current;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : _actions) {
        // Parts hold their own progress and target, so the copy needs its own instances.
        copies.push_back(action->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // Walked from the back, so that the last change is undone first.
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        if (!action) {
            // A single part without a reverse fails the whole, since leaving it out would not undo
            // the sequence.
            return notReversible<Sequence>("Sequence");
        }
        reversed.push_back(action);
    }
    return create(reversed);
}

// --- Spawn ---

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return initAutoreleased(new (std::nothrow) Spawn(), actions);
}

Spawn* Spawn::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) { return create(rawPointers(actions)); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    _actions.clear();
    double longest = 0;
    for (FiniteTimeAction* action : withoutNulls(actions, "Spawn")) {
        _actions.emplace_back(action);
        // The parts run side by side, so the longest sets the duration: 1, 3 and 2 seconds give 3.
        longest = std::max(longest, lengthOf(action));
    }
    // One flag for each part, at the same index; true means that the part needs no more driving or
    // stopping.
    _finished.assign(_actions.size(), false);
    return initWithDuration(static_cast<float>(longest));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (auto& action : _actions) {
        // If starting an earlier part led to a stop of this spawn, the rest must not be started on
        // a null node.
        if (!_target) {
            return;
        }
        action->startWithTarget(_target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        // Parts that ended earlier were stopped at that time. The flag is set before the call, so
        // a nested stop() passes over this part.
        if (!_finished[i]) {
            _finished[i] = true;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) { advanceTo(static_cast<double>(t) * lengthOf(this)); }

void Spawn::advanceTo(double seconds) {
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = _actions[i].get();
        const double length = lengthOf(action);
        // All parts share one clock. A shorter part is brought to its own end, stopped and then
        // left alone while the longer ones go on.
        if (seconds + TIME_EPSILON < length) {
            action->advanceTo(seconds);
            continue;
        }
        action->advanceTo(length);
        if (!_target) {
            return;
        }
        _finished[i] = true;
        action->stop();
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : _actions) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : _actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) {
            return notReversible<Spawn>("Spawn");
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return initAutoreleased(new (std::nothrow) Repeat(), action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: the action is null");
        return false;
    }
    _inner = action;
    _times = times;
    return initWithDuration(static_cast<float>(lengthOf(action) * times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _count = 0;
    // With zero repetitions the inner action is never started, and as _count then equals _times,
    // advanceTo() and stop() leave it alone too.
    if (_times > 0) {
        _inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    // A count below _times means that a repetition is under way. It is filled up before the inner
    // stop(), so a nested stop() does not reach the inner action again.
    if (_count < _times) {
        _count = _times;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) { advanceTo(static_cast<double>(t) * lengthOf(this)); }

void Repeat::advanceTo(double seconds) {
    if (_count >= _times || !_target) {
        return;
    }
    const double length = lengthOf(_inner.get());
    FiniteTimeAction* inner = _inner.get();
    if (length <= TIME_EPSILON) {
        // Zero-length repetitions all happen now; a huge count is cut short
        // so that the frame ends (nothing time-based could tell them apart).
        const unsigned limit = std::min(_times, INSTANT_REPEAT_LIMIT);
        while (_count < limit) {
            inner->advanceTo(length);
            if (!_target) {
                return;
            }
            inner->stop();
            ++_count;
            // No start follows the last repetition, because nothing would stop it later.
            if (_count < limit) {
                inner->startWithTarget(_target);
            }
        }
        // Also covers repetitions beyond the limit, so the repeat counts as finished.
        _count = _times;
        return;
    }
    // The number of repetitions that should be over by now. With an inner length of 0.5 and 4
    // repetitions, 1.3 seconds give floor(2.6) = 2, and the third repetition is then brought to
    // 0.3 seconds; 5 seconds would give 10, cut to 4.
    const double reached = std::min(std::floor((seconds + TIME_EPSILON) / length), static_cast<double>(_times));
    unsigned replayed = 0;
    while (_count < reached) {
        inner->advanceTo(length);
        if (!_target) {
            return;
        }
        inner->stop();
        ++_count;
        if (_count >= _times) {
            return;
        }
        if (++replayed >= MAX_REPEATS_PER_STEP) {
            // At the cap the count jumps to where the clock stands, and the skipped rounds have no
            // effect on the node. If none remain, the inner action is already stopped and must not
            // be started again.
            _count = static_cast<unsigned>(reached);
            if (_count >= _times) {
                return;
            }
        }
        // Started afresh for each round, so a relative action such as MoveBy goes on from where
        // the last round ended.
        inner->startWithTarget(_target);
        if (!_target) {
            return;
        }
    }
    // The tolerance above can make this slightly negative; the simple actions clamp it to 0.
    inner->advanceTo(seconds - _count * length);
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back, _times) : notReversible<Repeat>("Repeat");
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return initAutoreleased(new (std::nothrow) RepeatForever(), action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: the action is null");
        return false;
    }
    _inner = action;
    // No number of seconds reaches an infinite end, so a sequence stays on this part and never
    // runs the ones after it.
    return initWithDuration(std::numeric_limits<float>::infinity());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerElapsed = 0;
    // _driven is the latest total time handed to advanceTo(), while _innerElapsed is the time
    // within the current round.
    _driven = 0;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) { run(std::max(0.0f, dt)); }

// A fraction of an endless duration has no meaning, so only step() and advanceTo() move this
// action.
void RepeatForever::update(float) {}

void RepeatForever::advanceTo(double seconds) {
    // A parent passes total seconds, but run() wants the growth since the last call: after 1.0, a
    // call with 1.25 runs 0.25. A repeated or earlier time does nothing.
    if (seconds > _driven) {
        const double dt = seconds - _driven;
        _driven = seconds;
        run(dt);
    }
}

void RepeatForever::run(double dt) {
    if (!_target) {
        return;
    }
    FiniteTimeAction* inner = _inner.get();
    const double length = lengthOf(inner);
    if (length <= TIME_EPSILON) {
        // Without length it can only go round once a frame.
        inner->advanceTo(length);
        if (!_target) {
            return;
        }
        inner->stop();
        inner->startWithTarget(_target);
        return;
    }
    _innerElapsed += dt;
    unsigned replayed = 0;
    // Finishes each round that fits into the gathered time: with a length of 0.5, a first frame of
    // 1.2 seconds ends two rounds and leaves 0.2 for the third.
    while (_innerElapsed + TIME_EPSILON >= length) {
        inner->advanceTo(length);
        if (!_target) {
            return;
        }
        inner->stop();
        // The excess carries over, so the rounds do not drift against the clock. A round ended
        // within the tolerance would leave a value just below zero, which is cut to 0.
        _innerElapsed = std::max(0.0, _innerElapsed - length);
        if (++replayed >= MAX_REPEATS_PER_STEP) {
            // Drops the remaining whole rounds and keeps the place within one, so that a huge
            // frame time cannot hold up the loop: 7.3 with a length of 0.5 becomes 0.3.
            _innerElapsed = std::fmod(_innerElapsed, length);
        }
        inner->startWithTarget(_target);
        if (!_target) {
            return;
        }
    }
    inner->advanceTo(_innerElapsed);
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back) : notReversible<RepeatForever>("RepeatForever");
}

// --- MoveBy, MoveTo ---

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return initAutoreleased(new (std::nothrow) MoveBy(), duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // _previousPosition is where this action last left the node, which lets update() notice moves
    // made by others.
    _startPosition = _previousPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) {
        return;
    }
    // Whatever else moved the node meanwhile is kept: moves add up.
    const Vec2 current = _target->getPosition();
    // The difference is someone else's move and shifts the start. From x = 0 with a delta of 10, t
    // = 0.5 sets 5; if other code then moves the node to 8, the start becomes 3 and t = 0.75 gives
    // 10.5.
    _startPosition += current - _previousPosition;
    const Vec2 position = _startPosition + _delta * t;
    _target->setPosition(position);
    _previousPosition = position;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return initAutoreleased(new (std::nothrow) MoveTo(), duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    _endPosition = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out at each start, when the node's position is known. A node already at the end
    // position gets a zero delta and stays put.
    _delta = _endPosition - _startPosition;
}

MoveTo* MoveTo::clone() const { return create(_duration, _endPosition); }
MoveTo* MoveTo::reverse() const { return notReversible<MoveTo>("MoveTo"); }

// --- ScaleTo, ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return initAutoreleased(new (std::nothrow) ScaleTo(), duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _toX = scaleX;
    _toY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // ScaleBy replaces these end values after calling this method, so one update() serves both.
    _finalX = _toX;
    _finalY = _toY;
}

void ScaleTo::update(float t) {
    if (!_target) {
        return;
    }
    // The end values are set directly, as interpolation could miss them by rounding.
    if (t >= 1) {
        _target->setScale(_finalX, _finalY);
    } else {
        _target->setScale(_startX + (_finalX - _startX) * t, _startY + (_finalY - _startY) * t);
    }
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _toX, _toY); }
ScaleTo* ScaleTo::reverse() const { return notReversible<ScaleTo>("ScaleTo"); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return initAutoreleased(new (std::nothrow) ScaleBy(), duration, scaleX, scaleY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factors become end scales: a node at scale 2 with factor 1.5 ends at 3, and a repeat
    // goes on from there to 4.5.
    _finalX = _startX * _toX;
    _finalY = _startY * _toY;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _toX, _toY); }

ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no inverse; otherwise a factor of 4 is undone by 0.25.
    if (_toX == 0 || _toY == 0) {
        return notReversible<ScaleBy>("ScaleBy to zero");
    }
    return create(_duration, 1 / _toX, 1 / _toY);
}

// --- RotateTo, RotateBy ---

RotateTo* RotateTo::create(float duration, float degrees) {
    return initAutoreleased(new (std::nothrow) RotateTo(), duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    _destination = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = std::fmod(target->getRotation(), 360.0f);
    // Picks the shorter way round. From 350 to 10 the difference is -340, which becomes 20, so the
    // node turns on to 370, the same direction as 10. A difference of exactly 180 either way keeps
    // its sign.
    _delta = std::fmod(_destination - _start, 360.0f);
    if (_delta > 180) {
        _delta -= 360;
    } else if (_delta < -180) {
        _delta += 360;
    }
}

void RotateTo::update(float t) {
    if (_target) {
        _target->setRotation(_start + _delta * std::min(t, 1.0f));
    }
}

RotateTo* RotateTo::clone() const { return create(_duration, _destination); }
RotateTo* RotateTo::reverse() const { return notReversible<RotateTo>("RotateTo"); }

RotateBy* RotateBy::create(float duration, float degrees) {
    return initAutoreleased(new (std::nothrow) RotateBy(), duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    _angle = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken without reduction to one turn, and the angle is used whole: 720 degrees make two full
    // turns.
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) {
        _target->setRotation(_start + _angle * std::min(t, 1.0f));
    }
}

RotateBy* RotateBy::clone() const { return create(_duration, _angle); }
RotateBy* RotateBy::reverse() const { return create(_duration, -_angle); }

// --- JumpBy ---

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return initAutoreleased(new (std::nothrow) JumpBy(), duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    _delta = delta;
    _height = height;
    // A negative count becomes 0, which keeps the phase at 0 and gives a plain move without lift.
    _jumps = std::max(0, jumps);
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = _previousPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) {
        return;
    }
    t = std::min(t, 1.0f);
    // Each jump is a parabola over its share of the time, landing at height 0.
    const float phase = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    // The product 4 * phase * (1 - phase) peaks at 1 in mid-jump. With 2 jumps and a height of 40,
    // t = 0.125 has phase 0.25 and a lift of 30, and t = 0.25 reaches the full 40.
    const float lift = t >= 1 ? 0.0f : _height * 4 * phase * (1 - phase);
    const Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    const Vec2 position = _startPosition + Vec2(_delta.x * t, _delta.y * t + lift);
    _target->setPosition(position);
    // Includes the lift; otherwise the next call would take the lift for someone else's move and
    // add it to the start.
    _previousPosition = position;
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
// Only the way is turned round. The height keeps its sign, so the reverse jumps to the same side.
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

// --- FadeTo, FadeIn, FadeOut ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return initAutoreleased(new (std::nothrow) FadeTo(), duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    _toOpacity = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) {
        return;
    }
    if (t >= 1) {
        _target->setOpacity(_toOpacity);
        return;
    }
    // Computed in float and rounded before the cast: from 255 to 0, t = 0.25 gives 191.25, stored
    // as 191.
    const float value = _fromOpacity + (static_cast<float>(_toOpacity) - _fromOpacity) * t;
    _target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }
FadeTo* FadeTo::reverse() const { return notReversible<FadeTo>("FadeTo"); }

FadeIn* FadeIn::create(float duration) { return initAutoreleased(new (std::nothrow) FadeIn(), duration, 255); }
FadeIn* FadeIn::clone() const { return create(_duration); }
// Heads for opacity 0, whatever the node had before the fade.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) { return initAutoreleased(new (std::nothrow) FadeOut(), duration, 0); }
FadeOut* FadeOut::clone() const { return create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// --- TintTo ---

TintTo* TintTo::create(float duration, const Color3B& color) {
    return initAutoreleased(new (std::nothrow) TintTo(), duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color) {
    _to = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) {
        return;
    }
    if (t >= 1) {
        _target->setColor(_to);
        return;
    }
    // Mixes one channel, rounding to the nearest value: from 100 to 200, t = 0.25 gives 125. The
    // clamp keeps the cast within a byte.
    auto mix = [t](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(std::clamp(std::lround(from + (static_cast<float>(to) - from) * t), 0L, 255L));
    };
    _target->setColor({mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)});
}

TintTo* TintTo::clone() const { return create(_duration, _to); }
// The colour to return to is known only once a node has been read, so no reverse can be built from
// the end colour alone.
TintTo* TintTo::reverse() const { return notReversible<TintTo>("TintTo"); }

} // namespace vq

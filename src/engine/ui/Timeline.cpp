/*
 * Moves a position along a layout's key frames and writes the sampled values into the nodes it is
 * bound to. startWithTarget() finds a node for each track, a goto or play() sets the range and
 * position, and step() advances the position, applies it and then reports events and the end.
 * Callbacks may stop, restart or release the timeline, so step() holds a reference to itself and
 * compares _generation between rounds. A goto also works before there is a target: the frame is
 * kept and applied once one arrives.
 */
#include "engine/ui/Timeline.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SeekNode.h"

#include <algorithm>
#include <cmath>

namespace vq::ui {

namespace {

constexpr double kFramesPerSecond = 60;
// Frame times are summed from float steps; this keeps 30 steps of 1/60 s on frame 30.
constexpr double kFrameEpsilon = 1e-3;

// Rounds, then clamps: 254.6 gives 255 and -3 gives 0, where the bare cast would wrap round to
// 253.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

} // namespace

Timeline* Timeline::create(LayoutDataPtr data) { return initAutoreleased(new Timeline(), std::move(data)); }

bool Timeline::init(LayoutDataPtr data) {
    if (!data) {
        return false;
    }
    _data = std::move(data);
    _speed = _data->timeline.speed > 0 ? _data->timeline.speed : 1;
    // Lets resume() play the whole file when no range has been chosen.
    _end = _data->timeline.duration;
    return true;
}

Timeline* Timeline::clone() const {
    // The copy shares the layout data but starts idle at frame 0, with no target; range and
    // position are not carried over.
    Timeline* copy = create(_data);
    if (copy) {
        copy->_speed = _speed;
        copy->_lastFrameCallback = _lastFrameCallback;
        copy->_frameEventCallback = _frameEventCallback;
    }
    return copy;
}

Timeline* Timeline::reverse() const {
    vq::log("Timeline: a layout timeline has no reverse");
    return nullptr;
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind(target);
    // A timeline idle at frame 0 leaves the nodes as they are; otherwise the frame chosen earlier
    // is shown now.
    if (_playing || _frame > 0) {
        apply(_frame);
    }
}

void Timeline::stop() {
    _playing = false;
    _trackTargets.clear();
    _boundRoot = nullptr;
    Action::stop();
}

void Timeline::bind(Node* root) {
    _trackTargets.clear();
    _boundRoot = root;
    if (!root) {
        return;
    }
    for (const auto& track : _data->timeline.tracks) {
        Node* node = track.node.empty() ? root : findNodeByPath(root, track.node);
        if (!node) {
            vq::log("Timeline: no node \"%s\" for a %s track", track.node.c_str(),
                    root->getName().empty() ? "layout" : root->getName().c_str());
        }
        // A missing node still takes a slot, because apply() pairs tracks with targets by index.
        _trackTargets.emplace_back(node);
    }
    // -1 matches no key, so the next apply() sets the pictures afresh.
    _appliedImageKeys.assign(_trackTargets.size(), -1);
}

void Timeline::gotoFrameAndPlay(int start, bool loop) { gotoFrameAndPlay(start, getDuration(), loop); }

void Timeline::gotoFrameAndPlay(int start, int end, bool loop) {
    const int duration = getDuration();
    // The end is clamped first because the start is clamped against it. With a duration of 60, a
    // request for 80 to 100 becomes 60 to 60.
    _end = std::clamp(end, 0, duration);
    _start = std::clamp(start, 0, _end);
    _frame = _start;
    _loop = loop;
    _playing = true;
    ++_generation;
    // fireEvents() leaves out its lower bound, so one less than the start lets events on the start
    // frame fire.
    _lastEventFrame = _start - 1;
    fireEvents(_lastEventFrame, _start);
    apply(_frame);
}

// Shows the frame without firing its events, and leaves the range as it was.
void Timeline::gotoFrameAndPause(int frame) {
    _frame = std::clamp(frame, 0, getDuration());
    _playing = false;
    ++_generation;
    apply(_frame);
}

bool Timeline::isAnimationInfoExists(const std::string& animationName) const {
    for (const auto& a : _data->timeline.animations) {
        if (a.name == animationName) return true;
    }
    return false;
}

bool Timeline::play(const std::string& animationName, bool loop) {
    for (const auto& a : _data->timeline.animations) {
        if (a.name == animationName) {
            gotoFrameAndPlay(a.start, a.end, loop);
            return true;
        }
    }
    vq::log("Timeline: no animation named \"%s\"", animationName.c_str());
    return false;
}

void Timeline::resume() {
    // A single play that has stopped on its end frame stays there, while a looping one may go on.
    if (getCurrentFrame() < _end || _loop) {
        _playing = true;
    }
}

// A sum of 29.9995 still counts as frame 30.
int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(_frame + kFrameEpsilon)); }

void Timeline::fireEvents(int fromExclusive, int toInclusive) {
    if (!_frameEventCallback) {
        // Moves on even without a callback, so that one set later is not sent events already
        // passed.
        _lastEventFrame = toInclusive;
        return;
    }
    for (const auto& event : _data->timeline.events) {
        if (event.frame > fromExclusive && event.frame <= toInclusive) {
            auto callback = _frameEventCallback;
            callback(event.name, event.frame);
        }
    }
    _lastEventFrame = toInclusive;
}

void Timeline::reachedEnd() {
    if (_lastFrameCallback) {
        // A copy: the callback may remove the node (and so this timeline).
        auto callback = _lastFrameCallback;
        callback();
    }
}

void Timeline::step(float dt) {
    // Written as a negated test so that NaN is turned away too.
    if (!_playing || !(dt > 0)) {
        return;
    }
    RefPtr<Timeline> keep(this);
    // At speed 2, a step of 1/60 s moves 2 frames.
    _frame += static_cast<double>(dt) * kFramesPerSecond * _speed;
    const double length = _end - _start;
    if (_frame + kFrameEpsilon < _end) {
        apply(_frame);
        fireEvents(_lastEventFrame, getCurrentFrame());
        return;
    }
    // A range of no length ends at once even when looping, since the code below divides by the
    // length.
    if (!_loop || length <= 0) {
        _frame = _end;
        // Cleared before the callbacks run, so that one which starts playback again leaves it
        // playing.
        _playing = false;
        apply(_frame);
        fireEvents(_lastEventFrame, _end);
        reachedEnd();
        return;
    }
    // Looping: pass the end (once per round, however long the step), then go on from the start.
    const double over = _frame - _end;
    // With a range of 0 to 60, frame 130 is 70 over: the end was passed 2 times and playback goes
    // on at frame 10. On arrival at 59.9995, over is slightly negative, and without the epsilon
    // floor() would make the count 0 and skip the end.
    const int rounds = 1 + static_cast<int>(std::floor(over / length + kFrameEpsilon / length));
    const uint64_t generation = _generation;
    for (int i = 0; i < rounds && _playing; ++i) {
        apply(_end);
        fireEvents(_lastEventFrame, _end);
        // The next round has to fire its events from the start frame again.
        _lastEventFrame = _start - 1;
        reachedEnd();
        if (!_playing || generation != _generation) {
            return; // the callback stopped or replaced the playback
        }
        if (i == 0 && rounds > 4) {
            break; // a long stall: do not fire a burst of callbacks
        }
    }
    _frame = _start + std::fmod(over, length);
    // So small a remainder is rounding noise, so the round begins exactly on its start frame.
    if (_frame < _start + kFrameEpsilon && _frame > _start) {
        _frame = _start;
    }
    apply(_frame);
    fireEvents(_lastEventFrame, getCurrentFrame());
}

void Timeline::apply(double frame) {
    if (!_boundRoot) {
        return;
    }
    const auto& tracks = _data->timeline.tracks;
    for (size_t i = 0; i < tracks.size() && i < _trackTargets.size(); ++i) {
        Node* node = _trackTargets[i].get();
        if (!node) {
            continue;
        }
        const TimelineTrack& track = tracks[i];
        float v[3];
        // Uses the same epsilon as getCurrentFrame(), so the values shown belong to the frame it
        // reports.
        const int key = sampleTrack(track, static_cast<float>(frame + kFrameEpsilon), v);
        if (key < 0) {
            continue;
        }
        switch (track.property) {
        case TrackProperty::POSITION: node->setPosition(Vec2(v[0], v[1])); break;
        case TrackProperty::SCALE: node->setScale(v[0], v[1]); break;
        case TrackProperty::ROTATION: node->setRotation(v[0]); break;
        case TrackProperty::OPACITY: node->setOpacity(toByte(v[0])); break;
        case TrackProperty::COLOR: node->setColor(Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2]))); break;
        case TrackProperty::VISIBLE: node->setVisible(v[0] > 0.5f); break;
        case TrackProperty::IMAGE: {
            // Pictures change only when another key takes over.
            if (i < _appliedImageKeys.size() && _appliedImageKeys[i] == key) {
                break;
            }
            if (i < _appliedImageKeys.size()) {
                _appliedImageKeys[i] = key;
            }
            const std::string& image = track.keys[static_cast<size_t>(key)].image;
            // An image track on a node of another type has no effect.
            if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                sprite->setSpriteFrame(image);
            } else if (auto* view = dynamic_cast<ImageView*>(node)) {
                view->loadTexture(image);
            }
            break;
        }
        }
    }
}

} // namespace vq::ui

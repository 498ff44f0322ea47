#include "engine/action/Animate.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vq {

namespace {

// A fresh animation of the given frames in the given order.
template <typename Iterator>
Animation* animationOf(Iterator first, Iterator last, double delay, unsigned loops, bool restore) {
    std::vector<SpriteFrame*> frames;
    for (; first != last; ++first) {
        frames.push_back(first->get());
    }
    Animation* animation = Animation::create(frames, static_cast<float>(delay), loops);
    if (animation) {
        animation->setRestoreOriginalFrame(restore);
    }
    return animation;
}

} // namespace

Animate* Animate::create(Animation* animation) { return initAutoreleased(new (std::nothrow) Animate(), animation); }

bool Animate::init(Animation* animation) {
    if (!animation) {
        log("Animate: no animation given");
        return false;
    }
    _animation = animation;
    _frames = animation->getFrames();
    _delay = static_cast<double>(animation->getDelayPerUnit());
    _loops = animation->getLoops();
    _restoreOriginalFrame = animation->getRestoreOriginalFrame();
    // Rounded down to a float: repeats go round by this length, and one a
    // hair longer than the frames would start each pass a little later, until
    // after many passes a frame change slipped by a step.
    const double exact = _delay * static_cast<double>(_frames.size()) * _loops;
    float duration = static_cast<float>(exact);
    if (static_cast<double>(duration) > exact) {
        duration = std::nextafter(duration, 0.0f);
    }
    return initWithDuration(duration);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    _shown = NONE;
    if (!_sprite) {
        if (!_reportedTarget) {
            _reportedTarget = true;
            log("Animate: the target is not a sprite; nothing is animated");
        }
        return;
    }
    if (_restoreOriginalFrame) {
        _originalFrame = _sprite->getSpriteFrame();
        _originalTexture = _sprite->getTexture();
        _originalRect = _sprite->getTextureRect();
        _originalSize = _sprite->getContentSize();
    }
    showAt(0);
}

void Animate::stop() {
    // A sprite that is being destroyed (its count is down to 0) stops its
    // actions from the node's destructor; its sprite part is gone by then.
    if (_sprite && _restoreOriginalFrame && _shown != NONE && _sprite->getReferenceCount() > 0) {
        restoreLook();
    }
    _sprite = nullptr;
    _originalFrame = nullptr;
    _originalTexture = nullptr;
    ActionInterval::stop();
}

void Animate::restoreLook() {
    if (_originalFrame) {
        _sprite->setSpriteFrame(_originalFrame.get());
    } else {
        _sprite->setTexture(_originalTexture.get());
        _sprite->setTextureRect(_originalRect, _originalSize);
    }
    _shown = NONE;
}

void Animate::update(float t) {
    showAt(t >= 1 ? std::max(0.0, static_cast<double>(_duration)) : static_cast<double>(t) * _duration);
}

void Animate::advanceTo(double seconds) { showAt(seconds); }

void Animate::showAt(double seconds) {
    if (!_sprite || _frames.empty() || _loops == 0) {
        return;
    }
    const size_t count = _frames.size();
    size_t index = count - 1;
    if (_delay > 0 && seconds + TIME_EPSILON < static_cast<double>(_duration)) {
        // Within the pass; fmod is exact, so however many passes went by the
        // frame boundaries stay at multiples of the delay.
        const double pass = _delay * static_cast<double>(count);
        const double inPass = std::fmod(std::max(0.0, seconds) + TIME_EPSILON, pass);
        index = std::min(count - 1, static_cast<size_t>(inPass / _delay));
    }
    if (index != _shown) {
        _shown = index;
        _sprite->setSpriteFrame(_frames[index].get());
    }
}

int Animate::getCurrentFrameIndex() const { return _shown == NONE ? -1 : static_cast<int>(_shown); }

Animate* Animate::clone() const {
    Animation* copy = animationOf(_frames.begin(), _frames.end(), _delay, _loops, _restoreOriginalFrame);
    return copy ? create(copy) : nullptr;
}

Animate* Animate::reverse() const {
    Animation* copy = animationOf(_frames.rbegin(), _frames.rend(), _delay, _loops, _restoreOriginalFrame);
    return copy ? create(copy) : nullptr;
}

} // namespace vq

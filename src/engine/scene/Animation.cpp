/*
 * Holds the frames, delay and loop count that an animation is played from. The create() overload
 * that takes a list goes through init(), which uses the setters, so values given at creation pass
 * the same null and range checks as later changes.
 */
#include "engine/scene/Animation.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h" // the frames' texture handles need the full type

#include <cmath>
#include <new>

namespace vq {

Animation* Animation::create() { return initAutoreleased(new (std::nothrow) Animation()); }

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    return initAutoreleased(new (std::nothrow) Animation(), frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    setFrames(frames);
    setDelayPerUnit(delayPerUnit);
    _loops = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: a null sprite frame is left out");
        return;
    }
    _frames.emplace_back(frame);
}

void Animation::setFrames(const std::vector<SpriteFrame*>& frames) {
    std::vector<RefPtr<SpriteFrame>> kept; // the new list may share frames with the old one
    kept.reserve(frames.size());
    for (SpriteFrame* frame : frames) {
        if (frame) {
            kept.emplace_back(frame);
        } else {
            log("Animation: a null sprite frame is left out");
        }
    }
    // The old references drop only when kept goes out of scope, after the new ones are held, so a
    // frame in both lists stays alive.
    _frames.swap(kept);
}

void Animation::setDelayPerUnit(float delay) {
    // NaN needs the isfinite test, because NaN < 0 is false.
    if (!std::isfinite(delay) || delay < 0) {
        log("Animation: the frame delay %g is taken as 0", static_cast<double>(delay));
        delay = 0;
    }
    _delayPerUnit = delay;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    if (copy) {
        // Copies references only: both animations share the SpriteFrame objects, but later changes
        // to one list leave the other alone.
        copy->_frames = _frames;
        copy->_delayPerUnit = _delayPerUnit;
        copy->_loops = _loops;
        copy->_restoreOriginalFrame = _restoreOriginalFrame;
    }
    return copy;
}

} // namespace vq

#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

#include <limits>
#include <vector>

namespace vq {

// The pictures of a frame animation: sprite frames (retained) shown one after
// the other, each for the same delay, played `loops` times. vq::Animate plays
// it on a sprite.
//
// Loops: the largest unsigned count (what a -1 becomes when passed in) plays
// for ever in practice; 0 plays nothing. A null frame is left out (logged), so
// a list built from lookups that found nothing simply gets shorter. A delay
// below zero or not finite is taken as 0 (logged): the animation then ends at
// its first step on the last frame.
class Animation : public Ref {
public:
    static constexpr unsigned LOOP_FOREVER = std::numeric_limits<unsigned>::max();

    // No frames, no delay, one loop.
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    // Appends a frame; a null one is logged and left out.
    virtual void addSpriteFrame(SpriteFrame* frame);
    virtual void setFrames(const std::vector<SpriteFrame*>& frames);
    virtual const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return _frames; }
    size_t getFrameCount() const { return _frames.size(); }

    // Seconds each frame stays on screen.
    virtual void setDelayPerUnit(float delay);
    virtual float getDelayPerUnit() const { return _delayPerUnit; }

    virtual void setLoops(unsigned loops) { _loops = loops; }
    virtual unsigned getLoops() const { return _loops; }

    // When set, the sprite gets back the look it had before the animation
    // started once the animation stops (finished or stopped early).
    virtual void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    virtual bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    // Seconds of one pass through the frames (loops not counted).
    double getDuration() const { return static_cast<double>(_delayPerUnit) * static_cast<double>(_frames.size()); }

    // Autoreleased copy sharing the frames.
    Animation* clone() const;

protected:
    Animation() = default;

private:
    std::vector<RefPtr<SpriteFrame>> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace vq

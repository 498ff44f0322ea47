#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"

#include <cstddef>
#include <vector>

namespace vq {

class Sprite;
class SpriteFrame;
class Texture2D;

// Plays an Animation on a sprite: frame i of a pass is on screen from
// i x delay to (i + 1) x delay, the passes follow each other `loops` times,
// and the last frame stays when it is done. The duration is
// frames x delay x loops; the first frame shows as soon as the action starts.
// Timing is taken from the exact time handed in, so fixed frame steps change
// the picture on the step where a frame's time has come (within
// TIME_EPSILON), however long the animation has run.
//
// The animation is read when the action is made; changing it later does not
// change this action. An animation without frames (or with 0 loops) completes
// at once and leaves the sprite as it was. On a target that is not a Sprite
// the action logs once and does nothing for its duration.
class Animate : public ActionInterval {
public:
    // nullptr (logged) for a null animation.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double seconds) override;
    Animate* clone() const override;
    // The frames in the opposite order, with the same delay, loops and restore flag.
    Animate* reverse() const override;

    Animation* getAnimation() const { return _animation.get(); }
    // Index (into the animation's frames) of the frame this action put on
    // screen last; -1 when it has shown none since it started.
    int getCurrentFrameIndex() const;

protected:
    Animate() = default;

private:
    static constexpr size_t NONE = static_cast<size_t>(-1);

    void showAt(double seconds);
    void restoreLook();

    RefPtr<Animation> _animation;
    std::vector<RefPtr<SpriteFrame>> _frames;
    double _delay = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;

    Sprite* _sprite = nullptr; // the target, when it is a sprite
    size_t _shown = NONE;
    bool _reportedTarget = false;

    // The sprite's look before the start, for the restore flag.
    RefPtr<SpriteFrame> _originalFrame;
    RefPtr<Texture2D> _originalTexture;
    Rect _originalRect;
    Size _originalSize;
};

} // namespace vq

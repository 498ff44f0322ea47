#pragma once

#include "engine/scene/TransitionScene.h"

namespace vq {

// The outgoing scene turns transparent over the incoming one.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);

protected:
    TransitionCrossFade() = default;
    void drawScenes(Renderer* renderer, const AffineTransform& parentTransform) override;
};

} // namespace vq

#pragma once

#include "engine/scene/TransitionScene.h"

namespace vq {

// The outgoing scene fades into a colour (black by default) over the first
// half, the incoming one out of it over the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

    bool initWithDuration(float duration, Scene* scene) override;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    const Color3B& getFadeColor() const { return _fadeColor; }

protected:
    TransitionFade() = default;
    void drawScenes(Renderer* renderer, const AffineTransform& parentTransform) override;

private:
    Color3B _fadeColor = Color3B::BLACK;
};

} // namespace vq

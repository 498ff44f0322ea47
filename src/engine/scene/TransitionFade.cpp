#include "engine/scene/TransitionFade.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/base/Ref.h"

#include <cmath>
#include <new>

namespace vq {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new (std::nothrow) TransitionFade();
    if (transition && transition->initWithDuration(duration, scene, color)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, Color3B::BLACK);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    _fadeColor = color;
    return TransitionScene::initWithDuration(duration, scene);
}

void TransitionFade::drawScenes(Renderer* renderer, const AffineTransform& parentTransform) {
    // First half: the outgoing scene sinks into the colour; second half: the incoming one rises from it.
    // With nothing to sink (the first scene of a run) the incoming one rises for the whole time,
    // from the first frame shown, instead of leaving the screen blank for half of it.
    const float progress = getProgress();
    Scene* outgoing = getOutScene();
    const bool firstHalf = outgoing && progress < 0.5f;
    const float cover = !outgoing ? 1 - progress : firstHalf ? progress * 2 : (1 - progress) * 2;
    const auto alpha = static_cast<uint8_t>(std::lround(std::fmin(1.0f, cover) * 255));
    Scene* shown = firstHalf ? outgoing : getInScene();
    if (shown) {
        shown->visit(renderer, parentTransform);
    }
    if (renderer && alpha > 0) {
        const Size size = Director::getInstance()->getWinSize();
        renderer->drawSolidRect(parentTransform, size, Color4B(_fadeColor, alpha));
    }
}

} // namespace vq

/*
 * Draws the incoming scene whole and the outgoing one over it with falling opacity, so no
 * background shows between them.
 */
#include "engine/scene/TransitionCrossFade.h"

#include "engine/render/Renderer.h"
#include "engine/base/Ref.h"

#include <new>

namespace vq {

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    auto* transition = new (std::nothrow) TransitionCrossFade();
    if (transition && transition->initWithDuration(duration, scene)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

void TransitionCrossFade::drawScenes(Renderer* renderer, const AffineTransform& parentTransform) {
    getInScene()->visit(renderer, parentTransform);
    Scene* outgoing = getOutScene();
    if (!outgoing || !renderer) {
        return;
    }
    // At progress 0.25 the outgoing scene is drawn at 0.75. The pop must follow, or later drawing
    // stays faded.
    renderer->pushOpacity(1 - getProgress());
    outgoing->visit(renderer, parentTransform);
    renderer->popOpacity();
}

} // namespace vq

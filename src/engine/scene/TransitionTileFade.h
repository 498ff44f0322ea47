#pragma once

#include "engine/scene/TransitionScene.h"

namespace vq {

// The outgoing scene is cut into square tiles that fade away in a diagonal
// wave from the bottom-left corner to the top-right one, uncovering the
// incoming scene.
class TransitionTileFade : public TransitionScene {
public:
    static TransitionTileFade* create(float duration, Scene* scene);

    // The opacity factor (0..1) of the outgoing scene's tile at column, row
    // (from the bottom left) of a columns x rows grid at a progress 0..1.
    static float tileOpacity(int column, int row, int columns, int rows, float progress);

protected:
    TransitionTileFade() = default;
    void drawScenes(Renderer* renderer, const AffineTransform& parentTransform) override;
};

} // namespace vq

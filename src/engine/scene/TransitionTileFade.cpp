/*
 * Uncovers the incoming scene in a diagonal wave from bottom left to top right. The incoming scene
 * is drawn whole, then the outgoing one is drawn again through a clip rectangle for each tile
 * still visible, with the opacity from tileOpacity.
 */
#include "engine/scene/TransitionTileFade.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vq {

namespace {

constexpr int COLUMNS = 10;
// The share of the transition over which one tile fades; the wave front is that wide.
constexpr float TILE_SPAN = 0.35f;

} // namespace

TransitionTileFade* TransitionTileFade::create(float duration, Scene* scene) {
    auto* transition = new (std::nothrow) TransitionTileFade();
    if (transition && transition->initWithDuration(duration, scene)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

float TransitionTileFade::tileOpacity(int column, int row, int columns, int rows, float progress) {
    // The largest column plus row is columns + rows - 2, so wave ends at 1; max avoids dividing by
    // zero for a single tile.
    const int diagonals = std::max(1, columns + rows - 2);
    const float wave = static_cast<float>(column + row) / static_cast<float>(diagonals); // 0 bottom left .. 1 top right
    // The first tile fades over progress 0 to 0.35 and the last over 0.65 to 1. A tile with wave
    // 0.5 starts at 0.325 and is half faded at 0.5.
    const float start = wave * (1 - TILE_SPAN);
    return 1 - std::clamp((progress - start) / TILE_SPAN, 0.0f, 1.0f);
}

void TransitionTileFade::drawScenes(Renderer* renderer, const AffineTransform& parentTransform) {
    getInScene()->visit(renderer, parentTransform);
    Scene* outgoing = getOutScene();
    if (!outgoing || !renderer) {
        return;
    }
    const Size size = Director::getInstance()->getWinSize();
    const float tileWidth = size.width / COLUMNS;
    // Keeps tiles nearly square while filling the height exactly: 1280x720 gives width 128, 5.625
    // rounded to 6 rows, and height 120.
    const int rows = std::max(1, static_cast<int>(std::lround(size.height / tileWidth)));
    const float tileHeight = size.height / static_cast<float>(rows);
    const float progress = getProgress();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const float opacity = tileOpacity(column, row, COLUMNS, rows, progress);
            if (opacity <= 0.001f) {
                continue;
            }
            const float x = static_cast<float>(column) * tileWidth;
            const float y = static_cast<float>(row) * tileHeight;
            if (opacity >= 0.999f) {
                // Tiles further right fade later, so the rest of the row is whole: one pass.
                renderer->pushClipRect(Rect(x, y, size.width - x, tileHeight));
                outgoing->visit(renderer, parentTransform);
                renderer->popClipRect();
                break;
            }
            renderer->pushClipRect(Rect(x, y, tileWidth, tileHeight));
            // Clip and opacity are pushed as a pair and popped in reverse order, so the next tile
            // starts clean.
            renderer->pushOpacity(opacity);
            outgoing->visit(renderer, parentTransform);
            renderer->popOpacity();
            renderer->popClipRect();
        }
    }
}

} // namespace vq

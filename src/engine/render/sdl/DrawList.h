#pragma once

#include "engine/base/Color.h"
#include "engine/render/PixelRect.h"

#include <SDL_render.h>

#include <cstdint>
#include <vector>

namespace vq {

// One draw as the software renderer hands it to SDL, in frame pixels, with
// the clip it is drawn under and the pixels it can touch.
struct DrawCommand {
    enum class Kind : uint8_t {
        COPY,     // a (scaled) copy of a texture rectangle
        COPY_EX,  // a mirrored or turned copy
        FILL,     // a plain colour rectangle
        GEOMETRY, // textured triangles
    };
    Kind kind = Kind::COPY;
    uint8_t blend = 0; // SDL_BlendMode
    uint8_t flip = 0;  // SDL_RendererFlip (COPY_EX)
    uint8_t filter = 0; // Texture2D::Filter
    // Drawing it under a narrower clip changes no pixel inside that clip
    // (unscaled copies and fills); SDL's scaled, turned and triangle paths
    // sample differently when clipped, so those must be redrawn whole.
    bool exactUnderClip = false;
    Color4B color;
    uint64_t textureId = 0;         // Texture2D::getContentId (0: none)
    SDL_Texture* texture = nullptr; // not compared: a freed texture's address comes back
    PixelRect src;
    PixelRect dst;   // COPY, FILL
    SDL_FRect fdst{}; // COPY_EX
    double angle = 0; // COPY_EX, clockwise degrees
    PixelRect clip;
    PixelRect bounds; // every pixel the draw may change, inside the clip
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0; // GEOMETRY
};

// The draws of one frame, in order.
struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Color4B clearColor;
    int frameWidth = 0, frameHeight = 0;

    void clear(const Color4B& clear, int width, int height);
    // Same pixels given the same pixels underneath.
    bool sameCommand(size_t i, const DrawList& other, size_t j) const;
};

// What must be drawn again to turn a frame showing `before` into one showing
// `after`: nothing, a few disjoint rectangles, or everything.
struct RedrawPlan {
    bool full = false;
    std::vector<PixelRect> rects; // disjoint; empty and not full: the frame is already right
    size_t prefix = 0;            // leading draws both lists share
    size_t base = 0;              // the rectangles are restored to what the frame held after this many draws
};

// How many leading draws two lists share.
size_t commonPrefix(const DrawList& before, const DrawList& after);

// The rectangles where pixels may differ, grown until every draw of `after`
// from the base on that reaches into one either lies wholly inside it or
// draws the same under any clip. The redraw restores inside the rectangles
// what the frame held after the first `base` draws (the clear colour for 0)
// and replays the draws from `base` on, clipped to each rectangle. The base is
// `savedIndex` (a copy of the frame kept after that many draws of `before`)
// when the lists share at least that many draws, else 0.
// Falls back to a full redraw when the lists cannot be compared or when the
// rectangles would cover more than half of the frame.
RedrawPlan planRedraw(const DrawList& before, const DrawList& after, size_t savedIndex, size_t maxRects = 8);

} // namespace vq

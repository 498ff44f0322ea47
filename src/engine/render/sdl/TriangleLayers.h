#pragma once

#include "engine/render/PixelRect.h"

#include <SDL_render.h>

#include <cstdint>
#include <vector>

namespace vq {

// Triangle fans that stand still (a round gauge), drawn once by SDL without
// blending into a layer of their own and blended from there on every frame.
//
// SDL's software filler blends each pixel of a triangle with the sums of its
// generic blitter: the texel, tinted by the vertex colours, premultiplied,
// then over the frame. Drawn without blending, the layer holds exactly that
// tinted texel (clear where no triangle reaches), and blending it with the
// same sums gives SDL's pixels, provided SDL blends every pixel once. It does
// for a fan whose triangles all turn the same way and are too thick for
// SDL's rounding of the corners to whole pixels to fold one over its
// neighbour (a sliver folded over would be blended twice), and where no two
// make an upright rectangle (SDL turns those into a copy, blended otherwise).
// A full turn seldom closes exactly (its last corner a hair short of its
// first, which SDL's rounding may put a pixel past it): there SDL blends the
// pixels where the last triangle and the first meet twice, so the last
// triangle gets a layer of its own, blended over the rest.
class TriangleLayers {
public:
    struct Layer {
        uint64_t textureId = 0;
        uint8_t filter = 0;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        PixelRect area; // in the frame
        std::vector<uint32_t> pixels; // ARGB8888, area.w a row
        std::vector<uint32_t> last;   // the last triangle alone, blended over `pixels` (empty: none)
        bool used = false;
    };

    // How many layers give SDL's pixels of these triangles (vertices in frame
    // pixels): 1 where SDL blends every pixel once (see above), 2 for a full
    // turn that ends a hair short of where it began (its last triangle
    // alone over the rest), 0 where they must be left to SDL.
    static int layersNeeded(const SDL_Vertex* vertices, uint32_t vertexCount, const int* indices, uint32_t indexCount);
    static uint64_t key(uint64_t textureId, uint8_t filter, const SDL_Vertex* vertices, uint32_t vertexCount,
                        const int* indices, uint32_t indexCount);

    // This frame's fans; whether one stood in the last frame too.
    void noteDrawn(uint64_t key) { _now.push_back(key); }
    bool stoodLastFrame(uint64_t key) const;

    // The layer of these triangles, drawn now through `renderer` (a software
    // renderer; its target and clip are left reset) if not kept; null when SDL cannot.
    const Layer* layer(SDL_Renderer* renderer, SDL_Texture* texture, uint64_t textureId, uint8_t filter,
                       const SDL_Vertex* vertices, uint32_t vertexCount, const int* indices, uint32_t indexCount,
                       long long maxPixels);

    size_t size() const { return _layers.size(); }

    // Layers not used in the frame just drawn are let go.
    void endFrame();

private:
    std::vector<Layer> _layers;
    std::vector<uint64_t> _now;    // the keys of this frame's fans
    std::vector<uint64_t> _before; // and the last frame's
};

} // namespace vq

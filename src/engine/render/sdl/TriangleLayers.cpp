#include "engine/render/sdl/TriangleLayers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace vq {

namespace {

// SDL rounds each corner to the pixel grid, moving it by less than a pixel
// each way (at most sqrt 2); a triangle at least this thick (its height over
// its longest side) cannot fold over, wherever its three corners go.
constexpr double kMinThickness = 3.0;
// How far a full turn's last corner may fall short of its first (float
// rounding of the angle) to be handled as closing.
constexpr float kHair = 1.0f / 64;

// Two triangles over four corners on two columns and two rows: an upright
// rectangle, which SDL draws as a copy.
bool makeUprightRectangle(const SDL_Vertex* v, const int* six) {
    const auto twoValues = [&](auto coordinate) {
        const float a = coordinate(v[six[0]]);
        float b = a;
        for (int k = 1; k < 6; ++k) {
            const float value = coordinate(v[six[k]]);
            if (value != a) {
                if (b != a && value != b) {
                    return false;
                }
                b = value;
            }
        }
        return b != a;
    };
    return twoValues([](const SDL_Vertex& p) { return p.position.x; }) &&
           twoValues([](const SDL_Vertex& p) { return p.position.y; });
}

} // namespace

int TriangleLayers::layersNeeded(const SDL_Vertex* v, uint32_t vertexCount, const int* indices, uint32_t indexCount) {
    // A fan round the first vertex: 0 1 2, 0 2 3, ...
    if (!indices || vertexCount < 3 || indexCount != 3 * (vertexCount - 2)) {
        return 0;
    }
    for (uint32_t t = 0; t < vertexCount - 2; ++t) {
        const int* i = indices + 3 * t;
        if (i[0] != 0 || i[1] != static_cast<int>(t + 1) || i[2] != static_cast<int>(t + 2)) {
            return 0;
        }
    }
    for (uint32_t i = 0; i < vertexCount; ++i) {
        // On the positive side a shift by whole pixels moves SDL's rounding with the corners.
        if (!(v[i].position.x >= 0) || !(v[i].position.y >= 0)) {
            return 0;
        }
    }
    // Every triangle turning the same way and too thick to fold over.
    const auto thickness = [](double ax, double ay, double bx, double by) {
        const double cx = bx - ax;
        const double cy = by - ay;
        const double longest = std::sqrt(std::max({ax * ax + ay * ay, bx * bx + by * by, cx * cx + cy * cy}));
        return std::fabs(ax * by - ay * bx) / longest;
    };
    int turn = 0;
    double swept = 0;
    for (uint32_t t = 1; t + 1 < vertexCount; ++t) {
        const double ax = v[t].position.x - v[0].position.x;
        const double ay = v[t].position.y - v[0].position.y;
        const double bx = v[t + 1].position.x - v[0].position.x;
        const double by = v[t + 1].position.y - v[0].position.y;
        const double cross = ax * by - ay * bx;
        const int sign = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (sign == 0 || (turn != 0 && sign != turn) || thickness(ax, ay, bx, by) < kMinThickness) {
            return 0;
        }
        turn = sign;
        swept += std::atan2(std::fabs(cross), ax * bx + ay * by);
    }
    if (swept > std::numbers::pi) {
        // Past half a turn, the gap left between the last corner and the
        // first must be as thick, or rounding may close it past the first
        // (a full gauge ends a hair short of where it began, which SDL's
        // rounding can put a pixel on the other side). Only a fan that ends
        // exactly where it began closes without overlap.
        const SDL_FPoint first = v[1].position;
        const SDL_FPoint last = v[vertexCount - 1].position;
        if (first.x != last.x || first.y != last.y) {
            const double ax = last.x - v[0].position.x;
            const double ay = last.y - v[0].position.y;
            const double bx = first.x - v[0].position.x;
            const double by = first.y - v[0].position.y;
            const double cross = ax * by - ay * bx;
            if ((cross > 0 ? 1 : -1) != turn || thickness(ax, ay, bx, by) < kMinThickness) {
                // A hair short of closing: SDL blends where its last triangle
                // and its first meet twice, as a second layer of the last
                // triangle alone over the rest does.
                const bool hairShort = std::fabs(first.x - last.x) < kHair && std::fabs(first.y - last.y) < kHair;
                return hairShort && vertexCount > 3 && layersNeeded(v, vertexCount - 1, indices, indexCount - 3) == 1
                           ? 2
                           : 0;
            }
        } else if (swept > 2 * std::numbers::pi + 1e-6) {
            return 0; // wound more than once
        }
    }
    for (uint32_t t = 0; t + 6 <= indexCount; t += 3) {
        if (makeUprightRectangle(v, indices + t)) {
            return 0;
        }
    }
    return 1;
}

uint64_t TriangleLayers::key(uint64_t textureId, uint8_t filter, const SDL_Vertex* vertices, uint32_t vertexCount,
                             const int* indices, uint32_t indexCount) {
    // FNV-1a over what the triangles draw.
    uint64_t hash = 1469598103934665603ull ^ textureId ^ (static_cast<uint64_t>(filter) << 56);
    const auto mixIn = [&hash](const void* data, size_t bytes) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < bytes; ++i) {
            hash = (hash ^ p[i]) * 1099511628211ull;
        }
    };
    mixIn(vertices, vertexCount * sizeof(SDL_Vertex));
    mixIn(indices, indexCount * sizeof(int));
    return hash;
}

bool TriangleLayers::stoodLastFrame(uint64_t key) const {
    return std::find(_before.begin(), _before.end(), key) != _before.end();
}

const TriangleLayers::Layer* TriangleLayers::layer(SDL_Renderer* renderer, SDL_Texture* texture, uint64_t textureId,
                                                   uint8_t filter, const SDL_Vertex* v, uint32_t vertexCount,
                                                   const int* indices, uint32_t indexCount, long long maxPixels) {
    for (Layer& kept : _layers) {
        if (kept.textureId == textureId && kept.filter == filter && kept.vertices.size() == vertexCount &&
            kept.indices.size() == indexCount &&
            std::memcmp(kept.vertices.data(), v, vertexCount * sizeof(SDL_Vertex)) == 0 &&
            std::memcmp(kept.indices.data(), indices, indexCount * sizeof(int)) == 0) {
            kept.used = true;
            return &kept;
        }
    }
    // From the triangles' first whole column and row, with room for SDL's
    // reach past the exact outline: a shift by whole pixels on the positive
    // side moves SDL's pixel grid with the corners.
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (uint32_t i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    const int x0 = static_cast<int>(std::floor(minX));
    const int y0 = static_cast<int>(std::floor(minY));
    const PixelRect area{x0, y0, static_cast<int>(std::ceil(maxX)) + 2 - x0, static_cast<int>(std::ceil(maxY)) + 2 - y0};
    if (area.isEmpty() || area.area() > maxPixels) {
        return nullptr;
    }
    SDL_Texture* scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, area.w, area.h);
    if (!scratch) {
        return nullptr;
    }
    Layer made;
    made.textureId = textureId;
    made.filter = filter;
    made.vertices.assign(v, v + vertexCount);
    made.indices.assign(indices, indices + indexCount);
    made.area = area;
    const int layers = layersNeeded(v, vertexCount, indices, indexCount);
    made.pixels.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    if (layers == 2) {
        made.last.resize(made.pixels.size());
    }
    std::vector<SDL_Vertex> shifted(made.vertices);
    for (SDL_Vertex& p : shifted) {
        p.position.x -= static_cast<float>(x0);
        p.position.y -= static_cast<float>(y0);
    }
    SDL_RenderFlush(renderer);
    bool ok = SDL_SetRenderTarget(renderer, scratch) == 0;
    if (ok) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const int below = static_cast<int>(made.indices.size()) - (layers == 2 ? 3 : 0);
        ok = SDL_RenderGeometry(renderer, texture, shifted.data(), static_cast<int>(shifted.size()),
                                made.indices.data(), below) == 0 &&
             SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, made.pixels.data(), area.w * 4) == 0;
        if (ok && layers == 2) {
            SDL_RenderClear(renderer);
            ok = SDL_RenderGeometry(renderer, texture, shifted.data(), static_cast<int>(shifted.size()),
                                    made.indices.data() + below, 3) == 0 &&
                 SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, made.last.data(), area.w * 4) == 0;
        }
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    SDL_DestroyTexture(scratch);
    if (!ok) {
        return nullptr;
    }
    made.used = true;
    _layers.push_back(std::move(made));
    return &_layers.back();
}

void TriangleLayers::endFrame() {
    std::swap(_before, _now);
    _now.clear();
    std::erase_if(_layers, [](const Layer& layer) { return !layer.used; });
    for (Layer& layer : _layers) {
        layer.used = false;
    }
}

} // namespace vq

// Shared pieces of the place maker.
#pragma once

#include "../make-story-art/StoryArt.h"

#include <filesystem>
#include <random>

namespace places {

using story::Canvas;
using story::ellipse;
using story::hex;
using story::mix;
using story::polygon;
using story::Rgba;
using story::roundRect;

// A band of horizontal lines from top to bottom colour, rows y0 .. y1.
inline void band(Canvas& c, int x, int y0, int w, int y1, const Rgba& top, const Rgba& bottom) {
    const int rows = y1 - y0;
    for (int y = 0; y < rows; ++y) {
        c.rect(x, y0 + y, w, 1, mix(top, bottom, rows > 1 ? static_cast<float>(y) / (rows - 1) : 0));
    }
}

// A row of towers along a skyline, lit windows scattered by the seed.
void skyline(Canvas& c, float x0, float x1, float baseY, float minH, float maxH, const Rgba& body,
             const Rgba& window, float litShare, unsigned seed);

// The backgrounds, each for both screen shapes.
bool makePlaces(const std::filesystem::path& assets);
// The event pictures.
bool makeEvents(const std::filesystem::path& assets);

} // namespace places

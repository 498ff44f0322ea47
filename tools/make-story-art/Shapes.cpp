/*
 * Paints soft-edged shapes onto a canvas and writes text files for the art maker. Each shape walks
 * the pixels of its bounding box, works out how much of a pixel it covers, and blends the colour
 * with its alpha scaled by that share. Rounded rectangles and ellipses get the share from a
 * distance to the edge, polygons from counting samples. The bounding boxes are not clipped to the
 * canvas here.
 */
#include "StoryArt.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace story {

namespace {
// Signed distance to a rounded rectangle, negative inside.
float roundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    const float cx = x + w / 2, cy = y + h / 2;
    // Measures from an inner rectangle shrunk by r on each side, so r must not exceed half the
    // shorter side. For a 100 by 40 box with r 10, the middle of the right edge gives qx 10 and qy
    // -10, so the distance is 10 + 0 - 10 = 0. The centre gives -10 - 10 = -20.
    const float qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}
} // namespace

void roundRect(Canvas& c, float x, float y, float w, float h, float radius, const Rgba& color) {
    for (int py = static_cast<int>(y) - 1; py <= static_cast<int>(y + h) + 1; ++py) {
        for (int px = static_cast<int>(x) - 1; px <= static_cast<int>(x + w) + 1; ++px) {
            const float d = roundRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            // The half pixel makes the edge a ramp one pixel wide: a pixel centre right on the
            // edge is half covered, one half a pixel inside is full.
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0) {
                c.blend(px, py, {color.r, color.g, color.b, color.a * cover});
            }
        }
    }
}

void roundRectOutline(Canvas& c, float x, float y, float w, float h, float radius, float stroke, const Rgba& color) {
    for (int py = static_cast<int>(y) - 2; py <= static_cast<int>(y + h) + 2; ++py) {
        for (int px = static_cast<int>(x) - 2; px <= static_cast<int>(x + w) + 2; ++px) {
            // Adding half the stroke moves the zero line inward, so the stroke lies inside the
            // shape's edge. A stroke of 4 fills distances from -4 to 0.
            const float d = std::fabs(roundRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius) + stroke / 2);
            const float cover = std::clamp(stroke / 2 + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0) {
                c.blend(px, py, {color.r, color.g, color.b, color.a * cover});
            }
        }
    }
}

void ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Rgba& color) {
    for (int py = static_cast<int>(cy - ry) - 1; py <= static_cast<int>(cy + ry) + 1; ++py) {
        for (int px = static_cast<int>(cx - rx) - 1; px <= static_cast<int>(cx + rx) + 1; ++px) {
            const float dx = (px + 0.5f - cx) / rx, dy = (py + 0.5f - cy) / ry;
            // Scaling by the shorter radius turns the ratio into pixels. This is exact for a
            // circle and approximate for a stretched ellipse. Both radii must be above zero, as
            // they are divisors.
            const float d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0) {
                c.blend(px, py, {color.r, color.g, color.b, color.a * cover});
            }
        }
    }
}

void polygon(Canvas& c, const float* points, int count, const Rgba& color) {
    float minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
    for (int i = 0; i < count; ++i) {
        minX = std::min(minX, points[2 * i]);
        maxX = std::max(maxX, points[2 * i]);
        minY = std::min(minY, points[2 * i + 1]);
        maxY = std::max(maxY, points[2 * i + 1]);
    }
    // Four samples a pixel give the edges a light antialias.
    for (int py = static_cast<int>(minY) - 1; py <= static_cast<int>(maxY) + 1; ++py) {
        for (int px = static_cast<int>(minX) - 1; px <= static_cast<int>(maxX) + 1; ++px) {
            int inside = 0;
            for (int s = 0; s < 4; ++s) {
                // The samples sit at a quarter and three quarters of the pixel in both directions.
                const float sx = px + 0.25f + 0.5f * (s % 2), sy = py + 0.25f + 0.5f * (s / 2);
                bool in = false;
                for (int i = 0, j = count - 1; i < count; j = i++) {
                    const float xi = points[2 * i], yi = points[2 * i + 1];
                    const float xj = points[2 * j], yj = points[2 * j + 1];
                    // Each edge crossed to the right of the sample flips the result, so an odd
                    // count means inside. A horizontal edge fails the first test, which keeps the
                    // division from meeting zero.
                    if ((yi > sy) != (yj > sy) && sx < (xj - xi) * (sy - yi) / (yj - yi) + xi) {
                        in = !in;
                    }
                }
                inside += in ? 1 : 0;
            }
            if (inside > 0) {
                c.blend(px, py, {color.r, color.g, color.b, color.a * inside / 4.0f});
            }
        }
    }
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as plain newlines on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("wrote %s\n", path.string().c_str());
    return true;
}

} // namespace story

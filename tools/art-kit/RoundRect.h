// Rounded rectangles for the art makers: filled with a vertical gradient, or
// as an outline, antialiased, on an art::Canvas.
#pragma once

#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

// Signed distance from (px, py) to a rounded rectangle (negative inside).
inline float roundRectDistance(float px, float py, float x, float y, float w, float h, float radius) {
    const float cx = x + w / 2, cy = y + h / 2;
    const float qx = std::fabs(px - cx) - (w / 2 - radius), qy = std::fabs(py - cy) - (h / 2 - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Filled, top colour to bottom colour.
inline void fillRoundRect(Canvas& c, float x, float y, float w, float h, float radius, const Rgba& top,
                          const Rgba& bottom) {
    for (int py = static_cast<int>(y) - 1; py <= static_cast<int>(y + h) + 1; ++py) {
        const Rgba colour = mix(top, bottom, std::clamp((py + 0.5f - y) / h, 0.0f, 1.0f));
        for (int px = static_cast<int>(x) - 1; px <= static_cast<int>(x + w) + 1; ++px) {
            const float cover = std::clamp(0.5f - roundRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius), 0.0f, 1.0f);
            if (cover > 0) {
                c.blend(px, py, {colour.r, colour.g, colour.b, colour.a * cover});
            }
        }
    }
}

// An outline of the given stroke, centred on the rectangle's edge.
inline void strokeRoundRect(Canvas& c, float x, float y, float w, float h, float radius, float stroke,
                            const Rgba& colour) {
    for (int py = static_cast<int>(y - stroke) - 1; py <= static_cast<int>(y + h + stroke) + 1; ++py) {
        for (int px = static_cast<int>(x - stroke) - 1; px <= static_cast<int>(x + w + stroke) + 1; ++px) {
            const float d = std::fabs(roundRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius));
            const float cover = std::clamp(stroke / 2 + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0) {
                c.blend(px, py, {colour.r, colour.g, colour.b, colour.a * cover});
            }
        }
    }
}

} // namespace art

/*
 * Rasterises rounded shapes with soft edges and saves text to disk. The fill, outline and gradient
 * share one scheme: walk the bounding box plus a margin, measure the signed distance from each
 * pixel centre to the edge, turn it into coverage and scale the colour's alpha by it before
 * blending. Nothing here clips to the canvas, so pixels beyond its border reach blend unchanged.
 */
#include "GameArt.h"

#include <cstdio>
#include <fstream>

namespace gameart {

namespace {
// Signed distance from (px, py) to the rounded rectangle's edge (negative inside).
float roundedDistance(float px, float py, float x, float y, float w, float h, float radius) {
    // Folds the point into one quadrant about the centre, then measures from the inner box left
    // after removing the radius. For a 100 by 40 box with radius 8, the middle of the right edge
    // gives qx 8, qy -12 and result 0, while the centre gives -12 - 8 = -20. The radius should not
    // exceed half the shorter side.
    const float cx = x + w / 2, cy = y + h / 2;
    const float qx = std::fabs(px - cx) - (w / 2 - radius);
    const float qy = std::fabs(py - cy) - (h / 2 - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}
} // namespace

void roundRect(Canvas& c, float x, float y, float w, float h, float radius, const Rgba& colour) {
    for (int py = static_cast<int>(y) - 1; py <= static_cast<int>(y + h) + 1; ++py) {
        for (int px = static_cast<int>(x) - 1; px <= static_cast<int>(x + w) + 1; ++px) {
            const float d = roundedDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            // Full cover from half a pixel inside, half on the edge itself, none from half a pixel
            // outside.
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0) {
                c.blend(px, py, {colour.r, colour.g, colour.b, colour.a * cover});
            }
        }
    }
}

void roundFrame(Canvas& c, float x, float y, float w, float h, float radius, float stroke, const Rgba& colour) {
    for (int py = static_cast<int>(y) - 1; py <= static_cast<int>(y + h) + 1; ++py) {
        for (int px = static_cast<int>(x) - 1; px <= static_cast<int>(x + w) + 1; ++px) {
            const float d = roundedDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            // The stroke lies wholly inside the box, centred on d = -stroke/2. With stroke 4, d of
            // 0 and -4 both give 0.5 and d of -2 clamps to 1.
            const float cover = std::clamp(0.5f - std::fabs(d + stroke / 2) + stroke / 2, 0.0f, 1.0f);
            if (cover > 0) {
                c.blend(px, py, {colour.r, colour.g, colour.b, colour.a * cover});
            }
        }
    }
}

void roundGradient(Canvas& c, float x, float y, float w, float h, float radius, const Rgba& top, const Rgba& bottom) {
    for (int py = static_cast<int>(y) - 1; py <= static_cast<int>(y + h) + 1; ++py) {
        // The margin rows fall outside 0..1, hence the clamp; the max avoids dividing by zero when
        // h is 0.
        const Rgba colour = mix(top, bottom, std::clamp((py - y) / std::max(h, 1.0f), 0.0f, 1.0f));
        for (int px = static_cast<int>(x) - 1; px <= static_cast<int>(x + w) + 1; ++px) {
            const float d = roundedDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0) {
                c.blend(px, py, {colour.r, colour.g, colour.b, colour.a * cover});
            }
        }
    }
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("wrote %s\n", path.string().c_str());
    return true;
}

} // namespace gameart

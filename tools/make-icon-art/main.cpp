// Draws the game's icon for the desktop's menus, in every size of the
// freedesktop "hicolor" icon theme: a night-blue tile (the title's sky) with
// a lit monitor (the development part) and a speech bubble (the story).
//
//   make-icon-art <assets folder>
//
// writes icons/hicolor/NxN/apps/org.velquor.Velquor.png below the folder; the
// install copies them into share/icons/. Each size is drawn at its own pixel
// grid rather than scaled down from the largest, and the small sizes leave
// out what would only blur (the moon, the stars, the lines on the screen).
// Drawn from code only, so every run gives the same files.

#include "../art-kit/Canvas.h"
#include "../art-kit/RoundRect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using art::Canvas;
using art::hex;
using art::Rgba;

// The name the desktop file, the metainfo and the icon theme share.
const char* kIconName = "org.velquor.Velquor";
const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

const Rgba kCream = hex(0xfff6e8);

// Signed distance to the speech bubble: a rounded box with a tail that
// points down to the left (at the monitor). Negative inside. The tail is a
// triangle whose distance is the largest of its three edge distances, exact
// inside and close enough outside for a one-pixel soft edge.
struct Bubble {
    float x, y, w, h, radius;
    float tail[3][2];

    float distance(float px, float py) const {
        const float box = art::roundRectDistance(px, py, x, y, w, h, radius);
        float tri = -1e9f;
        for (int i = 0; i < 3; ++i) {
            const float* a = tail[i];
            const float* b = tail[(i + 1) % 3];
            const float ex = b[0] - a[0], ey = b[1] - a[1];
            const float len = std::hypot(ex, ey);
            // The corners are listed so that the inside lies on the positive side of every edge.
            tri = std::max(tri, (ex * (py - a[1]) - ey * (px - a[0])) / -len);
        }
        return std::min(box, tri);
    }
};

void fillBubble(Canvas& c, const Bubble& bubble, float outline, const Rgba& fill, const Rgba& rim) {
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const float d = bubble.distance(x + 0.5f, y + 0.5f);
            if (outline > 0) {
                const float cover = std::clamp(outline + 0.5f - d, 0.0f, 1.0f);
                if (cover > 0) {
                    c.blend(x, y, {rim.r, rim.g, rim.b, rim.a * cover});
                }
            }
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0) {
                c.blend(x, y, {fill.r, fill.g, fill.b, fill.a * cover});
            }
        }
    }
}

// One icon of size x size pixels; the drawing is laid out on a 64-unit grid.
void drawIcon(Canvas& c) {
    const int size = c.width();
    const float u = static_cast<float>(size) / 64.0f;
    const bool detailed = size >= 32;

    // The tile: the night sky of the title screen, with a faint rim of light.
    // Its edge sits on whole pixels, so that a small icon has a crisp border.
    const float margin = std::round(2 * u);
    const float side = static_cast<float>(size) - 2 * margin;
    art::fillRoundRect(c, margin, margin, side, side, 13 * u, hex(0x34307a), hex(0x191339));
    if (detailed) {
        art::strokeRoundRect(c, 2.75f * u, 2.75f * u, 58.5f * u, 58.5f * u, 12.25f * u, std::max(1.0f, 1.0f * u),
                             hex(0x8f86e0, 0.45f));
        c.crescent(14 * u, 14 * u, 5.5f * u, 2.4f * u, -1.6f * u, 4.8f * u, hex(0xfff1cf, 0.95f));
    }
    if (size >= 48) {
        const float stars[][3] = {{24, 9, 0.9f}, {8, 27, 0.7f}, {29, 17, 0.6f}, {56, 40, 0.7f}};
        for (const auto& star : stars) {
            c.disc(star[0] * u, star[1] * u, star[2] * u, hex(0xfff4dc, 0.8f), std::max(1.0f, 0.6f * u));
        }
    }

    // The monitor: a dark frame with a warm screen, on a short stand.
    const float mx = 8 * u, my = 27 * u, mw = 38 * u, mh = 25 * u;
    art::fillRoundRect(c, 25 * u, my + mh - u, 8 * u, 6 * u, 0.5f * u, hex(0x5a52a8), hex(0x3a3478));
    art::fillRoundRect(c, 18 * u, 56.5f * u, 22 * u, 3 * u, 1.5f * u, hex(0x7d74cc), hex(0x4d4596));
    art::fillRoundRect(c, mx, my, mw, mh, 3.5f * u, hex(0x6a62bc), hex(0x3e3784));
    const float inset = std::max(1.0f, 2.5f * u);
    art::fillRoundRect(c, mx + inset, my + inset, mw - 2 * inset, mh - 2 * inset, 1.5f * u, hex(0xffe6a8),
                       hex(0xffa95e));
    if (detailed) {
        // Lines of a script on the screen, indented as code is.
        const float lines[][3] = {{13, 33, 16}, {17, 38, 12}, {17, 43, 16}};
        for (const auto& line : lines) {
            art::fillRoundRect(c, line[0] * u, line[1] * u, line[2] * u, 2.2f * u, 1.1f * u, hex(0x9a4d1c, 0.75f),
                               hex(0x9a4d1c, 0.75f));
        }
    }

    // The speech bubble over the monitor's corner, with a dark rim that
    // keeps the two apart, and three dots of a line being typed out. Below
    // 32 pixels the rim would only smudge and the smallest size has no room
    // for the dots.
    const Bubble bubble{31 * u, 8 * u, 27 * u, 20 * u, 7 * u, {{36 * u, 26 * u}, {45 * u, 26 * u}, {33 * u, 35 * u}}};
    fillBubble(c, bubble, detailed ? 1.3f * u : 0.0f, kCream, hex(0x100d24));
    if (size > 16) {
        const float dotRadius = detailed ? 2.4f * u : 0.8f;
        for (int i = 0; i < 3; ++i) {
            c.disc((37.5f + 7.0f * static_cast<float>(i)) * u, 18 * u, dotRadius, hex(0x3b2f78), 1.0f);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon-art <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    bool ok = true;
    for (int size : kSizes) {
        Canvas icon(size, size);
        drawIcon(icon);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        ok &= icon.save(assets / "icons/hicolor" / folder / "apps" / (std::string(kIconName) + ".png"));
    }
    return ok ? 0 : 1;
}

// Draws the art of the desktop-style story play: the menu's auto-advance
// button, in the look of the story screen's other menu buttons (a navy disc
// with a cream ring and a cream sign).
//
//   make-play-art <assets folder>
//
// Drawn from code only, so every run gives the same file.

#include "../art-kit/Canvas.h"

#include <cstdio>
#include <filesystem>

namespace {

using art::Canvas;
using art::hex;

const art::Rgba kInk = hex(0xfff4dc);

// A solid triangle by scanning rows (the sign is small, so this is plenty).
void triangle(Canvas& c, float x0, float y0, float x1, float y1, float x2, float y2, const art::Rgba& color) {
    auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const float area = edge(x0, y0, x1, y1, x2, y2);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            // Four samples a pixel give the edges a soft rim.
            int inside = 0;
            for (int s = 0; s < 4; ++s) {
                const float px = static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2);
                const float py = static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2);
                const float a = edge(x1, y1, x2, y2, px, py) / area;
                const float b = edge(x2, y2, x0, y0, px, py) / area;
                const float d = edge(x0, y0, x1, y1, px, py) / area;
                inside += a >= 0 && b >= 0 && d >= 0;
            }
            if (inside) {
                art::Rgba tinted = color;
                tinted.a *= static_cast<float>(inside) / 4.0f;
                c.blend(x, y, tinted);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-play-art <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    Canvas button(56, 56);
    button.disc(28, 28, 26, hex(0x141a3a, 0.78f), 1.5f);
    button.ring(28, 28, 25, 2, hex(0xfff4dc, 0.75f));
    // "Plays on by itself": a play sign with a trailing ring of three dots.
    triangle(button, 22, 17, 22, 39, 38, 28, kInk);
    for (int i = 0; i < 3; ++i) {
        button.disc(15.0f, 20.0f + static_cast<float>(i) * 8.0f, 2.0f, kInk);
    }
    return button.save(assets / "images/parts/novel/btn_auto.png") ? 0 : 1;
}

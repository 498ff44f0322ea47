// Draws the message history viewer's pictures in the title's night palette:
// the frame of the viewer, the card behind each entry, the rule under the
// heading and the round close button.
//
//   make-backlog-art <assets folder>
//
// Everything is drawn from code, so the output is the same on every run.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "../art-kit/Canvas.h"

namespace {

using art::Canvas;
using art::hex;
using art::mix;
using art::Rgba;

// Signed distance from a pixel centre to a rounded rectangle (negative inside).
float roundedDistance(float px, float py, float x, float y, float w, float h, float radius) {
    const float qx = std::fabs(px - (x + w / 2)) - (w / 2 - radius);
    const float qy = std::fabs(py - (y + h / 2)) - (h / 2 - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A rounded rectangle filled top to bottom, or only its outline when stroke > 0.
void rounded(Canvas& c, float x, float y, float w, float h, float radius, const Rgba& top, const Rgba& bottom,
             float stroke = 0) {
    for (int py = 0; py < c.height(); ++py) {
        const Rgba colour = mix(top, bottom, std::clamp((py + 0.5f - y) / h, 0.0f, 1.0f));
        for (int px = 0; px < c.width(); ++px) {
            const float d = roundedDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            const float cover = stroke > 0 ? std::clamp(stroke / 2 + 0.5f - std::fabs(d), 0.0f, 1.0f)
                                           : std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0) {
                c.blend(px, py, {colour.r, colour.g, colour.b, colour.a * cover});
            }
        }
    }
}

// The viewer's frame, drawn 9-sliced to any size (corners 40 points).
void drawFrame(Canvas& c) {
    const float s = static_cast<float>(c.width());
    rounded(c, 2, 2, s - 4, s - 4, 30, hex(0x1b1840, 0.95f), hex(0x0d0b1f, 0.95f));
    rounded(c, 5, 5, s - 10, s - 10, 27, hex(0xffd58a, 0.9f), hex(0xd8a860, 0.9f), 2.5f);
    rounded(c, 12, 12, s - 24, s - 24, 21, hex(0x9fb4ff, 0.22f), hex(0x9fb4ff, 0.12f), 1.2f);
}

// The card behind one entry, drawn 9-sliced to the entry's size (corners 20 points).
void drawCard(Canvas& c) {
    const float s = static_cast<float>(c.width());
    rounded(c, 1, 1, s - 2, s - 2, 14, hex(0x2e2858, 0.62f), hex(0x221d44, 0.62f));
    rounded(c, 1.5f, 1.5f, s - 3, s - 3, 13.5f, hex(0x8a7cc8, 0.45f), hex(0x5a4f90, 0.35f), 1.2f);
}

// A gold rule with a small dot in the middle, as under the title's logo.
void drawRule(Canvas& c) {
    const float w = static_cast<float>(c.width()), cy = c.height() / 2.0f;
    for (int x = 0; x < c.width(); ++x) {
        // Fades out towards both ends.
        const float t = 1 - std::fabs((x + 0.5f) / w * 2 - 1);
        c.rect(x, static_cast<int>(cy) - 1, 1, 2, hex(0xffd58a, 0.85f * std::min(1.0f, t * 3)));
    }
    c.disc(w / 2, cy, 4.5f, hex(0xffd58a), 1.2f);
}

void drawCloseButton(Canvas& c) {
    const float r = c.width() / 2.0f;
    c.disc(r, r, r - 4, hex(0x141230, 0.85f), 2);
    c.ring(r, r, r - 6, 3, hex(0xffd58a, 0.95f));
    const Rgba ink = hex(0xfff6e6);
    const float arm = r * 0.32f;
    c.line(r - arm, r - arm, r + arm, r + arm, 6, ink);
    c.line(r - arm, r + arm, r + arm, r - arm, 6, ink);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-backlog-art <assets folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "images/parts/backlog";
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    bool ok = true;
    {
        Canvas frame(128, 128);
        drawFrame(frame);
        ok &= frame.save(folder / "backlog_frame.png");
        Canvas card(64, 64);
        drawCard(card);
        ok &= card.save(folder / "backlog_card.png");
        Canvas rule(440, 12);
        drawRule(rule);
        ok &= rule.save(folder / "backlog_rule.png");
        Canvas close(88, 88);
        drawCloseButton(close);
        ok &= close.save(folder / "backlog_btn_close.png");
    }
    SDL_Quit();
    return ok ? 0 : 1;
}

// Four story backgrounds, each drawn for the tall and the 4:3 screen: the
// team's office by day and by night, the rooftop at dusk and the park in the
// morning. Flat, soft shapes in the palette of the title's night city.

#include "StoryArt.h"

#include <random>

namespace story {

namespace {

// The office: back wall, a wide window onto the city, desks with monitors.
void drawOffice(Canvas& c, bool night) {
    // Positions and the larger spans are fractions of the canvas, which lets one function serve
    // both screen shapes. Small parts such as window lights, desk legs and the monitor height keep
    // fixed pixel sizes, so they take up relatively more of the shorter 4:3 picture.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(night ? hex(0x1a1733) : hex(0xe9e2d4), night ? hex(0x2a2240) : hex(0xd6cbb8));
    // Window with its sky and the towers outside.
    const float wx = w * 0.08f, wy = h * 0.12f, ww = w * 0.84f, wh = h * 0.38f;
    for (int y = 0; y < static_cast<int>(wh); ++y) {
        const float t = y / wh;
        const Rgba sky = night ? mix(hex(0x0b1026), hex(0x33244f), t) : mix(hex(0x8fc3ec), hex(0xd8ecf7), t);
        c.rect(static_cast<int>(wx), static_cast<int>(wy) + y, static_cast<int>(ww), 1, sky);
    }
    // The seed makes the skyline repeatable, but only while the draws keep their order: width and
    // height for each tower, then one draw per light cell. An extra draw, or another canvas size
    // that changes the number of cells, shifts everything after it, so the two screen shapes get
    // different skylines.
    std::mt19937 rng(night ? 71 : 17);
    std::uniform_real_distribution<float> u(0, 1);
    float x = wx;
    while (x < wx + ww) {
        const float tw = 30 + u(rng) * 60, th = wh * (0.25f + u(rng) * 0.55f);
        const float bx = x, by = wy + wh - th;
        // The last tower usually overshoots, so its width is cut at the window's right edge.
        // Heights stay within 25 to 80 percent of the window, which leaves a strip of sky above
        // each roof.
        const float bw = std::min(tw, wx + ww - bx);
        c.rect(static_cast<int>(bx), static_cast<int>(by), static_cast<int>(bw), static_cast<int>(th),
               night ? hex(0x15132a) : hex(0x9fb4c8));
        for (float yy = by + 8; yy < wy + wh - 8; yy += 16) {
            // A light is 5 pixels wide and starts more than 8 pixels before the tower's right
            // side, so it stays on the wall. A cut-off tower of 14 pixels or less gets no lights.
            for (float xx = bx + 6; xx < bx + bw - 8; xx += 12) {
                if (u(rng) < (night ? 0.25f : 0.5f)) {
                    c.rect(static_cast<int>(xx), static_cast<int>(yy), 5, 7, night ? hex(0xffd58a, 0.8f) : hex(0xe8f2fa, 0.7f));
                }
            }
        }
        x += tw + 4;
    }
    if (night) {
        c.crescent(wx + ww * 0.8f, wy + wh * 0.2f, 22, 9, -6, 20, hex(0xfff6e0, 0.9f));
    }
    // Window frame and mullions.
    const Rgba frame = night ? hex(0x3a3456) : hex(0xf7f3ea);
    c.rect(static_cast<int>(wx) - 8, static_cast<int>(wy) - 8, static_cast<int>(ww) + 16, 8, frame);
    c.rect(static_cast<int>(wx) - 8, static_cast<int>(wy + wh), static_cast<int>(ww) + 16, 14, frame);
    c.rect(static_cast<int>(wx) - 8, static_cast<int>(wy), 8, static_cast<int>(wh), frame);
    c.rect(static_cast<int>(wx + ww), static_cast<int>(wy), 8, static_cast<int>(wh), frame);
    for (int i = 1; i < 3; ++i) {
        // The two mullions split the glass into thirds, and the shift by 3 centres the 6-pixel
        // bar. On the 640-wide canvas ww / 3 is about 179, which puts the first bar at 227.
        c.rect(static_cast<int>(wx + ww * i / 3) - 3, static_cast<int>(wy), 6, static_cast<int>(wh), frame);
    }
    // Floor and desks.
    const float floorY = h * 0.68f;
    for (int y = static_cast<int>(floorY); y < c.height(); ++y) {
        const float t = (y - floorY) / (h - floorY);
        c.rect(0, y, c.width(), 1, night ? mix(hex(0x221c36), hex(0x120f22), t) : mix(hex(0xb79f82), hex(0x8c735a), t));
    }
    for (int d = 0; d < 3; ++d) {
        // Desks start at 0.06, 0.38 and 0.70 of the width and are 0.26 wide, so the last one ends
        // at 0.96 and stays on the canvas. A fourth would start beyond the right edge.
        const float dx = w * (0.06f + d * 0.32f), dw = w * 0.26f, dy = floorY - 10;
        roundRect(c, dx, dy, dw, 18, 4, night ? hex(0x3b3150) : hex(0x6e5a48));
        c.rect(static_cast<int>(dx + 10), static_cast<int>(dy + 18), 8, 70, night ? hex(0x2b2440) : hex(0x5a4a3c));
        c.rect(static_cast<int>(dx + dw - 18), static_cast<int>(dy + 18), 8, 70, night ? hex(0x2b2440) : hex(0x5a4a3c));
        // Monitor, lit at night.
        const float mx = dx + dw * 0.2f, my = dy - 70;
        roundRect(c, mx, my, dw * 0.6f, 60, 5, hex(0x2a2a35));
        roundRect(c, mx + 5, my + 5, dw * 0.6f - 10, 50, 3, night ? hex(0x7fb6ff, 0.9f) : hex(0x50607a));
        // The stand fills the 10 pixels between the screen, which is 60 tall and starts 70 above
        // the desk, and the desk top. Changing either number alone leaves a gap or an overlap.
        c.rect(static_cast<int>(mx + dw * 0.3f) - 4, static_cast<int>(my + 60), 8, 10, hex(0x2a2a35));
        if (night) {
            c.disc(mx + dw * 0.3f, my + 30, 90, hex(0x7fb6ff, 0.06f), 80);
        }
    }
    // A hanging lamp glow at night, a plant by day.
    if (night) {
        c.disc(w * 0.5f, h * 0.06f, 160, hex(0xffc87a, 0.08f), 140);
    } else {
        roundRect(c, w * 0.86f, floorY + 40, 50, 60, 8, hex(0xc9774f));
        for (int i = 0; i < 7; ++i) {
            // Leaves fan out from 27 pixels left to 27 right of the pot's middle, while i % 3
            // lifts them by 0, 18 or 36 pixels. They come after the desks because the plant stands
            // in front of the third one.
            c.disc(w * 0.86f + 25 + (i - 3) * 9.0f, floorY + 20 - (i % 3) * 18.0f, 18, hex(0x4f9a5a, 0.9f));
        }
    }
}

// Paints from far to near: sky, sun and halo, clouds, towers, roof, tank, railing. Later shapes
// cover earlier ones, so moving a block changes what hides what. Tower tops fall between 0.38 and
// 0.54 of the height, and the sun's centre is at 0.52, so the skyline can cover part of the sun.
void drawRooftop(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(hex(0x3b2a5e), hex(0xf29a6b));
    c.disc(w * 0.3f, h * 0.52f, 60, hex(0xffe2a8, 0.95f), 3);
    c.disc(w * 0.3f, h * 0.52f, 200, hex(0xffb27a, 0.12f), 180);
    std::mt19937 rng(404);
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < 5; ++i) {
        const float cx = u(rng) * w, cy = h * (0.12f + u(rng) * 0.3f);
        ellipse(c, cx, cy, 90 + u(rng) * 80, 14 + u(rng) * 8, hex(0xffd1b0, 0.25f));
    }
    // Starting left of the canvas leaves no strip of sky at the edge. The extra 2 pixels of tower
    // height below reach under the roof floor, which is painted afterwards and hides any rounding
    // gap.
    float x = -10;
    while (x < w) {
        const float tw = 40 + u(rng) * 70, th = h * (0.08f + u(rng) * 0.16f);
        c.rect(static_cast<int>(x), static_cast<int>(h * 0.62f - th), static_cast<int>(tw), static_cast<int>(th) + 2,
               hex(0x3a2745));
        x += tw + 3;
    }
    // Roof floor, water tank and railing.
    c.rect(0, static_cast<int>(h * 0.62f), c.width(), c.height(), hex(0x5a4656));
    for (int y = static_cast<int>(h * 0.62f); y < c.height(); y += 40) {
        c.rect(0, y, c.width(), 2, hex(0x4a3848));
    }
    roundRect(c, w * 0.66f, h * 0.40f, w * 0.22f, h * 0.14f, 10, hex(0x6d5870));
    // The legs run from the tank's underside at 0.54 of the height for another 0.08, ending on the
    // roof line at 0.62. These three fractions must change together.
    c.rect(static_cast<int>(w * 0.69f), static_cast<int>(h * 0.54f), 10, static_cast<int>(h * 0.08f), hex(0x4b3a4c));
    c.rect(static_cast<int>(w * 0.84f), static_cast<int>(h * 0.54f), 10, static_cast<int>(h * 0.08f), hex(0x4b3a4c));
    const float railY = h * 0.60f;
    c.rect(0, static_cast<int>(railY) - 70, c.width(), 6, hex(0x2e2233));
    c.rect(0, static_cast<int>(railY) - 35, c.width(), 4, hex(0x2e2233));
    for (float px = 10; px < w; px += 46) {
        c.rect(static_cast<int>(px), static_cast<int>(railY) - 70, 5, 72, hex(0x2e2233));
    }
}

void drawPark(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(hex(0x9fd0f0), hex(0xfbeede));
    // One generator feeds the clouds first and the tree crowns later, so changing the number of
    // clouds also reshapes every tree.
    std::mt19937 rng(808);
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < 4; ++i) {
        const float cx = u(rng) * w, cy = h * (0.08f + u(rng) * 0.2f);
        for (int k = 0; k < 4; ++k) {
            // The four puffs sit at -45, -15, 15 and 45 pixels from the cloud's centre, and every
            // second one is 8 lower and 10 larger. The spacing is smaller than any radius, so they
            // merge into one cloud.
            c.disc(cx + (k - 1.5f) * 30, cy + (k % 2) * 8, 26 + k % 2 * 10, hex(0xffffff, 0.8f), 4);
        }
    }
    // Far hills, grass and the path.
    for (int y = static_cast<int>(h * 0.5f); y < c.height(); ++y) {
        const float t = (y - h * 0.5f) / (h * 0.5f);
        c.rect(0, y, c.width(), 1, mix(hex(0x9cc98a), hex(0x5f9a56), t));
    }
    // Both hills are full ellipses centred near the horizon. The upper halves rise into the sky,
    // and the lower halves lie over the grass in similar greens, so they have to follow the grass.
    ellipse(c, w * 0.2f, h * 0.5f, w * 0.5f, 60, hex(0x8cbf7c));
    ellipse(c, w * 0.85f, h * 0.51f, w * 0.45f, 50, hex(0x86b978));
    // Corner points as x, y pairs in order around the outline. The path widens from 0.16 of the
    // width at the far end to 0.90 at the bottom edge, which gives the depth.
    const float path[] = {w * 0.42f, h * 0.52f, w * 0.58f, h * 0.52f, w * 0.95f, h, w * 0.05f, h};
    polygon(c, path, 4, hex(0xe8d6b4));
    // Cherry trees on both sides.
    auto tree = [&](float tx, float ty, float s) {
        c.rect(static_cast<int>(tx - 8 * s), static_cast<int>(ty), static_cast<int>(16 * s), static_cast<int>(140 * s),
               hex(0x6e4b3a));
        // Blossom centres scatter around a point just above the trunk's top, with the vertical
        // spread flattened to 60 percent. Painting them after the trunk hides its upper end.
        for (int i = 0; i < 14; ++i) {
            const float a = u(rng) * 6.2831f, r = u(rng) * 80 * s;
            c.disc(tx + std::cos(a) * r, ty - 20 * s + std::sin(a) * r * 0.6f, (34 + u(rng) * 20) * s,
                   mix(hex(0xf6b8c8), hex(0xfde3ea), u(rng)));
        }
    };
    // A trunk is 140 * s pixels long, so ty and s together decide where it meets the ground. On
    // the tall canvas the first starts near 409 and ends near 577, just below the horizon at 568.
    tree(w * 0.12f, h * 0.36f, 1.2f);
    tree(w * 0.9f, h * 0.38f, 1.0f);
    tree(w * 0.7f, h * 0.44f, 0.6f);
    // A bench.
    roundRect(c, w * 0.62f, h * 0.66f, 150, 14, 4, hex(0x8a5a3c));
    roundRect(c, w * 0.62f, h * 0.63f, 150, 10, 4, hex(0x8a5a3c));
    c.rect(static_cast<int>(w * 0.62f + 10), static_cast<int>(h * 0.66f + 14), 8, 40, hex(0x4a3a30));
    c.rect(static_cast<int>(w * 0.62f + 132), static_cast<int>(h * 0.66f + 14), 8, 40, hex(0x4a3a30));
}

} // namespace

// Returns false at the first picture that cannot be saved; those written before it stay on disk.
// Each painter seeds its own generator, so the order of the drawing calls does not affect the
// pictures.
bool makeBackgrounds(const std::filesystem::path& assets) {
    struct Shape {
        const char* folder;
        int w, h;
    };
    for (const Shape& shape : {Shape{"images/16-9/bg", 640, 1136}, Shape{"images/4-3/bg", 768, 1024}}) {
        const std::filesystem::path dir = assets / shape.folder;
        Canvas day(shape.w, shape.h), night(shape.w, shape.h), roof(shape.w, shape.h), park(shape.w, shape.h);
        drawOffice(day, false);
        drawOffice(night, true);
        drawRooftop(roof);
        drawPark(park);
        if (!day.save(dir / "office_day.png") || !night.save(dir / "office_night.png") ||
            !roof.save(dir / "rooftop_dusk.png") || !park.save(dir / "park_morning.png")) {
            return false;
        }
    }
    return true;
}

} // namespace story

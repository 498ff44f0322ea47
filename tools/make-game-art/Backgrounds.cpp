// The studio room behind the development screen, one mood per chapter:
// the wall, a wide window on the city and the floor, in flat bands so the
// panels in front stay readable.
#include "GameArt.h"

#include <random>

namespace gameart {

namespace {

struct Mood {
    const char* name;
    uint32_t wallTop, wallBottom, sky, city, floor;
    float lights; // share of lit windows outside
};

void drawRoom(Canvas& c, const Mood& m, uint32_t seed) {
    const int w = c.width(), h = c.height();
    c.verticalGradient(hex(m.wallTop), hex(m.wallBottom));
    // The window: sky and the towers outside.
    const int wx = 40, wy = 150, ww = w - 80, wh = 380;
    for (int y = 0; y < wh; ++y) {
        c.rect(wx, wy + y, ww, 1, mix(hex(m.sky), hex(m.wallBottom), static_cast<float>(y) / wh * 0.6f));
    }
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> tower(40, 90), height(80, 300);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int x = wx; x < wx + ww;) {
        const int tw = tower(rng), th = height(rng);
        const int top = wy + wh - th;
        c.rect(x, top, std::min(tw, wx + ww - x), th, hex(m.city));
        for (int yy = top + 10; yy < wy + wh - 10; yy += 18) {
            for (int xx = x + 6; xx < x + tw - 8 && xx < wx + ww - 8; xx += 14) {
                if (unit(rng) < m.lights) {
                    c.rect(xx, yy, 6, 8, hex(0xffd98a, 0.75f));
                }
            }
        }
        x += tw + 4;
    }
    // Window frame and cross bars.
    c.rect(wx - 8, wy - 8, ww + 16, 8, hex(0x10132a));
    c.rect(wx - 8, wy + wh, ww + 16, 10, hex(0x10132a));
    c.rect(wx - 8, wy, 8, wh, hex(0x10132a));
    c.rect(wx + ww, wy, 8, wh, hex(0x10132a));
    c.rect(w / 2 - 3, wy, 6, wh, hex(0x10132a));
    // Floor and a skirting board.
    c.rect(0, h - 360, w, 360, hex(m.floor));
    c.rect(0, h - 362, w, 6, hex(0x000000, 0.3f));
    for (int y = h - 340; y < h; y += 40) {
        c.rect(0, y, w, 2, hex(0x000000, 0.12f));
    }
}

} // namespace

bool makeBackgrounds(const std::filesystem::path& assets) {
    const Mood moods[] = {
        {"bg_game_bg1.png", 0x2a2f5a, 0x1a1d3a, 0x141a44, 0x0b0e24, 0x3a2e38, 0.35f},
        {"bg_game_bg2.png", 0x33305e, 0x1f1c3c, 0x2a1c4a, 0x120c26, 0x3c3040, 0.45f},
        {"bg_game_bg3.png", 0x24405a, 0x16283a, 0x0f2a44, 0x081624, 0x2e3a40, 0.30f},
        {"bg_game_bg4.png", 0x4a3450, 0x2a1c30, 0x5a2c40, 0x1a0c18, 0x40303a, 0.25f},
        {"bg_game_bg5.png", 0x2c2c40, 0x18182a, 0x101024, 0x06060f, 0x34303a, 0.55f},
        {"bg_game_bg6a.png", 0x3a2a2a, 0x201616, 0x3a1a1a, 0x140808, 0x3a2c2a, 0.20f},
        {"bg_game_bg6b.png", 0x2a3a3a, 0x162020, 0x103030, 0x061414, 0x2c3a38, 0.40f},
        {"bg_game_bg7.png", 0x40406a, 0x26264a, 0x6a5a9a, 0x2a2450, 0x403a50, 0.65f},
    };
    bool ok = true;
    uint32_t seed = 20261224;
    for (const Mood& m : moods) {
        Canvas c(640, 1136);
        drawRoom(c, m, seed++);
        ok &= c.save(assets / "images/bg" / m.name);
    }
    return ok;
}

} // namespace gameart

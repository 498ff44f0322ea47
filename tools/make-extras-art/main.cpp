// Draws the extras' own picture: the locked tile the gallery shows for an
// event picture not seen yet (the size of a tile, half an event picture), a
// night-blue card with the dialog's gold edge and a padlock.
//
//   make-extras-art <assets folder>
//
// Drawn from code only, so the output is the same on every run.

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "../art-kit/Canvas.h"
#include "../art-kit/RoundRect.h"

namespace {

using art::Canvas;
using art::hex;

void drawLockedTile(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    art::fillRoundRect(c, 2, 2, w - 4, h - 4, 14, hex(0x2a2650, 0.95f), hex(0x15122c, 0.95f));
    art::strokeRoundRect(c, 2, 2, w - 4, h - 4, 14, 2.5f, hex(0xffd58a, 0.7f));
    // Faint stars, as on the night screens behind.
    const float stars[][2] = {{30, 34}, {62, 140}, {200, 28}, {212, 120}, {118, 22}, {170, 156}, {40, 96}};
    for (const auto& s : stars) {
        c.disc(s[0], s[1], 1.6f, hex(0xd8d0f0, 0.55f), 1.0f);
    }
    const float cx = w / 2, cy = h / 2 + 8;
    c.ring(cx, cy - 20, 15, 5, hex(0xb8b0d8));
    art::fillRoundRect(c, cx - 26, cy - 16, 52, 42, 8, hex(0xd8d0f0), hex(0x9c94c0));
    c.disc(cx, cy + 2, 5, hex(0x15122c), 1.2f);
    c.line(cx, cy + 2, cx, cy + 14, 4, hex(0x15122c));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-extras-art <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    Canvas tile(240, 180);
    drawLockedTile(tile);
    return tile.save(assets / "images/parts/extras/extras_tile_locked.png") ? 0 : 1;
}

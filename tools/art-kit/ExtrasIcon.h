// The extras' icon, shared by the title's and the chapter select's buttons:
// a framed picture (a hill under a sun) with a music note at its corner, for
// the gallery and the music room behind the button.
#pragma once

#include "Canvas.h"

namespace art {

inline void drawExtrasIcon(Canvas& c, float cx, float cy, const Rgba& ink, const Rgba& accent, const Rgba& ground) {
    const float w = 36, h = 28, x = cx - w / 2 - 3, y = cy - h / 2 - 2;
    c.line(x, y, x + w, y, 3, ink);
    c.line(x + w, y, x + w, y + h, 3, ink);
    c.line(x + w, y + h, x, y + h, 3, ink);
    c.line(x, y + h, x, y, 3, ink);
    c.disc(x + w - 9, y + 8, 4, accent, 1.2f);
    c.line(x + 4, y + h - 4, x + 14, y + 12, 3, ink);
    c.line(x + 14, y + 12, x + 24, y + h - 4, 3, ink);
    // The note: a head and a stem with its flag, over the frame's corner.
    const float nx = cx + 15, ny = cy + 14;
    c.disc(nx, ny, 6.5f, ground, 1.0f);
    c.disc(nx, ny, 5, accent, 1.2f);
    c.line(nx + 4, ny, nx + 4, ny - 16, 2.5f, accent);
    c.line(nx + 4, ny - 16, nx + 10, ny - 11, 2.5f, accent);
}

} // namespace art

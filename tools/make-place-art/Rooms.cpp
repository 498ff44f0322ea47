// The five new story backgrounds. Flat, soft shapes in the palette of the
// office and rooftop pictures already on the story screen; every size is a
// share of the canvas so the tall and the 4:3 picture show the same place.

#include "Places.h"

#include <cmath>

namespace places {

namespace {

using Rng = std::mt19937;

// Every call moves the generator on, so the number and order of calls decide the picture as much
// as the seed does. An extra call in the middle changes whatever is drawn from the same generator
// after it.
float unit(Rng& rng) { return std::uniform_real_distribution<float>(0, 1)(rng); }

// The station platform in the morning: the canopy, the platform edge, the
// tracks, a train at the far end and the station's name board.
void drawStation(Canvas& c) {
    // Layers go from far to near, each hiding the lower edge of the one behind: skyline, tracks,
    // train, near platform, then canopy and board. Sizes are shares of w and h, while thin details
    // such as rails keep fixed pixel widths.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(hex(0xa9d4f2), hex(0xfbe8d6));
    // Running from -10 to w + 10 lets the canvas border cut through the outer towers. Their base
    // is the row where the far platform begins.
    skyline(c, -10, w + 10, h * 0.52f, h * 0.06f, h * 0.2f, hex(0xb9c9da), hex(0xeef5fb), 0.4f, 12);
    // The far platform and the tracks.
    band(c, 0, static_cast<int>(h * 0.52f), c.width(), static_cast<int>(h * 0.58f), hex(0x9a9a9e), hex(0x8a8a90));
    band(c, 0, static_cast<int>(h * 0.58f), c.width(), static_cast<int>(h * 0.7f), hex(0x6a6058), hex(0x5a5048));
    for (float ty : {0.61f, 0.655f}) {
        c.rect(0, static_cast<int>(h * ty), c.width(), 5, hex(0xc8c4c0));
    }
    // Sleepers are 14 wide with gaps of 20, laid over the rails at 0.6 opacity so that the rails
    // still show through.
    for (float sx = 0; sx < w; sx += 34) {
        c.rect(static_cast<int>(sx), static_cast<int>(h * 0.6f), 14, static_cast<int>(h * 0.07f), hex(0x4a4038, 0.6f));
    }
    // A train waiting at the far end, its windows catching the light.
    roundRect(c, w * 0.52f, h * 0.45f, w * 0.6f, h * 0.14f, 22, hex(0xf4f1ea));
    c.rect(static_cast<int>(w * 0.52f), static_cast<int>(h * 0.555f), static_cast<int>(w * 0.6f), 12, hex(0x3f8fc8));
    // The train starts at 0.52 of the width and is 0.6 wide, so it runs off the right side. Its
    // fifth window, from 0.96 to 1.03, is cut by the border as well.
    for (int i = 0; i < 5; ++i) {
        roundRect(c, w * 0.56f + i * w * 0.1f, h * 0.47f, w * 0.07f, h * 0.045f, 6, hex(0x5a7a9a));
        roundRect(c, w * 0.565f + i * w * 0.1f, h * 0.475f, w * 0.025f, h * 0.035f, 4, hex(0xcfe6f7, 0.7f));
    }
    // Our platform, its yellow edge and tactile stripe.
    band(c, 0, static_cast<int>(h * 0.7f), c.width(), c.height(), hex(0xc9c1b4), hex(0xa89e90));
    c.rect(0, static_cast<int>(h * 0.7f), c.width(), 14, hex(0xe8e2d6));
    c.rect(0, static_cast<int>(h * 0.72f), c.width(), 18, hex(0xf2c640));
    // The canopy above: a deep roof with its beams and pillars.
    band(c, 0, 0, c.width(), static_cast<int>(h * 0.2f), hex(0x5a6470), hex(0x6e7884));
    // Pillars reach from the canopy at 0.2 down to 0.72, just past the near platform's edge at
    // 0.7, and are drawn after the platform so that they stand on it. The 40 wide cap starts 12 to
    // the left, which centres it on the 16 wide pillar.
    for (float bx = 20; bx < w; bx += w * 0.22f) {
        c.rect(static_cast<int>(bx), static_cast<int>(h * 0.2f), 16, static_cast<int>(h * 0.52f), hex(0x6e7884));
        c.rect(static_cast<int>(bx) - 12, static_cast<int>(h * 0.2f), 40, 10, hex(0x5a6470));
    }
    // Drawn after the pillars to cover the joint where their caps meet the roof.
    c.rect(0, static_cast<int>(h * 0.2f) - 8, c.width(), 10, hex(0x4a525c));
    // The name board hanging from the canopy, and a clock.
    roundRect(c, w * 0.18f, h * 0.24f, w * 0.5f, h * 0.075f, 8, hex(0xfdfaf2));
    c.rect(static_cast<int>(w * 0.18f), static_cast<int>(h * 0.3f), static_cast<int>(w * 0.5f), 6, hex(0x3f8fc8));
    // The hangers span exactly from the canopy's lower edge at 0.2 to the board's top at 0.24;
    // moving either means changing both lines.
    c.line(w * 0.26f, h * 0.2f, w * 0.26f, h * 0.24f, 4, hex(0x4a525c));
    c.line(w * 0.6f, h * 0.2f, w * 0.6f, h * 0.24f, 4, hex(0x4a525c));
    // The size follows the canvas height, 34 on the tall picture and 30 on the 4:3 one. Without
    // the font the board stays blank. The text's x of 0.43 is the board's middle, 0.18 + 0.25.
    if (TTF_Font* font = TTF_OpenFont(story::kJapaneseFont, static_cast<int>(h * 0.03f))) {
        c.text(font, "ほしなみ", w * 0.43f, h * 0.27f, hex(0x2a3448));
        TTF_CloseFont(font);
    }
    c.disc(w * 0.84f, h * 0.27f, h * 0.032f, hex(0xfdfaf2));
    c.ring(w * 0.84f, h * 0.27f, h * 0.032f, 5, hex(0x4a525c));
    c.line(w * 0.84f, h * 0.27f, w * 0.84f, h * 0.252f, 4, hex(0x2a2a35));
    // This hand mixes a share of the width with a share of the height, so its angle differs
    // slightly between the two screen shapes.
    c.line(w * 0.84f, h * 0.27f, w * 0.855f, h * 0.276f, 3, hex(0x2a2a35));
}

// The cafe: warm wood, a window onto the street, the counter with its
// machine and cups, and the pendant lamps.
void drawCafe(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(hex(0xe9d2b0), hex(0xd4b48a));
    // The grooves run down to 0.7 of the height, but the counter drawn later begins at 0.62 and
    // hides their lower ends.
    for (float px = 0; px < w; px += 48) {
        c.rect(static_cast<int>(px), static_cast<int>(h * 0.55f), 3, static_cast<int>(h * 0.15f), hex(0xa27a52, 0.5f));
    }
    // The window with the street: trees and a passing bus-stop roof.
    const float wx = w * 0.1f, wy = h * 0.16f, ww = w * 0.5f, wh = h * 0.3f;
    // The view is painted first, then the street and finally the wooden frame, which tidies the
    // edges of what lies behind it.
    band(c, static_cast<int>(wx), static_cast<int>(wy), static_cast<int>(ww), static_cast<int>(wy + wh), hex(0xbfe2f4),
         hex(0xf6eedc));
    Rng rng(31);
    for (int i = 0; i < 3; ++i) {
        const float tx = wx + ww * (0.15f + i * 0.35f);
        c.rect(static_cast<int>(tx) - 4, static_cast<int>(wy + wh * 0.5f), 8, static_cast<int>(wh * 0.5f), hex(0x7a5a42));
        // Six discs make a crown: centres up to 30 either side of the trunk, 0.3 to 0.5 of the way
        // down the window, radius 24 to 36. The three trees share one generator, so changing the
        // number of discs reshapes the later trees too.
        for (int k = 0; k < 6; ++k) {
            c.disc(tx + (unit(rng) - 0.5f) * 60, wy + wh * (0.3f + unit(rng) * 0.2f), 24 + unit(rng) * 12,
                   mix(hex(0x7fb86a), hex(0xa6d08a), unit(rng)));
        }
    }
    // Covers the feet of the trunks, which otherwise run down to the bottom of the window.
    c.rect(static_cast<int>(wx), static_cast<int>(wy + wh * 0.86f), static_cast<int>(ww), static_cast<int>(wh * 0.14f),
           hex(0xcfc6b6));
    const Rgba wood = hex(0x7a5236);
    // The bars lie just outside the glass. The top and bottom ones are 20 wider than the window so
    // that they also fill the corners above and below the 10 wide side bars.
    c.rect(static_cast<int>(wx) - 10, static_cast<int>(wy) - 10, static_cast<int>(ww) + 20, 10, wood);
    c.rect(static_cast<int>(wx) - 10, static_cast<int>(wy + wh), static_cast<int>(ww) + 20, 16, wood);
    c.rect(static_cast<int>(wx) - 10, static_cast<int>(wy), 10, static_cast<int>(wh), wood);
    c.rect(static_cast<int>(wx + ww), static_cast<int>(wy), 10, static_cast<int>(wh), wood);
    c.rect(static_cast<int>(wx + ww / 2) - 4, static_cast<int>(wy), 8, static_cast<int>(wh), wood);
    // Shelves of cups on the right wall.
    for (int s = 0; s < 3; ++s) {
        // Shelves are at 0.2, 0.3 and 0.4 of the height. A cup is 30 tall and starts 30 above the
        // shelf, so it rests on it; change both numbers together.
        const float sy = h * (0.2f + s * 0.1f);
        c.rect(static_cast<int>(w * 0.68f), static_cast<int>(sy), static_cast<int>(w * 0.28f), 8, wood);
        for (int k = 0; k < 4; ++k) {
            const float cx = w * 0.71f + k * w * 0.065f;
            const Rgba cup = k % 2 == 0 ? hex(0xfdfaf2) : hex(0xe0607a, 0.9f);
            roundRect(c, cx - 14, sy - 30, 28, 30, 6, cup);
            c.ring(cx + 16, sy - 16, 7, 4, cup);
        }
    }
    // The counter with the coffee machine.
    band(c, 0, static_cast<int>(h * 0.62f), c.width(), static_cast<int>(h * 0.66f), hex(0x9a6a44), hex(0x8a5c3a));
    band(c, 0, static_cast<int>(h * 0.66f), c.width(), c.height(), hex(0x6e4a30), hex(0x4a3020));
    for (float px = 0; px < w; px += 80) {
        // The height asked for is the whole canvas although the line starts at 0.66, so this
        // relies on rect leaving out the rows below the border.
        c.rect(static_cast<int>(px), static_cast<int>(h * 0.66f), 4, c.height(), hex(0x5a3a24));
    }
    // The machine's top at 0.5 plus its height of 0.12 gives 0.62, the counter's top, so it stands
    // on the counter without a gap.
    roundRect(c, w * 0.68f, h * 0.5f, w * 0.2f, h * 0.12f, 10, hex(0x4a4a52));
    roundRect(c, w * 0.7f, h * 0.52f, w * 0.16f, h * 0.04f, 6, hex(0x9aa2aa));
    c.rect(static_cast<int>(w * 0.76f), static_cast<int>(h * 0.56f), 10, static_cast<int>(h * 0.03f), hex(0x2a2a35));
    roundRect(c, w * 0.745f, h * 0.595f, 36, 24, 6, hex(0xfdfaf2));
    // Pendant lamps and their glow.
    for (int i = 0; i < 3; ++i) {
        const float lx = w * (0.2f + i * 0.3f);
        c.line(lx, 0, lx, h * 0.08f, 3, hex(0x3a2a20));
        // The shade's narrow end meets the cord at 0.08 of the height and widens from 28 to 60 at
        // 0.11. The glow comes last in the loop, tinting what is already painted around the lamp.
        const float shade[] = {lx - 30, h * 0.11f, lx + 30, h * 0.11f, lx + 14, h * 0.08f, lx - 14, h * 0.08f};
        polygon(c, shade, 4, hex(0x3f6a4a));
        c.disc(lx, h * 0.115f, 10, hex(0xfff0c0));
        c.disc(lx, h * 0.14f, 120, hex(0xffd890, 0.1f), 110);
    }
}

// The meeting room: the whiteboard with notes, the wall screen, the long
// table and the blinds.
void drawMeetingRoom(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(hex(0xe6e8ec), hex(0xd0d4da));
    // Blinds on the left.
    const float bx = w * 0.04f, by = h * 0.14f, bw = w * 0.26f, bh = h * 0.36f;
    band(c, static_cast<int>(bx), static_cast<int>(by), static_cast<int>(bw), static_cast<int>(by + bh), hex(0x9fc8ea),
         hex(0xe4f0f8));
    // Slats of 9 every 16 pixels leave strips of 7 where the sky behind shows.
    for (float y = by; y < by + bh; y += 16) {
        c.rect(static_cast<int>(bx), static_cast<int>(y), static_cast<int>(bw), 9, hex(0xf4f4f2, 0.85f));
    }
    // The whiteboard, its notes and a marker drawing of a flow.
    const float wx = w * 0.36f, wy = h * 0.13f, ww = w * 0.6f, wh = h * 0.3f;
    // A larger grey plate goes down first; the white face on top leaves 8 pixels of it as the
    // frame.
    roundRect(c, wx - 8, wy - 8, ww + 16, wh + 16, 8, hex(0x9aa2aa));
    roundRect(c, wx, wy, ww, wh, 4, hex(0xfbfcfd));
    const Rgba notes[] = {hex(0xffe58a), hex(0xffb8c8), hex(0xb8e4c0), hex(0xb8d8ff)};
    for (int i = 0; i < 6; ++i) {
        // Six notes fill three columns and two rows, with i % 3 as the column and the whole-number
        // i / 3 as the row: note 4 is at 0.22 across and 0.52 down. There are four colours, so
        // notes 4 and 5 repeat the first two.
        const float nx = wx + ww * (0.06f + (i % 3) * 0.16f), ny = wy + wh * (0.1f + (i / 3) * 0.42f);
        roundRect(c, nx, ny, ww * 0.13f, wh * 0.3f, 3, notes[i % 4]);
        c.line(nx + 8, ny + wh * 0.1f, nx + ww * 0.1f, ny + wh * 0.1f, 3, hex(0x5a5a66, 0.6f));
        c.line(nx + 8, ny + wh * 0.18f, nx + ww * 0.08f, ny + wh * 0.18f, 3, hex(0x5a5a66, 0.6f));
    }
    // The flow drawing starts at 0.58 of the board, clear of the notes, whose last column ends at
    // 0.06 + 0.32 + 0.13 = 0.51.
    const float fx = wx + ww * 0.58f;
    c.ring(fx + ww * 0.08f, wy + wh * 0.3f, wh * 0.12f, 4, hex(0x3f8fc8));
    c.ring(fx + ww * 0.3f, wy + wh * 0.3f, wh * 0.12f, 4, hex(0xe0607a));
    c.line(fx + ww * 0.13f, wy + wh * 0.3f, fx + ww * 0.25f, wy + wh * 0.3f, 4, hex(0x3a3a46));
    c.line(fx + ww * 0.19f, wy + wh * 0.55f, fx + ww * 0.19f, wy + wh * 0.85f, 4, hex(0x3a3a46));
    c.line(fx + ww * 0.05f, wy + wh * 0.7f, fx + ww * 0.33f, wy + wh * 0.7f, 4, hex(0x5aa65a));
    c.rect(static_cast<int>(wx), static_cast<int>(wy + wh), static_cast<int>(ww), 10, hex(0x9aa2aa));
    // Floor, the long table and the chairs' backs.
    band(c, 0, static_cast<int>(h * 0.64f), c.width(), c.height(), hex(0x8a8f9a), hex(0x6a6f7a));
    roundRect(c, w * 0.02f, h * 0.6f, w * 0.96f, h * 0.05f, 12, hex(0xc8a27a));
    c.rect(static_cast<int>(w * 0.02f), static_cast<int>(h * 0.645f), static_cast<int>(w * 0.96f), 10, hex(0x9a7a5a));
    // The chair backs cover 0.52 to 0.61 of the height and the table begins at 0.6. Being drawn
    // after it, they overlap its far edge and appear in front.
    for (int i = 0; i < 4; ++i) {
        const float cx = w * (0.14f + i * 0.24f);
        roundRect(c, cx - w * 0.07f, h * 0.52f, w * 0.14f, h * 0.09f, 16, hex(0x4a5466));
    }
    // A plant in the corner.
    roundRect(c, w * 0.05f, h * 0.52f, 44, 60, 8, hex(0xf4f4f2));
    for (int i = 0; i < 6; ++i) {
        // Leaves spread from 25 left to 25 right of the pot's middle, which is 22 in from its
        // side. i % 3 lifts them by 0, 16 and 32, giving two rising groups of three.
        c.disc(w * 0.05f + 22 + (i - 2.5f) * 10, h * 0.5f - (i % 3) * 16, 16, hex(0x4f9a5a, 0.9f));
    }
}

// The office at dawn: a long window onto the waking city, the sun between
// the towers, desks left as the night left them.
void drawOfficeDawn(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(hex(0xcdb8c8), hex(0xb8a0a8));
    const float wx = w * 0.05f, wy = h * 0.1f, ww = w * 0.9f, wh = h * 0.42f;
    // Two bands make a three-colour sky. They share the colour at the join and compute its row
    // with the same expression, so neither a gap nor a step in colour appears there.
    band(c, static_cast<int>(wx), static_cast<int>(wy), static_cast<int>(ww), static_cast<int>(wy + wh * 0.55f),
         hex(0x5a5a9a), hex(0xe89a8a));
    band(c, static_cast<int>(wx), static_cast<int>(wy + wh * 0.55f), static_cast<int>(ww), static_cast<int>(wy + wh),
         hex(0xe89a8a), hex(0xfbd6a0));
    // The sun is drawn before the skyline so that towers can hide it. Its centre is 0.22 of the
    // window's height above the sill, and towers rise 0.15 to 0.5.
    c.disc(wx + ww * 0.62f, wy + wh * 0.78f, 46, hex(0xfff2c8), 3);
    c.disc(wx + ww * 0.62f, wy + wh * 0.78f, 170, hex(0xffd08a, 0.18f), 150);
    skyline(c, wx, wx + ww, wy + wh, wh * 0.15f, wh * 0.5f, hex(0x6a5070), hex(0xffd58a), 0.12f, 77);
    const Rgba frame = hex(0xeae2e6);
    c.rect(static_cast<int>(wx) - 8, static_cast<int>(wy) - 8, static_cast<int>(ww) + 16, 8, frame);
    c.rect(static_cast<int>(wx) - 8, static_cast<int>(wy + wh), static_cast<int>(ww) + 16, 14, frame);
    // The loop includes 4, giving five bars: one on each side of the window and three dividing it
    // into quarters. Taking off 4 centres the 8 wide bar on its line.
    for (int i = 0; i <= 4; ++i) {
        c.rect(static_cast<int>(wx + ww * i / 4) - 4, static_cast<int>(wy), 8, static_cast<int>(wh), frame);
    }
    // Floor in the long morning light.
    band(c, 0, static_cast<int>(h * 0.66f), c.width(), c.height(), hex(0x9a7e7a), hex(0x6a5258));
    // The light widens from 0.45 of the width at the wall to 0.9 at the front and passes the right
    // border. It lies over the floor but under the desks, which are drawn next and so stay
    // untinted.
    const float beam[] = {w * 0.3f, h * 0.66f, w * 0.75f, h * 0.66f, w * 1.1f, h, w * 0.2f, h};
    polygon(c, beam, 4, hex(0xffd8a8, 0.18f));
    // Two desks, one monitor still on, cups and a jacket on the chair.
    for (int d = 0; d < 2; ++d) {
        const float dx = w * (0.06f + d * 0.5f), dw = w * 0.4f, dy = h * 0.64f;
        roundRect(c, dx, dy, dw, 18, 4, hex(0x5a4654));
        c.rect(static_cast<int>(dx + 12), static_cast<int>(dy + 18), 8, 70, hex(0x4a3a46));
        c.rect(static_cast<int>(dx + dw - 20), static_cast<int>(dy + 18), 8, 70, hex(0x4a3a46));
        // The monitor starts 76 above the desk: 66 for the case and 10 for the stand. The stand is
        // centred because the case is half the desk wide and the stand sits a quarter further in.
        const float mx = dx + dw * 0.25f, my = dy - 76;
        roundRect(c, mx, my, dw * 0.5f, 66, 5, hex(0x2a2a35));
        roundRect(c, mx + 5, my + 5, dw * 0.5f - 10, 56, 3, d == 0 ? hex(0x7fb6ff, 0.9f) : hex(0x4a4a5a));
        c.rect(static_cast<int>(mx + dw * 0.25f) - 4, static_cast<int>(my + 66), 8, 10, hex(0x2a2a35));
        for (int k = 0; k < 2; ++k) {
            roundRect(c, dx + dw * (0.82f + k * 0.08f) - 12, dy - 28, 22, 28, 5, hex(0xfdfaf2));
        }
    }
    // A stack of printed bug reports on the floor by the desk.
    for (int k = 0; k < 4; ++k) {
        // Each bundle is 12 thick but only 10 higher than the last, so they overlap by 2 with no
        // floor showing between them, and each slips 3 to the right.
        roundRect(c, w * 0.44f + k * 3.0f, h * 0.78f - k * 10.0f, w * 0.14f, 12, 3, k % 2 ? hex(0xfdfaf2) : hex(0xeee6da));
    }
}

// The rooftop in the morning: a clear sky going gold at the horizon, the
// sun just up, birds, the water tank and the railing.
void drawRooftopMorning(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(hex(0x8cc4ee), hex(0xfde2b0));
    c.disc(w * 0.72f, h * 0.5f, 54, hex(0xfff6d8, 0.95f), 3);
    c.disc(w * 0.72f, h * 0.5f, 220, hex(0xffe0a0, 0.16f), 200);
    // Clouds and birds share this generator. The four clouds take four numbers each, so the birds
    // begin at the seventeenth; adding a cloud would move all of them.
    Rng rng(505);
    for (int i = 0; i < 4; ++i) {
        const float cx = unit(rng) * w, cy = h * (0.1f + unit(rng) * 0.25f);
        ellipse(c, cx, cy, 80 + unit(rng) * 70, 12 + unit(rng) * 8, hex(0xffffff, 0.5f));
    }
    for (int i = 0; i < 5; ++i) {
        const float bx = w * (0.2f + unit(rng) * 0.5f), by = h * (0.2f + unit(rng) * 0.15f), s = 8 + unit(rng) * 6;
        // Two strokes meeting at bx, by form the bird, with s from 8 to 14 as its reach. The right
        // wing tip is slightly higher, which tilts it.
        c.line(bx - s, by - s * 0.4f, bx, by, 3, hex(0x4a4a5a));
        c.line(bx, by, bx + s, by - s * 0.5f, 3, hex(0x4a4a5a));
    }
    skyline(c, -10, w + 10, h * 0.62f, h * 0.03f, h * 0.1f, hex(0x8a94a8), hex(0xfff2d0), 0.2f, 909);
    band(c, 0, static_cast<int>(h * 0.62f), c.width(), c.height(), hex(0xa89aa0), hex(0x7a6e78));
    // Starts from the same rounded row as the roof surface, so the first seam lies exactly on its
    // upper edge.
    for (int y = static_cast<int>(h * 0.62f); y < c.height(); y += 40) {
        c.rect(0, y, c.width(), 2, hex(0x6a5e68, 0.6f));
    }
    // The water tank on its legs, a ladder up its side.
    roundRect(c, w * 0.06f, h * 0.4f, w * 0.22f, h * 0.14f, 12, hex(0x6e6474));
    c.rect(static_cast<int>(w * 0.06f), static_cast<int>(h * 0.45f), static_cast<int>(w * 0.22f), 6, hex(0x5a5262));
    // The legs start at 0.54, the tank's underside, and end at 0.62, where the roof begins.
    c.rect(static_cast<int>(w * 0.08f), static_cast<int>(h * 0.54f), 10, static_cast<int>(h * 0.08f), hex(0x4a4250));
    c.rect(static_cast<int>(w * 0.25f), static_cast<int>(h * 0.54f), 10, static_cast<int>(h * 0.08f), hex(0x4a4250));
    // Rungs are 14 apart and 22 wide, and the two uprights below are set at 0 and 20 from the same
    // x to hold their ends. Move the ladder by changing all three lines.
    for (float ly = h * 0.42f; ly < h * 0.6f; ly += 14) {
        c.rect(static_cast<int>(w * 0.3f), static_cast<int>(ly), 22, 3, hex(0x4a4250));
    }
    c.rect(static_cast<int>(w * 0.3f), static_cast<int>(h * 0.41f), 3, static_cast<int>(h * 0.21f), hex(0x4a4250));
    c.rect(static_cast<int>(w * 0.3f) + 20, static_cast<int>(h * 0.41f), 3, static_cast<int>(h * 0.21f), hex(0x4a4250));
    const float railY = h * 0.6f;
    c.rect(0, static_cast<int>(railY) - 70, c.width(), 6, hex(0x5a5260));
    c.rect(0, static_cast<int>(railY) - 35, c.width(), 4, hex(0x5a5260));
    for (float px = 10; px < w; px += 46) {
        // Posts start level with the top rail, 70 above railY, and end 2 below it. The railing is
        // painted last so that it passes in front of the tank and ladder.
        c.rect(static_cast<int>(px), static_cast<int>(railY) - 70, 5, 72, hex(0x5a5260));
    }
}

} // namespace

void skyline(Canvas& c, float x0, float x1, float baseY, float minH, float maxH, const Rgba& body,
             const Rgba& window, float litShare, unsigned seed) {
    // The seed fixes the whole row, so a call with the same arguments gives the same towers.
    // Callers draw the ground afterwards, starting at baseY.
    Rng rng(seed);
    float x = x0;
    while (x < x1) {
        const float tw = 34 + unit(rng) * 60, th = minH + unit(rng) * (maxH - minH);
        // The last tower is trimmed to end at x1: from x 440 with x1 462, a width of 60 becomes
        // 22. The step below still uses the full width, at least 34 plus a gap of 4, so the loop
        // always ends.
        const float bw = std::min(tw, x1 - x);
        // The extra row makes up for rounding down twice. With baseY 260 and height 50.5 the top
        // is row 209, and 50 rows would stop at 258, leaving row 259 bare.
        c.rect(static_cast<int>(x), static_cast<int>(baseY - th), static_cast<int>(bw), static_cast<int>(th) + 1, body);
        for (float yy = baseY - th + 8; yy < baseY - 8; yy += 16) {
            for (float xx = x + 6; xx < x + bw - 8; xx += 12) {
                // One number is drawn per window place whether it is lit or not, so changing
                // litShare alters the lights but leaves the towers as they were. A share of 0.12
                // lights about one in eight. Towers 14 wide or less get no windows.
                if (unit(rng) < litShare) {
                    c.rect(static_cast<int>(xx), static_cast<int>(yy), 5, 7, window);
                }
            }
        }
        x += tw + 4;
    }
}

bool makePlaces(const std::filesystem::path& assets) {
    struct Shape {
        const char* folder;
        int w, h;
    };
    struct Place {
        const char* file;
        void (*draw)(Canvas&);
    };
    const Place places[] = {{"station_morning.png", drawStation},
                            {"cafe_day.png", drawCafe},
                            {"meeting_room.png", drawMeetingRoom},
                            {"office_dawn.png", drawOfficeDawn},
                            {"rooftop_morning.png", drawRooftopMorning}};
    // Both shapes use the same file names in different folders, giving ten pictures. The drawing
    // functions learn the size only from the canvas, so a further shape needs just an entry here.
    for (const Shape& shape : {Shape{"images/16-9/bg", 640, 1136}, Shape{"images/4-3/bg", 768, 1024}}) {
        for (const Place& place : places) {
            Canvas c(shape.w, shape.h);
            place.draw(c);
            // The first failed save stops the whole run; pictures saved before it remain on disk.
            if (!c.save(assets / shape.folder / place.file)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace places

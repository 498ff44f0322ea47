// One member on stage: hair style, clothes and accessories from the look,
// arms, eyes, brows and mouth from the expression.

#include "Cast.h"

namespace cast {

using story::ellipse;
using story::polygon;
using story::roundRect;

namespace {

// The figure's own space: y grows downward, kH is the feet, and kCx = 210 is the axis most shapes
// mirror about. The canvases in makeCast and the size in the stage layout are 420 x 860 too, so a
// new size has to change there as well.
constexpr float kW = 420, kH = 860, kCx = kW / 2;
const Rgba kSkin = hex(0xf8dcc8), kSkinShade = hex(0xe8bfa6), kLine = hex(0x3a2a38);

// Hair that falls behind the head and shoulders.
void drawBackHair(Canvas& c, const Look& look) {
    // Short and Spiky take the default and put nothing behind the head.
    switch (look.hair) {
    case Hair::Long:
        roundRect(c, kCx - 114, 150, 228, 340, 90, look.hairShade);
        break;
    case Hair::Bob:
        roundRect(c, kCx - 118, 160, 236, 230, 70, look.hairShade);
        break;
    case Hair::Ponytail:
        ellipse(c, kCx + 96, 250, 44, 110, look.hairShade);
        ellipse(c, kCx + 118, 360, 30, 80, look.hairShade);
        break;
    case Hair::Braids:
        for (float side : {-1.0f, 1.0f}) {
            for (int i = 0; i < 6; ++i) {
                c.disc(kCx + side * (98 + i * 4.0f), 300 + i * 38.0f, 24 - i * 1.5f, look.hairShade);
            }
            c.disc(kCx + side * 122, 530, 10, look.jacket);
        }
        break;
    default:
        break;
    }
}

void drawBody(Canvas& c, const Look& look) {
    if (look.hoodie) {
        // The hood goes down before the torso, whose collar edge at y 410 then hides its lower
        // part; drawn later it would lie over the chest.
        ellipse(c, kCx, 420, 120, 44, look.jacketShade);
    }
    // Corners are x, y pairs and polygon takes the number of corners, so these twelve floats count
    // as 6.
    const float torso[] = {kCx - 150, kH, kCx - 132, 472, kCx - 62, 410, kCx + 62, 410, kCx + 132, 472, kCx + 150, kH};
    polygon(c, torso, 6, look.jacket);
    if (look.hoodie) {
        // A hoodie: a round neckline, its strings and a front pocket.
        ellipse(c, kCx, 418, 58, 26, look.inner);
        c.line(kCx - 22, 436, kCx - 26, 540, 6, hex(0xf4f4f0));
        c.line(kCx + 22, 436, kCx + 26, 540, 6, hex(0xf4f4f0));
        roundRect(c, kCx - 90, 690, 180, 90, 26, look.jacketShade);
    } else {
        // The shirt narrows from 92 wide at the collar to 60 at the hem, which leaves the jacket
        // visible on both sides as an open front.
        const float shirt[] = {kCx - 46, 412, kCx + 46, 412, kCx + 30, kH, kCx - 30, kH};
        polygon(c, shirt, 4, look.inner);
        const float lapelL[] = {kCx - 46, 412, kCx - 10, 520, kCx - 40, 560, kCx - 72, 432};
        const float lapelR[] = {kCx + 46, 412, kCx + 10, 520, kCx + 40, 560, kCx + 72, 432};
        polygon(c, lapelL, 4, look.jacketShade);
        polygon(c, lapelR, 4, look.jacketShade);
    }
    if (look.scarf) {
        const float knot[] = {kCx - 40, 412, kCx + 40, 412, kCx, 470};
        polygon(c, knot, 3, hex(0xf0d27a));
        const float tail[] = {kCx - 4, 450, kCx + 22, 454, kCx + 30, 560, kCx + 6, 548};
        polygon(c, tail, 4, hex(0xd8b252));
    }
}

// An arm hanging at the side runs off the bottom of the picture: the lower
// part of the figure stands behind the message window, which lets the stage
// show through, so no hand may be drawn there.
void drawHangingArm(Canvas& c, const Look& look, float side) {
    c.line(kCx + side * 134, 482, kCx + side * 158, kH + 40, 54, look.jacket);
}

// A bent arm: shoulder to elbow to hand, the hand drawn over the sleeve's end.
void drawBentArm(Canvas& c, const Look& look, float side, float elbowX, float elbowY, float handX, float handY) {
    c.line(kCx + side * 134, 482, kCx + side * elbowX, elbowY, 54, look.jacket);
    c.line(kCx + side * elbowX, elbowY, kCx + side * handX, handY, 46, look.jacket);
}

// Every hand stays above the window's top edge (picture row 560 on both
// screen shapes), so the window covers nothing but sleeves.
void drawArms(Canvas& c, const Look& look, Pose pose) {
    switch (pose) {
    case Pose::Smile: // a wave
        drawHangingArm(c, look, -1);
        c.line(kCx + 134, 482, kCx + 176, 330, 54, look.jacket);
        c.disc(kCx + 180, 300, 28, kSkin);
        for (int i = 0; i < 3; ++i) {
            c.line(kCx + 166 + i * 14.0f, 290, kCx + 162 + i * 20.0f, 260, 12, kSkin);
        }
        break;
    case Pose::Worry: // a hand at the back of the head
        drawHangingArm(c, look, -1);
        drawBentArm(c, look, 1, 168, 380, 120, 240);
        c.disc(kCx + 112, 226, 27, kSkin);
        break;
    case Pose::Surprise: // both hands up, palms out
        for (float side : {-1.0f, 1.0f}) {
            drawBentArm(c, look, side, 176, 590, 150, 470);
            c.disc(kCx + side * 148, 452, 27, kSkin);
            for (int i = 0; i < 3; ++i) {
                const float fx = kCx + side * (136 + i * 12.0f);
                c.line(fx, 440, fx + side * (i - 1) * 4.0f, 410, 11, kSkin);
            }
        }
        break;
    case Pose::Resolve: // a fist held before the chest
        drawHangingArm(c, look, -1);
        drawBentArm(c, look, 1, 170, 620, 70, 540);
        c.disc(kCx + 62, 526, 30, kSkin);
        for (int i = 0; i < 3; ++i) {
            c.line(kCx + 44 + i * 14.0f, 508, kCx + 44 + i * 14.0f, 518, 5, kSkinShade);
        }
        break;
    default:
        drawHangingArm(c, look, -1);
        drawHangingArm(c, look, 1);
        break;
    }
}

void drawHead(Canvas& c) {
    roundRect(c, kCx - 26, 340, 52, 80, 20, kSkinShade);
    // The head spans y 152 to 388, so a strip of 32 remains of the neck, which runs down to y 420.
    ellipse(c, kCx, 270, 100, 118, kSkin);
    ellipse(c, kCx - 104, 282, 14, 24, kSkinShade);
    ellipse(c, kCx + 104, 282, 14, 24, kSkinShade);
}

void drawFrontHair(Canvas& c, const Look& look) {
    // This cap reaches down to y 288, past the brows near y 250, so drawFace has to run after this
    // function.
    ellipse(c, kCx, 208, 114, 80, look.hairColor);
    const int bangs = look.hair == Hair::Bob ? 6 : 5;
    for (int i = 0; i < bangs; ++i) {
        // Strand centres run from 90 left to 90 right of the middle: 45 apart for five, 36 apart
        // for a bob's six. The division needs at least two strands.
        const float step = 180.0f / (bangs - 1);
        const float bx = kCx - 90 + i * step;
        const float drop = look.hair == Hair::Bob ? 250.0f : 262.0f + (i % 2) * 14.0f;
        const float bang[] = {bx - 28, 198, bx + 28, 198, bx + 4, drop};
        polygon(c, bang, 3, look.hairColor);
    }
    switch (look.hair) {
    case Hair::Long:
        roundRect(c, kCx - 120, 200, 40, 230, 20, look.hairColor);
        roundRect(c, kCx + 80, 200, 40, 230, 20, look.hairColor);
        // A hair clip in the name colour.
        roundRect(c, kCx + 50, 186, 40, 14, 7, look.jacket);
        break;
    case Hair::Bob:
        roundRect(c, kCx - 122, 196, 42, 178, 18, look.hairColor);
        roundRect(c, kCx + 80, 196, 42, 178, 18, look.hairColor);
        break;
    case Hair::Spiky:
        for (int i = 0; i < 6; ++i) {
            const float sx = kCx - 100 + i * 40.0f;
            // Bases 52 wide stand 40 apart and overlap by 12. The two remainders vary the tips:
            // spike 4 leans 10 and peaks at y 98, spike 5 leans 16 and peaks at y 88.
            const float spike[] = {sx - 26, 176, sx + 26, 176, sx + 10 + (i % 2) * 6.0f, 108 - (i % 3) * 10.0f};
            polygon(c, spike, 3, look.hairColor);
        }
        break;
    case Hair::Ponytail:
        c.disc(kCx + 104, 196, 14, look.jacket);
        break;
    case Hair::Braids:
        roundRect(c, kCx - 116, 200, 30, 120, 15, look.hairColor);
        roundRect(c, kCx + 86, 200, 30, 120, 15, look.hairColor);
        break;
    default: // short: trimmed sides over the ears
        roundRect(c, kCx - 114, 196, 28, 86, 14, look.hairColor);
        roundRect(c, kCx + 86, 196, 28, 86, 14, look.hairColor);
        break;
    }
}

// Brows from the inner end (nearer the nose) to the outer end.
void drawBrow(Canvas& c, const Look& look, float ex, float side, float innerY, float outerY) {
    c.line(ex - side * 18, innerY, ex + side * 16, outerY, 5, look.hairShade);
}

void drawFace(Canvas& c, const Look& look, Pose pose, bool eyesClosed) {
    for (float side : {-1.0f, 1.0f}) {
        const float ex = kCx + side * 40;
        if (pose == Pose::Smile) {
            c.line(ex - 16, 292, ex, 280, 6, kLine);
            c.line(ex, 280, ex + 16, 292, 6, kLine);
        } else if (eyesClosed) {
            c.line(ex - 15, 292, ex + 15, 292, 5, kLine);
        } else if (pose == Pose::Surprise) {
            // Wide open, small pupils.
            ellipse(c, ex, 288, 17, 23, hex(0xffffff));
            c.ring(ex, 288, 18, 4, kLine);
            ellipse(c, ex, 290, 7, 9, look.eyes);
            c.disc(ex - 2, 286, 2.5f, hex(0xffffff));
        } else {
            const float squeeze = pose == Pose::Worry ? 0.85f : pose == Pose::Resolve ? 0.8f : 1.0f;
            ellipse(c, ex, 290, 14, 19 * squeeze, kLine);
            ellipse(c, ex, 293, 10, 14 * squeeze, look.eyes);
            c.disc(ex - 4, 284, 4, hex(0xffffff));
            if (pose == Pose::Resolve) {
                // A firm upper lid.
                c.line(ex - 17, 276, ex + 17, 276, 5, kLine);
            }
        }
        switch (pose) {
        case Pose::Worry: // raised towards the middle
            drawBrow(c, look, ex, side, 246, 256);
            break;
        case Pose::Surprise: // high and round
            drawBrow(c, look, ex, side, 236, 234);
            break;
        case Pose::Resolve: // drawn down towards the middle
            drawBrow(c, look, ex, side, 260, 244);
            break;
        default: // level
            c.line(ex - 18, 254, ex + 16, 250 + side * 2, 5, look.hairShade);
            break;
        }
        c.disc(ex + side * 12, 322, 12, hex(0xf29a9a, pose == Pose::Smile ? 0.5f : 0.35f), 8);
        if (look.glasses) {
            c.ring(ex, 290, 27, 4, hex(0x2a2a35));
        }
    }
    if (look.glasses) {
        c.line(kCx - 13, 286, kCx + 13, 286, 4, hex(0x2a2a35));
    }
    switch (pose) {
    case Pose::Smile: {
        const float mouth[] = {kCx - 22, 328, kCx + 22, 328, kCx + 10, 348, kCx - 10, 348};
        polygon(c, mouth, 4, hex(0xc0505a));
        break;
    }
    case Pose::Worry:
        c.line(kCx - 14, 340, kCx - 4, 334, 4, hex(0xb0606a));
        c.line(kCx - 4, 334, kCx + 6, 340, 4, hex(0xb0606a));
        c.line(kCx + 6, 340, kCx + 14, 335, 4, hex(0xb0606a));
        break;
    case Pose::Surprise:
        ellipse(c, kCx, 342, 9, 12, hex(0xc0505a));
        break;
    case Pose::Resolve: // set, the corners a little up
        c.line(kCx - 16, 334, kCx + 16, 334, 5, hex(0xb0606a));
        c.line(kCx - 16, 334, kCx - 20, 330, 4, hex(0xb0606a));
        c.line(kCx + 16, 334, kCx + 20, 330, 4, hex(0xb0606a));
        break;
    default:
        c.line(kCx - 12, 336, kCx + 12, 336, 4, hex(0xb0606a));
        break;
    }
}

// Headphones resting round the neck, ear cups on the collar.
void drawHeadphones(Canvas& c, const Look& look) {
    c.line(kCx - 70, 420, kCx + 70, 420, 10, hex(0x2a2a35));
    roundRect(c, kCx - 92, 396, 36, 52, 14, hex(0x2a2a35));
    roundRect(c, kCx + 56, 396, 36, 52, 14, hex(0x2a2a35));
    roundRect(c, kCx - 86, 404, 24, 36, 10, look.jacketShade);
    roundRect(c, kCx + 62, 404, 24, 36, 10, look.jacketShade);
}

} // namespace

// Paints from back to front without clearing c, so each picture needs a fresh canvas. The order
// carries the look: the head covers the back hair, the face lies on the fringe, and the arms come
// last.
void drawMember(Canvas& c, const Look& look, Pose pose, bool eyesClosed) {
    drawBackHair(c, look);
    drawBody(c, look);
    if (look.headphones) {
        drawHeadphones(c, look);
    }
    drawHead(c);
    drawFrontHair(c, look);
    drawFace(c, look, pose, eyesClosed);
    drawArms(c, look, pose);
}

} // namespace cast

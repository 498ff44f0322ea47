// The parts of the story screen: the message window (plain and alternative),
// the name plate, the tap indicator, the hide button, the header bar, the menu
// buttons, the choice plate with its lock, the saving circle and the particle
// of the background effects. Parts that the scene tints are drawn in white.

#include "StoryArt.h"

#include <cmath>

namespace story {

namespace {

const Rgba kInk = hex(0xfff4dc);
const Rgba kNavy = hex(0x141a3a);

Canvas& menuButton(Canvas& c) {
    c.disc(28, 28, 26, hex(0x141a3a, 0.78f), 1.5f);
    c.ring(28, 28, 25, 2, hex(0xfff4dc, 0.75f));
    return c;
}

void drawGear(Canvas& c) {
    for (int i = 0; i < 8; ++i) {
        const float a = i * 3.14159265f / 4;
        c.line(28 + std::cos(a) * 10, 28 + std::sin(a) * 10, 28 + std::cos(a) * 16, 28 + std::sin(a) * 16, 6, kInk);
    }
    c.ring(28, 28, 10, 5, kInk);
}

void drawShare(Canvas& c) {
    c.line(20, 28, 36, 19, 3, kInk);
    c.line(20, 28, 36, 37, 3, kInk);
    c.disc(19, 28, 5, kInk);
    c.disc(37, 18, 5, kInk);
    c.disc(37, 38, 5, kInk);
}

void drawSkip(Canvas& c) {
    const float a[] = {16, 18, 28, 28, 16, 38};
    const float b[] = {28, 18, 40, 28, 28, 38};
    polygon(c, a, 3, kInk);
    polygon(c, b, 3, kInk);
}

void drawLog(Canvas& c) {
    for (int i = 0; i < 3; ++i) {
        c.line(18, 20 + i * 8.0f, 38, 20 + i * 8.0f, 3, kInk);
    }
}

// Back to the chapter select: its cards, as four tiles (two bars read as pause).
void drawChapter(Canvas& c) {
    for (const float x : {17.0f, 30.0f}) {
        for (const float y : {17.0f, 30.0f}) {
            roundRect(c, x, y, 9, 9, 2, kInk);
        }
    }
}

} // namespace

bool makeInterface(const std::filesystem::path& assets) {
    const std::filesystem::path novel = assets / "images/parts/novel";
    // The message window: a deep navy glass with a fine light rim.
    Canvas window(620, 210);
    roundRect(window, 0, 0, 620, 210, 18, hex(0x141a3a, 0.82f));
    roundRectOutline(window, 3, 3, 614, 204, 15, 2, hex(0xfff4dc, 0.55f));
    for (int y = 0; y < 40; ++y) {
        window.rect(18, 4 + y, 584, 1, hex(0xffffff, 0.05f * (1 - y / 40.0f)));
    }
    // The alternative window is a wide band the scene colours (black by
    // default). It reaches 64 past each side of the tall screen (off screen
    // there), so that on the wider 4:3 screen it runs from edge to edge.
    constexpr int kBandOverhang = 64;
    Canvas band(640 + 2 * kBandOverhang, 236);
    for (int y = 0; y < 236; ++y) {
        const float t = y / 235.0f;
        band.rect(0, y, 640 + 2 * kBandOverhang, 1, hex(0xffffff, 0.15f + 0.7f * t));
    }
    Canvas plate(220, 46);
    roundRect(plate, 0, 0, 220, 46, 23, hex(0xffffff));
    roundRect(plate, 6, 4, 208, 14, 7, hex(0xffffff, 0.4f));
    roundRectOutline(plate, 1, 1, 218, 44, 22, 2, hex(0xd8d8d8));
    Canvas next(28, 22);
    const float tri[] = {2, 2, 26, 2, 14, 20};
    polygon(next, tri, 3, hex(0xffd58a));
    Canvas hide(48, 48);
    hide.disc(24, 24, 21, hex(0x141a3a, 0.7f), 1.5f);
    hide.ring(24, 24, 20, 2, hex(0xfff4dc, 0.7f));
    ellipse(hide, 24, 24, 12, 7, kInk);
    hide.disc(24, 24, 4, hex(0x141a3a));
    hide.line(13, 35, 35, 13, 3, kInk);
    Canvas header(640, 96);
    for (int y = 0; y < 96; ++y) {
        header.rect(0, y, 640, 1, hex(0x0b1026, 0.85f * (1 - y / 120.0f)));
    }
    header.rect(24, 88, 592, 2, hex(0xffd58a, 0.6f));

    Canvas share(56, 56), config(56, 56), skip(56, 56), log(56, 56), chapter(56, 56);
    drawShare(menuButton(share));
    drawGear(menuButton(config));
    drawSkip(menuButton(skip));
    drawLog(menuButton(log));
    drawChapter(menuButton(chapter));

    // A choice plate, tinted per state by the scene, and its padlock.
    Canvas choice(520, 84);
    roundRect(choice, 0, 0, 520, 84, 20, hex(0xffffff));
    roundRect(choice, 10, 6, 500, 26, 13, hex(0xffffff, 0.35f));
    roundRectOutline(choice, 2, 2, 516, 80, 18, 3, hex(0xe8e0d8));
    Canvas locked(520, 84);
    roundRect(locked, 454, 34, 34, 28, 5, hex(0x3a2a38));
    locked.ring(471, 32, 10, 5, hex(0x3a2a38));
    locked.disc(471, 46, 4, hex(0xffd58a));

    // The saving circle: a broken ring the scene colours.
    Canvas circle(96, 96);
    for (int i = 0; i < 10; ++i) {
        const float a = i * 3.14159265f / 5;
        circle.disc(48 + std::cos(a) * 36, 48 + std::sin(a) * 36, 4.0f + i * 0.6f, hex(0xffffff, 0.3f + i * 0.07f));
    }
    Canvas flake(32, 32);
    flake.disc(16, 16, 10, hex(0xffffff), 10);

    return window.save(novel / "msg_window.png") && band.save(novel / "msg_window_sk.png") &&
           plate.save(novel / "msg_name_plate.png") && next.save(novel / "msg_next.png") &&
           hide.save(novel / "btn_hide.png") && header.save(novel / "header_bar.png") &&
           share.save(novel / "btn_share.png") && config.save(novel / "btn_config.png") &&
           skip.save(novel / "btn_skip.png") && log.save(novel / "btn_log.png") &&
           chapter.save(novel / "btn_chapter.png") && choice.save(novel / "msg_select.png") &&
           locked.save(novel / "msg_select_locked.png") &&
           circle.save(assets / "images/parts/common/saving_circle.png") &&
           flake.save(assets / "images/anime/effects/soft_flake.png");
}

} // namespace story

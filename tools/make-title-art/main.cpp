// Draws the title screen's pictures: the night-office background for both
// screen shapes, the logo, the start prompt and the three round buttons.
//
//   make-title-art <assets folder>
//
// Everything is drawn from code with fixed seeds, so the output is the same
// on every run; the fonts are the Debian packages' (DejaVu, IPAex Gothic).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "../art-kit/Canvas.h"
#include "../art-kit/ExtrasIcon.h"

namespace {

using art::Canvas;
using art::Rgba;
using art::hex;
using art::mix;

const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
const char* kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kJapaneseFont = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";

// Night sky over an office district: stars, a low moon, towers with a few
// windows still lit, and one warm studio window where the team works late.
void drawBackground(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(hex(0x0b1026), hex(0x33244f));
    // Horizon glow of the city.
    for (int y = static_cast<int>(h * 0.55f); y < c.height(); ++y) {
        const float t = (y - h * 0.55f) / (h * 0.45f);
        c.rect(0, y, c.width(), 1, hex(0xff9a6a, 0.22f * t * t));
    }
    std::mt19937 rng(20261223);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 140; ++i) {
        const float x = unit(rng) * w, y = unit(rng) * h * 0.5f;
        const float size = 0.6f + unit(rng) * 1.4f;
        c.disc(x, y, size, hex(0xfff4dc, 0.35f + unit(rng) * 0.5f), 1.2f);
    }
    // Moon with a wide, faint halo.
    const float moonX = w * 0.76f, moonY = h * 0.17f;
    c.disc(moonX, moonY, 150, hex(0xbfc8ff, 0.05f), 120);
    c.crescent(moonX, moonY, 46, 18, -12, 42, hex(0xfff6e0, 0.95f));

    // Two rows of towers: the far row paler.
    auto towers = [&](float baseTop, float heightRange, const Rgba& body, float windowAlpha, uint32_t seed) {
        std::mt19937 r(seed);
        std::uniform_real_distribution<float> u(0, 1);
        float x = -20;
        while (x < w) {
            const float tw = 50 + u(r) * 70;
            const float top = baseTop - u(r) * heightRange;
            c.rect(static_cast<int>(x), static_cast<int>(top), static_cast<int>(tw), c.height() - static_cast<int>(top), body);
            for (float wy = top + 14; wy < h - 10; wy += 22) {
                for (float wx = x + 8; wx < x + tw - 12; wx += 16) {
                    if (u(r) < 0.16f) {
                        c.rect(static_cast<int>(wx), static_cast<int>(wy), 8, 11, hex(0xffd58a, windowAlpha * (0.5f + u(r) * 0.5f)));
                    }
                }
            }
            x += tw + 4 + u(r) * 10;
        }
    };
    towers(h * 0.62f, h * 0.16f, hex(0x1d1a3a), 0.45f, 7);
    towers(h * 0.76f, h * 0.12f, hex(0x120f26), 0.85f, 11);

    // The studio: one lit floor in the nearest tower, with a soft spill of light.
    const float sx = w * 0.18f, sy = h * 0.80f;
    c.rect(static_cast<int>(sx) - 40, static_cast<int>(sy) - 70, 190, c.height(), hex(0x0d0b1d));
    c.disc(sx + 55, sy - 20, 90, hex(0xffc070, 0.10f), 80);
    c.rect(static_cast<int>(sx) - 22, static_cast<int>(sy) - 44, 154, 46, hex(0xffcf7a, 0.95f));
    for (int i = 0; i < 4; ++i) {
        c.rect(static_cast<int>(sx) - 22 + i * 39, static_cast<int>(sy) - 44, 3, 46, hex(0x0d0b1d));
    }
    // Monitors and a figure at the desk, as silhouettes in the window.
    c.rect(static_cast<int>(sx) + 6, static_cast<int>(sy) - 22, 22, 14, hex(0x3a3050, 0.9f));
    c.rect(static_cast<int>(sx) + 80, static_cast<int>(sy) - 22, 22, 14, hex(0x3a3050, 0.9f));
    c.disc(sx + 56, sy - 24, 7, hex(0x2a2240, 0.95f), 1.5f);
    c.rect(static_cast<int>(sx) + 48, static_cast<int>(sy) - 17, 16, 17, hex(0x2a2240, 0.95f));
    // Vignette keeps the eye in the middle.
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
            const float v = std::clamp((dx * dx + dy * dy - 0.6f) * 0.35f, 0.0f, 0.45f);
            c.blend(x, y, hex(0x05040c, v));
        }
    }
}

// The texts drawn into the title's pictures, in each language the game has;
// the English ones go under lang/en/, where the game looks first when English
// is shown, with the same names and sizes as the Japanese.
struct TitleWords {
    const char* folder;   // below the assets folder
    const char* subtitle; // under the logo
    const char* touch;    // under TOUCH TO START
};
const TitleWords kWords[] = {
    {"", "ヴェルクォール　―　締め切りの向こう側", "画面をタッチしてください"},
    {"lang/en/", "Velquor  ―  Beyond the Deadline", "Touch the screen to begin"},
};

void drawLogo(Canvas& c, TTF_Font* latin, TTF_Font* japanese, const char* subtitle) {
    const float cx = c.width() / 2.0f;
    c.glowText(latin, "VELQUOR", cx, 78, hex(0xfff8ec), hex(0x9fb4ff), 12);
    c.line(cx - 210, 146, cx + 210, 146, 2, hex(0xffd58a, 0.85f));
    c.disc(cx, 146, 5, hex(0xffd58a), 1.2f);
    c.text(japanese, subtitle, cx, 188, hex(0xf0e8ff));
}

void drawStartPrompt(Canvas& c, TTF_Font* sans, TTF_Font* japanese, const char* touch) {
    const float cx = c.width() / 2.0f;
    c.glowText(sans, "TOUCH TO START", cx, 34, hex(0xffffff), hex(0xffd58a), 8);
    c.text(japanese, touch, cx, 84, hex(0xffe9c4, 0.9f));
}

void drawExtrasButton(Canvas& c) {
    const float r = c.width() / 2.0f;
    c.disc(r, r, r - 4, hex(0x141230, 0.72f), 2);
    c.ring(r, r, r - 6, 3, hex(0xffd58a, 0.95f));
    art::drawExtrasIcon(c, r, r, hex(0xfff6e6), hex(0xffd58a), hex(0x141230));
}

void drawRoundButton(Canvas& c, bool share) {
    const float r = c.width() / 2.0f;
    c.disc(r, r, r - 4, hex(0x141230, 0.72f), 2);
    c.ring(r, r, r - 6, 3, hex(0xffd58a, 0.95f));
    const Rgba ink = hex(0xfff6e6);
    if (share) {
        // Three linked nodes.
        const float ax = r - 16, ay = r, bx = r + 14, by = r - 17, cx = r + 14, cy = r + 17;
        c.line(ax, ay, bx, by, 4, ink);
        c.line(ax, ay, cx, cy, 4, ink);
        for (auto [x, y] : {std::pair{ax, ay}, {bx, by}, {cx, cy}}) {
            c.disc(x, y, 8, ink, 1.5f);
        }
    } else {
        c.disc(r, r - 17, 5, ink, 1.5f);
        c.line(r, r - 4, r, r + 20, 8, ink);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-title-art <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* latin = TTF_OpenFont(kLatinFont, 96);
    TTF_Font* sans = TTF_OpenFont(kSansFont, 40);
    TTF_Font* japaneseLarge = TTF_OpenFont(kJapaneseFont, 28);
    TTF_Font* japaneseSmall = TTF_OpenFont(kJapaneseFont, 24);
    if (!latin || !sans || !japaneseLarge || !japaneseSmall) {
        std::fprintf(stderr, "font: %s\n", TTF_GetError());
        return 1;
    }
    bool ok = true;
    {
        Canvas tall(640, 1136);
        drawBackground(tall);
        ok &= tall.save(assets / "images/16-9/title/title_bg.png");
        Canvas square(768, 1024);
        drawBackground(square);
        ok &= square.save(assets / "images/4-3/title/title_bg.png");
        for (const TitleWords& words : kWords) {
            const std::filesystem::path folder = assets / words.folder;
            Canvas logo(600, 220);
            drawLogo(logo, latin, japaneseLarge, words.subtitle);
            ok &= logo.save(folder / "images/title/title_logo.png");
            Canvas start(480, 110);
            drawStartPrompt(start, sans, japaneseSmall, words.touch);
            ok &= start.save(folder / "images/title/title_start.png");
        }
        for (bool share : {true, false}) {
            Canvas button(96, 96);
            drawRoundButton(button, share);
            ok &= button.save(assets / (share ? "images/title/title_btn_share.png" : "images/title/title_btn_info.png"));
        }
        Canvas extras(96, 96);
        drawExtrasButton(extras);
        ok &= extras.save(assets / "images/title/title_btn_extras.png");
    }
    TTF_CloseFont(latin);
    TTF_CloseFont(sans);
    TTF_CloseFont(japaneseLarge);
    TTF_CloseFont(japaneseSmall);
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}

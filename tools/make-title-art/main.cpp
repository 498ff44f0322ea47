// Draws the title screen's pictures: the night-office background for both
// screen shapes, the logo, the start prompt and the two round buttons.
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

namespace {

const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
const char* kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kJapaneseFont = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";

struct Rgba {
    float r, g, b, a;
};

Rgba mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba hex(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// A straight-alpha RGBA canvas with "over" blending.
class Canvas {
public:
    Canvas(int w, int h) : _surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        SDL_FillRect(_surface, nullptr, 0);
    }
    ~Canvas() { SDL_FreeSurface(_surface); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return _surface->w; }
    int height() const { return _surface->h; }
    SDL_Surface* surface() const { return _surface; }

    void blend(int x, int y, const Rgba& c) {
        if (x < 0 || y < 0 || x >= width() || y >= height() || c.a <= 0) {
            return;
        }
        uint8_t* p = static_cast<uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
        const float da = p[3] / 255.0f;
        const float a = c.a + da * (1 - c.a);
        if (a <= 0) {
            return;
        }
        auto channel = [&](int i, float src) {
            const float dst = p[i] / 255.0f;
            const float out = (src * c.a + dst * da * (1 - c.a)) / a;
            p[i] = static_cast<uint8_t>(std::clamp(out, 0.0f, 1.0f) * 255 + 0.5f);
        };
        channel(0, c.r);
        channel(1, c.g);
        channel(2, c.b);
        p[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
    }

    void verticalGradient(const Rgba& top, const Rgba& bottom) {
        for (int y = 0; y < height(); ++y) {
            const Rgba c = mix(top, bottom, static_cast<float>(y) / (height() - 1));
            for (int x = 0; x < width(); ++x) {
                blend(x, y, c);
            }
        }
    }

    void rect(int x0, int y0, int w, int h, const Rgba& c) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                blend(x, y, c);
            }
        }
    }

    // Antialiased disc; softness widens the edge into a glow.
    void disc(float cx, float cy, float radius, const Rgba& c, float softness = 1.0f) {
        const int x0 = static_cast<int>(cx - radius - softness - 1), x1 = static_cast<int>(cx + radius + softness + 1);
        const int y0 = static_cast<int>(cy - radius - softness - 1), y1 = static_cast<int>(cy + radius + softness + 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                const float cover = std::clamp((radius + softness / 2 - d) / softness, 0.0f, 1.0f);
                if (cover > 0) {
                    blend(x, y, {c.r, c.g, c.b, c.a * cover});
                }
            }
        }
    }

    // The disc less a second disc shifted by (dx, dy): a waxing or waning moon.
    void crescent(float cx, float cy, float radius, float dx, float dy, float cutRadius, const Rgba& c) {
        const int r = static_cast<int>(radius + 2);
        for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y) {
            for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
                const float inside = std::clamp(radius + 0.5f - std::hypot(x + 0.5f - cx, y + 0.5f - cy), 0.0f, 1.0f);
                const float cut =
                    std::clamp(cutRadius + 0.5f - std::hypot(x + 0.5f - cx - dx, y + 0.5f - cy - dy), 0.0f, 1.0f);
                const float cover = inside * (1 - cut);
                if (cover > 0) {
                    blend(x, y, {c.r, c.g, c.b, c.a * cover});
                }
            }
        }
    }

    // Antialiased ring of the given stroke width.
    void ring(float cx, float cy, float radius, float stroke, const Rgba& c) {
        const int r = static_cast<int>(radius + stroke + 2);
        for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y) {
            for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
                const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius);
                const float cover = std::clamp(stroke / 2 + 0.5f - d, 0.0f, 1.0f);
                if (cover > 0) {
                    blend(x, y, {c.r, c.g, c.b, c.a * cover});
                }
            }
        }
    }

    // Thick antialiased line segment with round ends.
    void line(float ax, float ay, float bx, float by, float stroke, const Rgba& c) {
        const int x0 = static_cast<int>(std::min(ax, bx) - stroke - 1), x1 = static_cast<int>(std::max(ax, bx) + stroke + 1);
        const int y0 = static_cast<int>(std::min(ay, by) - stroke - 1), y1 = static_cast<int>(std::max(ay, by) + stroke + 1);
        const float dx = bx - ax, dy = by - ay;
        const float len2 = dx * dx + dy * dy;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f - ax, py = y + 0.5f - ay;
                const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0;
                const float d = std::hypot(px - t * dx, py - t * dy);
                const float cover = std::clamp(stroke / 2 + 0.5f - d, 0.0f, 1.0f);
                if (cover > 0) {
                    blend(x, y, {c.r, c.g, c.b, c.a * cover});
                }
            }
        }
    }

    // Text centred at (cx, cy), blended with its own alpha times alpha.
    void text(TTF_Font* font, const std::string& utf8, float cx, float cy, const Rgba& c, float alpha = 1) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) {
            std::fprintf(stderr, "text failed: %s\n", TTF_GetError());
            return;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        const int left = static_cast<int>(cx - rgba->w / 2.0f), top = static_cast<int>(cy - rgba->h / 2.0f);
        for (int y = 0; y < rgba->h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                blend(left + x, top + y, {c.r, c.g, c.b, c.a * alpha * row[x * 4 + 3] / 255.0f});
            }
        }
        SDL_FreeSurface(rgba);
    }

    // The text with a soft halo: rings of faint copies around it.
    void glowText(TTF_Font* font, const std::string& utf8, float cx, float cy, const Rgba& c, const Rgba& halo, int spread) {
        for (int r = spread; r >= 1; r -= 2) {
            for (int i = 0; i < 12; ++i) {
                const float angle = static_cast<float>(i) * 3.14159265f / 6;
                text(font, utf8, cx + r * std::cos(angle), cy + r * std::sin(angle), halo, 0.05f);
            }
        }
        text(font, utf8, cx, cy, c);
    }

    bool save(const std::filesystem::path& path) const {
        std::filesystem::create_directories(path.parent_path());
        if (IMG_SavePNG(_surface, path.string().c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.string().c_str(), IMG_GetError());
            return false;
        }
        std::printf("wrote %s\n", path.string().c_str());
        return true;
    }

private:
    SDL_Surface* _surface;
};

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

void drawLogo(Canvas& c, TTF_Font* latin, TTF_Font* japanese) {
    const float cx = c.width() / 2.0f;
    c.glowText(latin, "VELQUOR", cx, 78, hex(0xfff8ec), hex(0x9fb4ff), 12);
    c.line(cx - 210, 146, cx + 210, 146, 2, hex(0xffd58a, 0.85f));
    c.disc(cx, 146, 5, hex(0xffd58a), 1.2f);
    c.text(japanese, "ヴェルクォール　―　締め切りの向こう側", cx, 188, hex(0xf0e8ff));
}

void drawStartPrompt(Canvas& c, TTF_Font* sans, TTF_Font* japanese) {
    const float cx = c.width() / 2.0f;
    c.glowText(sans, "TOUCH TO START", cx, 34, hex(0xffffff), hex(0xffd58a), 8);
    c.text(japanese, "画面をタッチしてください", cx, 84, hex(0xffe9c4, 0.9f));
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
        Canvas logo(600, 220);
        drawLogo(logo, latin, japaneseLarge);
        ok &= logo.save(assets / "images/title/title_logo.png");
        Canvas start(480, 110);
        drawStartPrompt(start, sans, japaneseSmall);
        ok &= start.save(assets / "images/title/title_start.png");
        for (bool share : {true, false}) {
            Canvas button(96, 96);
            drawRoundButton(button, share);
            ok &= button.save(assets / (share ? "images/title/title_btn_share.png" : "images/title/title_btn_info.png"));
        }
    }
    TTF_CloseFont(latin);
    TTF_CloseFont(sans);
    TTF_CloseFont(japaneseLarge);
    TTF_CloseFont(japaneseSmall);
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}

// The drawing canvas shared by the sample game's art makers (tools/make-*-art):
// a straight-alpha RGBA surface with "over" blending, soft shapes and text.
// Everything is deterministic, so a maker gives the same files on every run.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace art {

// Shapes and text are composited pixel by pixel onto an SDL surface that can be saved as a PNG.
// Colours are floats from 0 to 1 with alpha kept apart from the colour channels. A soft shape
// works out how much of a pixel it covers, from 0 to 1, scales the colour's alpha by that and
// hands the pixel to blend(), where all drawing ends up. Since blend() lays the new colour over
// what is there, the order of calls decides what covers what.
struct Rgba {
    float r, g, b, a;
};

// Linear in all four channels, alpha included; t is not clamped, so callers keep it within 0 to 1.
inline Rgba mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Takes 0xRRGGBB: 0xffd58a becomes about 1.0, 0.835, 0.541. Bits above the lowest 24 are ignored,
// so alpha has to come through the second argument.
inline Rgba hex(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// A straight-alpha RGBA canvas with "over" blending.
class Canvas {
public:
    // RGBA32 means the bytes lie in the order R, G, B, A on any platform, which blend() and text()
    // rely on when they index them.
    Canvas(int w, int h) : _surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        SDL_FillRect(_surface, nullptr, 0);
    }
    ~Canvas() { SDL_FreeSurface(_surface); }
    // The canvas owns its surface, so a copy would free it twice. This rules out moving too; keep
    // a canvas behind a pointer if it must go in a container.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return _surface->w; }
    int height() const { return _surface->h; }
    SDL_Surface* surface() const { return _surface; }

    // Pixels outside the canvas are dropped here, so the shapes can loop over boxes that hang over
    // the edge.
    void blend(int x, int y, const Rgba& c) {
        if (x < 0 || y < 0 || x >= width() || y >= height() || c.a <= 0) {
            return;
        }
        // Rows are pitch bytes apart, which may be more than width times 4.
        uint8_t* p = static_cast<uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
        const float da = p[3] / 255.0f;
        const float a = c.a + da * (1 - c.a);
        if (a <= 0) {
            return;
        }
        // Weights both colours by their alpha, then divides by the resulting alpha to get back to
        // straight colour. White at alpha 0.5 over opaque black gives 0.5, stored as 128; over an
        // empty pixel the source colour stays whole and only alpha is low.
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
            // Dividing by height - 1 makes the last row exactly the bottom colour.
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
        // The box is padded by the softness so that the fading edge is not cut off.
        const int x0 = static_cast<int>(cx - radius - softness - 1), x1 = static_cast<int>(cx + radius + softness + 1);
        const int y0 = static_cast<int>(cy - radius - softness - 1), y1 = static_cast<int>(cy + radius + softness + 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // The edge fades across softness pixels centred on the radius: with radius 10 and
                // softness 2, cover is 1 at distance 9, 0.5 at 10 and 0 at 11. Softness is a
                // divisor and must be above 0.
                const float cover = std::clamp((radius + softness / 2 - d) / softness, 0.0f, 1.0f);
                if (cover > 0) {
                    blend(x, y, {c.r, c.g, c.b, c.a * cover});
                }
            }
        }
    }

    // The disc less a second disc shifted by (dx, dy): a waxing or waning moon.
    void crescent(float cx, float cy, float radius, float dx, float dy, float cutRadius, const Rgba& c) {
        // The box needs to hold the first disc only, as the second one can just take cover away.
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
                // The radius runs along the middle of the stroke: a stroke of 3 is solid up to 1
                // pixel either side and gone at 2.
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
                // The nearest point of the segment, as a fraction of its length. Clamping makes
                // the ends round: on a segment from (0,0) to (10,0), the point (13,4) gives 1.3,
                // held to 1, so its distance is 5 from the end point. A segment of no length
                // becomes a dot.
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
        // Rendered in white because only the glyphs' alpha is used; the colour comes from c.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) {
            std::fprintf(stderr, "text failed: %s\n", TTF_GetError());
            return;
        }
        // The converted copy puts alpha in byte 3 of each pixel, where the loop below reads it.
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
        // Twelve copies 30 degrees apart on every second radius: a spread of 5 gives radii 5, 3
        // and 1, so 36 copies. Each is faint, but where all overlap an opaque halo colour builds
        // up to about 0.84. The sharp text goes on last to stay on top.
        for (int r = spread; r >= 1; r -= 2) {
            for (int i = 0; i < 12; ++i) {
                const float angle = static_cast<float>(i) * 3.14159265f / 6;
                text(font, utf8, cx + r * std::cos(angle), cy + r * std::sin(angle), halo, 0.05f);
            }
        }
        text(font, utf8, cx, cy, c);
    }

    // Creates the folders on the way. A failed write is printed and returned as false, so the
    // caller must pass it on.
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

} // namespace art

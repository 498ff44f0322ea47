// Pieces of the development screen's art maker (see main.cpp).
#pragma once

#include "../art-kit/Canvas.h"
#include "../art-kit/TextFile.h"
#include "../art-kit/RoundRect.h"

#include <filesystem>
#include <string>

namespace gameart {

using art::Canvas;
using art::Rgba;
using art::hex;
using art::mix;

struct Fonts {
    TTF_Font* pixelSmall = nullptr; // DotGothic16, for the screen's pixel look
    TTF_Font* pixelLarge = nullptr;
    TTF_Font* pixelHuge = nullptr;
    TTF_Font* gothic = nullptr;     // IPAex Gothic, for longer texts
    TTF_Font* gothicLarge = nullptr;
    TTF_Font* gothicTitle = nullptr; // the titles of the story's dialogs
};

// Rounded rectangles (top-left origin, pixels) in one colour, as an outline
// and with a vertical gradient.
inline void roundRect(Canvas& c, float x, float y, float w, float h, float radius, const Rgba& colour) {
    art::fillRoundRect(c, x, y, w, h, radius, colour, colour);
}
inline void roundFrame(Canvas& c, float x, float y, float w, float h, float radius, float stroke, const Rgba& colour) {
    art::strokeRoundRect(c, x, y, w, h, radius, stroke, colour);
}
inline void roundGradient(Canvas& c, float x, float y, float w, float h, float radius, const Rgba& top,
                          const Rgba& bottom) {
    art::fillRoundRect(c, x, y, w, h, radius, top, bottom);
}

bool makeParts(const std::filesystem::path& assets, const Fonts& fonts);
bool makeBackgrounds(const std::filesystem::path& assets);
bool makeFigures(const std::filesystem::path& assets);
bool makeEffects(const std::filesystem::path& assets);
bool makeLayouts(const std::filesystem::path& assets);
bool makeFaces(const std::filesystem::path& assets);

// Writes a text file only through here, so every file ends the same way.
using art::writeText;

} // namespace gameart

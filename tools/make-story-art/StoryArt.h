// Shared pieces of the story-screen art maker.
#pragma once

#include "../art-kit/Canvas.h"

#include <filesystem>
#include <string>

namespace story {

using art::Canvas;
using art::Rgba;
using art::hex;
using art::mix;

inline const char* kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline const char* kJapaneseFont = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";

// A filled rounded rectangle (top-left origin, y down) with soft edges.
void roundRect(Canvas& c, float x, float y, float w, float h, float radius, const Rgba& color);
// Its outline of the given stroke.
void roundRectOutline(Canvas& c, float x, float y, float w, float h, float radius, float stroke, const Rgba& color);
// A filled ellipse.
void ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Rgba& color);
// A filled convex polygon given as x0, y0, x1, y1, ...
void polygon(Canvas& c, const float* points, int count, const Rgba& color);
// Writes a text file (layouts, particle descriptions), creating its folder.
bool writeText(const std::filesystem::path& path, const std::string& text);

// Each writes its pictures (and layouts) below the assets folder.
bool makeBackgrounds(const std::filesystem::path& assets);
bool makeCharacters(const std::filesystem::path& assets);
bool makeInterface(const std::filesystem::path& assets);
bool makeLayouts(const std::filesystem::path& assets);

} // namespace story

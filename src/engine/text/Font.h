#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace vq {

class Texture2D;

// One rendered letter of a font at one size: a white picture with the
// letter's coverage in its alpha (labels tint it), shared by every label
// that shows the letter.
struct Glyph {
    RefPtr<Texture2D> texture; // null for blanks: nothing to draw
    Size size;                 // of the picture, in points; a blank has width 0 and the cell height
    float offsetX = 0;         // where the picture starts, from the pen position
    float advance = 0;         // how far the pen moves
    float ascent = 0;          // from the picture's top down to the baseline
};

// A TrueType font opened at one size, with the cache of its rendered glyphs.
// Main thread only (glyphs become textures).
class Font : public Ref {
public:
    // Autoreleased; nullptr (and a log line) when the file cannot be opened.
    static Font* create(const std::string& file, int size);

    Font() = default;
    ~Font() override;
    bool init(const std::string& file, int size);

    const std::string& getFile() const { return _file; }
    int getSize() const { return _size; }
    // The height of a letter cell (ascent to descent) and the default distance between lines.
    float getCellHeight() const { return _cellHeight; }
    float getLineSkip() const { return _lineSkip; }
    // From the top of a cell down to the baseline.
    float getAscent() const { return _ascent; }

    // Whether the font itself has a glyph for the letter.
    bool hasGlyph(char32_t codePoint) const;
    // The letter's glyph, rendered on first use; nullptr when the font has none.
    const Glyph* getGlyph(char32_t codePoint);
    size_t getCachedGlyphCount() const { return _glyphs.size(); }

private:
    bool renderGlyph(char32_t codePoint, Glyph& out);

    std::string _file;
    int _size = 0;
    TTF_Font* _font = nullptr;
    float _cellHeight = 0;
    float _lineSkip = 0;
    float _ascent = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
};

} // namespace vq

/*
 * Opens a TrueType font at one size through SDL_ttf and turns its letters into white textures when
 * they are first asked for. init must succeed first, because the metrics it reads once are copied
 * into later glyphs. getGlyph answers from the cache; on a miss it checks that the font has the
 * letter, lets renderGlyph draw it and stores the result.
 */
#include "engine/text/Font.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/text/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace vq {

namespace {

bool ensureTtf() {
    // TTF_Init counts its calls, so the library is started only when it is not running yet.
    if (TTF_WasInit() > 0) {
        return true;
    }
    if (TTF_Init() != 0) {
        vq::logWarning("the font renderer could not start: %s", TTF_GetError());
        return false;
    }
    return true;
}

} // namespace

Font* Font::create(const std::string& file, int size) { return createAutoreleased<Font>(file, size); }

Font::~Font() {
    _glyphs.clear();
    if (_font) {
        TTF_CloseFont(_font);
    }
}

bool Font::init(const std::string& file, int size) {
    if (file.empty() || size <= 0 || !ensureTtf()) {
        return false;
    }
    _font = TTF_OpenFont(file.c_str(), size);
    if (!_font) {
        vq::logWarning("font %s could not be opened: %s", file.c_str(), TTF_GetError());
        return false;
    }
    _file = file;
    _size = size;
    _cellHeight = static_cast<float>(TTF_FontHeight(_font));
    // A font may report a line skip smaller than its cell; the larger value keeps lines from
    // overlapping, so height 30 and skip 28 give 30.
    _lineSkip = static_cast<float>(std::max(TTF_FontLineSkip(_font), TTF_FontHeight(_font)));
    _ascent = static_cast<float>(TTF_FontAscent(_font));
    return true;
}

bool Font::hasGlyph(char32_t codePoint) const {
    // Line breaks and the replacement character count as absent even when the font has a picture
    // for them, so getGlyph returns nullptr.
    if (codePoint == U'\n' || codePoint == U'\r' || codePoint == 0xFFFD) {
        return false;
    }
    return _font && TTF_GlyphIsProvided32(_font, static_cast<Uint32>(codePoint)) != 0;
}

const Glyph* Font::getGlyph(char32_t codePoint) {
    if (auto it = _glyphs.find(codePoint); it != _glyphs.end()) {
        return &it->second;
    }
    if (!hasGlyph(codePoint)) {
        return nullptr;
    }
    Glyph glyph;
    if (!renderGlyph(codePoint, glyph)) {
        return nullptr;
    }
    // Map elements stay in place when the table grows, so pointers handed out earlier remain valid
    // until the font is destroyed. Failures are not stored: the next call tries again.
    return &_glyphs.emplace(codePoint, std::move(glyph)).first->second;
}

bool Font::renderGlyph(char32_t codePoint, Glyph& out) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return false;
    }
    out.advance = static_cast<float>(advance);
    out.ascent = _ascent;
    // Blanks move the pen but get no texture.
    if (isBlank(codePoint)) {
        out.size = {0, _cellHeight};
        return true;
    }

    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(_font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        vq::logWarning("glyph U+%04X of %s could not be drawn: %s", static_cast<unsigned>(codePoint), _file.c_str(),
                       TTF_GetError());
        return false;
    }
    // RGBA32 is R, G, B, A in memory whatever the byte order, as Image keeps it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        return false;
    }
    Image image;
    const bool ok = image.initWithRawData(rgba->w, rgba->h);
    if (ok) {
        SDL_LockSurface(rgba);
        const auto* src = static_cast<const uint8_t*>(rgba->pixels);
        uint8_t* dst = image.getData().data();
        const size_t row = static_cast<size_t>(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y) {
            // The surface's pitch may exceed width times 4, while the image's rows are packed, so
            // each row is copied separately.
            std::memcpy(dst + row * static_cast<size_t>(y), src + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
        }
        SDL_UnlockSurface(rgba);
    }
    // Read before the surface is freed, which happens whether or not the image could be set up.
    const Size pictureSize{static_cast<float>(rgba->w), static_cast<float>(rgba->h)};
    SDL_FreeSurface(rgba);
    if (!ok) {
        return false;
    }
    out.texture = Texture2D::createWithImage(image);
    if (!out.texture) {
        return false;
    }
    out.size = pictureSize;
    // The picture begins at the pen unless the letter reaches left of it.
    out.offsetX = static_cast<float>(std::min(0, minX));
    return true;
}

} // namespace vq

#include "engine/text/FontCache.h"

#include "engine/text/FontAliases.h"

namespace vq {

FontCache* FontCache::_instance = nullptr;

namespace {
// Sizes outside this range are content mistakes; they are clamped rather than
// allowed to ask the rasteriser for megabyte glyphs.
constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;
} // namespace

FontCache* FontCache::getInstance() {
    if (!_instance) {
        _instance = new FontCache();
    }
    return _instance;
}

void FontCache::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

// The font library stays open for the process: a label (or a pending
// autorelease) may still hold a font when the cache goes.
FontCache::~FontCache() = default;

Font* FontCache::openFile(const std::string& file, int size) {
    if (file.empty()) {
        return nullptr;
    }
    size = size < kMinSize ? kMinSize : size > kMaxSize ? kMaxSize : size;
    const auto key = std::make_pair(file, size);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        return it->second.get();
    }
    if (_failed.count(key)) {
        return nullptr;
    }
    Font* font = Font::create(file, size);
    if (!font) {
        _failed[key] = true;
        return nullptr;
    }
    _fonts[key] = font;
    return font;
}

Font* FontCache::getFont(const std::string& fontName, int size) {
    if (Font* font = openFile(FontAliases::getInstance()->resolve(fontName), size)) {
        return font;
    }
    // The file was there but would not open (a broken font): the gothic stands in.
    return getFallbackFont(size);
}

Font* FontCache::getFallbackFont(int size) { return openFile(FontAliases::getInstance()->getFallbackFile(), size); }

const Glyph* FontCache::findGlyph(Font* font, char32_t codePoint) {
    if (!font) {
        return nullptr;
    }
    if (const Glyph* glyph = font->getGlyph(codePoint)) {
        return glyph;
    }
    Font* fallback = getFallbackFont(font->getSize());
    if (!fallback || fallback == font) {
        return nullptr;
    }
    return fallback->getGlyph(codePoint);
}

} // namespace vq

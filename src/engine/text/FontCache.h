#pragma once

#include "engine/base/RefPtr.h"
#include "engine/text/Font.h"

#include <map>
#include <string>
#include <utility>

namespace vq {

// The open fonts, one per file and size, shared by every label; and the
// glyph lookup with the Japanese gothic behind every font, so that a letter
// the chosen font lacks still shows. Main thread only.
class FontCache {
public:
    static FontCache* getInstance();
    // Lets go of every font (labels keep the fonts and glyph pictures they show).
    static void deleteInstance();

    // The font for a content font name (resolved through FontAliases) at a
    // size in points; nullptr when no font file at all can be opened.
    Font* getFont(const std::string& fontName, int size);
    // The gothic at that size (nullptr when it is not installed).
    Font* getFallbackFont(int size);

    // The glyph of a letter from the font, else from the gothic at the same
    // size; nullptr when neither has it.
    const Glyph* findGlyph(Font* font, char32_t codePoint);

    size_t getFontCount() const { return _fonts.size(); }

private:
    FontCache() = default;
    ~FontCache();
    Font* openFile(const std::string& file, int size);

    static FontCache* _instance;
    std::map<std::pair<std::string, int>, RefPtr<Font>> _fonts; // (file, size)
    std::map<std::pair<std::string, int>, bool> _failed;        // files that would not open
};

} // namespace vq

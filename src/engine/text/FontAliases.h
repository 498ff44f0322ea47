#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vq {

// Finds the font file behind a font name the content uses.
//
// A name that the assets hold (through FileUtils) is used as it stands.
// Otherwise a table maps the content's own font names to freely licensed
// fonts the install scripts put on the system (a Japanese gothic for
// messages, a pixel-style Japanese font for the game screen). Anything else
// falls back to the gothic with one log line per name, so that Japanese text
// always has glyphs.
class FontAliases {
public:
    static FontAliases* getInstance();
    static void deleteInstance();

    // The file to open for a name, or "" when not even the gothic exists.
    std::string resolve(const std::string& fontName);

    // The gothic every missing glyph and missing font falls back to ("" when absent).
    std::string getFallbackFile() const;

    // Adds (or replaces) candidate files for a name; the first existing one wins.
    // Names are matched on their file name, so "GenJyuuGothic-Regular.ttf" and
    // "fonts/GenJyuuGothic-Regular.ttf" are the same name.
    void setAlias(const std::string& fontName, const std::vector<std::string>& candidates);
    // The candidates of the gothic fallback, in order.
    void setFallbackCandidates(const std::vector<std::string>& candidates);

private:
    FontAliases();
    static std::string keyOf(const std::string& fontName);
    static std::string firstExisting(const std::vector<std::string>& candidates);

    static FontAliases* _instance;
    std::unordered_map<std::string, std::vector<std::string>> _aliases;
    std::vector<std::string> _fallback;
    std::unordered_set<std::string> _reported; // names already logged as missing
};

} // namespace vq

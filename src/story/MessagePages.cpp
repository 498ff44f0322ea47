/*
 * Works out where a long message divides into pages and cuts those pages out. pageStarts has
 * measure break the text into lines, then notes the first letter of each new group of lines; part
 * takes the range between two such starts together with its commands. Positions are UTF-16 units
 * throughout, while the texts go in and out as UTF-8. Nothing is kept between calls.
 */
#include "story/MessagePages.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"
#include "story/NovelScene.h"

#include <algorithm>
#include <unordered_map>

namespace MessagePages {

std::optional<vq::TextLines> measure(const std::string& text, float fontSize, float wrapWidth) {
    vq::FontCache* fonts = vq::FontCache::getInstance();
    vq::Font* font = fonts->getFont(NovelScene::MESSAGE_FONT, static_cast<int>(fontSize));
    if (!font) {
        return std::nullopt;
    }
    std::unordered_map<char32_t, float> advances;
    auto advanceOf = [&](char32_t c) {
        const auto it = advances.find(c);
        if (it != advances.end()) {
            return it->second;
        }
        const vq::Glyph* glyph = fonts->findGlyph(font, c);
        const float advance = glyph ? glyph->advance : 0.0f;
        advances.emplace(c, advance);
        return advance;
    };
    return vq::breakLines(vq::splitLetters(text), advanceOf, wrapWidth);
}

std::vector<int> pageStarts(const std::string& text, float fontSize, float wrapWidth, int room) {
    std::vector<int> starts{0};
    if (text.empty() || room <= 0) {
        return starts;
    }
    const std::optional<vq::TextLines> lines = measure(text, fontSize, wrapWidth);
    if (!lines) {
        vq::logWarning("the message font cannot be opened at %g points: the message is not paged", fontSize);
        return starts;
    }
    const std::vector<vq::TextLetter> letters = vq::splitLetters(text);
    int nextPageLine = room;
    for (size_t i = 0; i < letters.size() && i < lines->letters.size(); ++i) {
        if (lines->letters[i].line >= nextPageLine) {
            starts.push_back(letters[i].index);
            nextPageLine = lines->letters[i].line + room;
        }
    }
    return starts;
}

ParsedText part(const ParsedText& message, int from, int to) {
    const std::u16string units = vq::StringUtils::utf8ToUtf16(message.text);
    const int length = static_cast<int>(units.size());
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    ParsedText out;
    out.text = vq::StringUtils::utf16ToUtf8(units.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
    for (const auto& [index, commands] : message.commands) {
        // A command exactly at a cut belongs to the next part: one at index 20 is left out of [10,
        // 20) and gets index 0 in the part that starts at 20.
        if (index >= from && (index < to || to == length)) {
            out.commands.emplace(index - from, commands);
        }
    }
    return out;
}

} // namespace MessagePages

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vq {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// One letter of a text: a code point and where it starts in the text's
// UTF-16 units (the unit letter indices are counted in).
struct TextLetter {
    char32_t codePoint = 0;
    int index = 0;  // first UTF-16 unit
    int units = 1;  // 1, or 2 for a surrogate pair
};

// Splits UTF-8 into letters (malformed bytes become U+FFFD, one unit each).
std::vector<TextLetter> splitLetters(const std::string& utf8);

// Where a letter landed: its line and the pen position in the line.
struct PlacedLetter {
    int line = 0;
    float x = 0;       // from the line's left edge, before alignment
    float advance = 0; // 0 for line breaks and placeholders
};

struct TextLines {
    std::vector<PlacedLetter> letters; // one per input letter
    std::vector<float> widths;         // per line, trailing blanks not counted
    int lineCount() const { return static_cast<int>(widths.size()); }
};

// Breaks letters into lines. A line feed ends a line; a carriage return is a
// zero-width placeholder that never breaks (message markup leaves one where
// an inline command stood). With maxWidth > 0, lines wrap: Japanese between
// phrases (文節, found by a phrase model) where the phrase fits on a line, else
// between any two Japanese letters; at blanks between Latin words (a word
// longer than the line is cut); never putting closing punctuation, a long
// vowel mark or small kana at the start of a line nor an opening bracket at its end.
TextLines breakLines(const std::vector<TextLetter>& letters, const std::function<float(char32_t)>& advanceOf,
                     float maxWidth);

// The letter classes the line breaker uses, exposed for tests.
bool isLineStartForbidden(char32_t c); // 、。」 small kana, ...: not at the start of a line
bool isLineEndForbidden(char32_t c);   // 「（ ...: not at the end of a line
bool isBlank(char32_t c);              // space, ideographic space, tab

} // namespace vq

/*
 * Splits UTF-8 text into code points and lays them out greedily in lines. splitLetters gives the
 * letters with their UTF-16 positions; breakLines walks them in order, asks the caller's function
 * for each advance and, when a letter would overflow, may move the tail of the line down with it
 * so that words and forbidden pairs stay together. Letters and placements share the same indices,
 * and the letter classes decide where a cut may fall.
 */
#include "engine/text/TextLayout.h"

#include "engine/base/StringUtils.h"

#include <algorithm>

namespace vq {

namespace {

constexpr char32_t kLineFeed = U'\n';
constexpr char32_t kCarriageReturn = U'\r';

bool contains(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

// Letters of Latin words: they stay together on a line. Everything from the
// CJK blocks up may break anywhere.
bool isWordLetter(char32_t c) { return c < 0x2E80 && c > U' ' && !isBlank(c) && !isLineEndForbidden(c); }

bool isZeroWidth(char32_t c) { return c == kLineFeed || c == kCarriageReturn; }

} // namespace

bool isLineStartForbidden(char32_t c) {
    static constexpr std::u32string_view set =
        U"、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝」』】〉》〕〙〗…‥ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
        U"〜～！？,.:;!?)]}’”";
    return contains(set, c);
}

bool isLineEndForbidden(char32_t c) {
    static constexpr std::u32string_view set = U"（［｛「『【〈《〔〘〖([{‘“";
    return contains(set, c);
}

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

std::vector<TextLetter> splitLetters(const std::string& utf8) {
    const std::u16string units = StringUtils::utf8ToUtf16(utf8);
    std::vector<TextLetter> letters;
    letters.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        TextLetter letter;
        letter.index = static_cast<int>(i);
        // A high and a low surrogate join into one letter of two units: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate takes the other branch and stays a
        // letter of one unit.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            letter.codePoint = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            letter.units = 2;
            ++i;
        } else {
            letter.codePoint = u;
        }
        letters.push_back(letter);
    }
    return letters;
}

TextLines breakLines(const std::vector<TextLetter>& letters, const std::function<float(char32_t)>& advanceOf,
                     float maxWidth) {
    TextLines out;
    const int n = static_cast<int>(letters.size());
    // Sized up front, so the references taken below stay valid and letters already placed can be
    // moved by index.
    out.letters.resize(letters.size());

    auto code = [&](int i) { return letters[static_cast<size_t>(i)].codePoint; };
    // The nearest letter before i on the line that takes room (placeholders do not).
    auto previousShown = [&](int i, int lineStart) {
        for (int j = i - 1; j >= lineStart; --j) {
            if (!isZeroWidth(code(j))) {
                return j;
            }
        }
        return -1;
    };
    // The width is the right edge of the furthest visible letter, so blanks count inside a line
    // but not at its end.
    auto finishLine = [&](int from, int to) {
        float width = 0;
        for (int j = from; j < to; ++j) {
            const PlacedLetter& p = out.letters[static_cast<size_t>(j)];
            if (!isBlank(code(j)) && p.advance > 0) {
                width = std::max(width, p.x + p.advance);
            }
        }
        out.widths.push_back(width);
    };

    int line = 0;
    int lineStart = 0;
    float x = 0;
    for (int i = 0; i < n; ++i) {
        const char32_t c = code(i);
        PlacedLetter& placed = out.letters[static_cast<size_t>(i)];
        if (c == kLineFeed) {
            placed = {line, x, 0};
            finishLine(lineStart, i + 1);
            ++line;
            x = 0;
            lineStart = i + 1;
            continue;
        }
        if (c == kCarriageReturn) {
            placed = {line, x, 0};
            continue;
        }
        // A negative advance is raised to 0, so the pen cannot move left.
        const float advance = std::max(0.0f, advanceOf(c));
        // With x > 0 required, a letter wider than maxWidth still gets placed at the start of a
        // line. A blank may run past the edge; the next letter that is not blank then wraps.
        if (maxWidth > 0 && x > 0 && x + advance > maxWidth && !isBlank(c)) {
            // Find where the next line begins: at this letter, or earlier so
            // that a Latin word or a forbidden pair is not split.
            int cut = i;
            // Walks back to the start of the word, unless the word began the line. With advances
            // of 10 and a maxWidth of 60, "ab cdef" overflows at f, the cut goes back to c, and
            // the lines become "ab " (width 20) and "cdef".
            if (isWordLetter(c)) {
                int k = i;
                while (k > lineStart && (isWordLetter(code(k - 1)) || code(k - 1) == kCarriageReturn)) {
                    --k;
                }
                if (k > lineStart) {
                    cut = k;
                }
            }
            // Each pass moves the cut one shown letter back while the pair around it is forbidden,
            // at most four times. With room for two letters, あい」 is cut before 」 at first, then
            // before い, so い」 goes down together.
            for (int tries = 0; tries < 4; ++tries) {
                const int before = previousShown(cut, lineStart);
                if (before <= lineStart || before < 0) {
                    break;
                }
                if (isLineStartForbidden(code(cut)) || isLineEndForbidden(code(before))) {
                    cut = before;
                } else {
                    break;
                }
            }
            if (previousShown(cut, lineStart) < 0) {
                cut = i; // the whole line is one unbreakable run: cut where it overflows
            }
            finishLine(lineStart, cut);
            ++line;
            x = 0;
            lineStart = cut;
            // The letters after the cut already sit on the old line; they are placed again from x
            // = 0 with their stored advances, and letter i follows them.
            for (int j = cut; j < i; ++j) {
                PlacedLetter& moved = out.letters[static_cast<size_t>(j)];
                moved.line = line;
                moved.x = x;
                x += moved.advance;
            }
        }
        placed = {line, x, advance};
        x += advance;
    }
    // Runs for every text, so an empty one has one line of width 0, and a final line feed leaves
    // an empty last line.
    finishLine(lineStart, n);
    return out;
}

} // namespace vq

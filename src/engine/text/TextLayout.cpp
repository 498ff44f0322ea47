#include "engine/text/TextLayout.h"

#include "engine/base/StringUtils.h"
#include "engine/text/PhraseModel.h"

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

// Per letter: whether a Japanese phrase begins there. Placeholders are left
// out of what the model reads, so an inline command never splits a phrase.
std::vector<bool> phraseStarts(const std::vector<TextLetter>& letters) {
    std::u16string text;
    std::vector<int> unitOf(letters.size(), -1);
    text.reserve(letters.size());
    for (size_t j = 0; j < letters.size(); ++j) {
        const char32_t c = letters[j].codePoint;
        if (c == kCarriageReturn) {
            continue;
        }
        unitOf[j] = static_cast<int>(text.size());
        if (c >= 0x10000) {
            text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(c));
        }
    }
    const std::vector<bool> gaps = phrase::japanesePhraseGaps(text);
    std::vector<bool> starts(letters.size(), false);
    for (size_t j = 0; j < letters.size(); ++j) {
        starts[j] = unitOf[j] > 0 && gaps[static_cast<size_t>(unitOf[j])];
    }
    return starts;
}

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

    // Phrases are found only once a line has to wrap: most texts never do.
    std::vector<bool> starts;
    auto isPhraseStart = [&](int j) {
        if (starts.empty()) {
            starts = phraseStarts(letters);
        }
        return starts[static_cast<size_t>(j)];
    };
    // The width of the phrase that begins at j, up to the next phrase, blank or line feed.
    auto phraseWidth = [&](int j) {
        float width = 0;
        for (int k = j; k < n; ++k) {
            const char32_t ck = code(k);
            if (k > j && (isPhraseStart(k) || isBlank(ck) || ck == kLineFeed)) {
                break;
            }
            width += isZeroWidth(ck) ? 0 : std::max(0.0f, advanceOf(ck));
        }
        return width;
    };
    // Where the next line begins when letter i overflows the line from lineStart:
    // the last phrase start on the line that may begin a line, provided that
    // phrase fits on a line of its own; -1 when the cut falls inside a phrase.
    auto phraseCut = [&](int i, int lineStart) {
        for (int j = i; j > lineStart; --j) {
            const char32_t cj = code(j);
            if (isZeroWidth(cj) || isBlank(cj) || !isPhraseStart(j)) {
                continue;
            }
            const int before = previousShown(j, lineStart);
            if (before < 0 || isLineStartForbidden(cj) || isLineEndForbidden(code(before)) ||
                (isWordLetter(cj) && isWordLetter(code(before)))) {
                continue;
            }
            return phraseWidth(j) <= maxWidth ? j : -1;
        }
        return -1;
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
        const float advance = std::max(0.0f, advanceOf(c));
        if (maxWidth > 0 && x > 0 && x + advance > maxWidth && !isBlank(c)) {
            // Find where the next line begins: at this letter, or earlier so
            // that a Japanese phrase, a Latin word or a forbidden pair is not split.
            const int phrase = isWordLetter(c) ? -1 : phraseCut(i, lineStart);
            const bool byPhrase = phrase >= 0; // a chosen phrase start already keeps forbidden pairs apart
            int cut = byPhrase ? phrase : i;
            if (!byPhrase && isWordLetter(c)) {
                int k = i;
                while (k > lineStart && (isWordLetter(code(k - 1)) || code(k - 1) == kCarriageReturn)) {
                    --k;
                }
                if (k > lineStart) {
                    cut = k;
                }
            }
            for (int tries = 0; !byPhrase && tries < 4; ++tries) {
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
    finishLine(lineStart, n);
    return out;
}

} // namespace vq

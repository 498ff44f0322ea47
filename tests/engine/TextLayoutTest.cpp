#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

namespace {

// Every letter 10 wide: positions read as letter counts.
float tenWide(char32_t) { return 10; }

// The text of each line, rebuilt from where the letters landed.
std::vector<std::u32string> linesOf(const std::string& utf8, float maxWidth) {
    const auto letters = vq::splitLetters(utf8);
    const vq::TextLines lines = vq::breakLines(letters, tenWide, maxWidth);
    std::vector<std::u32string> out(static_cast<size_t>(lines.lineCount()));
    for (size_t i = 0; i < letters.size(); ++i) {
        if (letters[i].codePoint != U'\n') {
            out[static_cast<size_t>(lines.letters[i].line)] += letters[i].codePoint;
        }
    }
    return out;
}

TEST(TextLayout, LettersCarryTheirUtf16Index) {
    const auto letters = vq::splitLetters("あ\xF0\xA0\xAE\xB7い\n");
    ASSERT_EQ(letters.size(), 4u);
    EXPECT_EQ(letters[1].codePoint, U'\U00020BB7');
    EXPECT_EQ(letters[1].index, 1);
    EXPECT_EQ(letters[1].units, 2);
    EXPECT_EQ(letters[2].index, 3);
    EXPECT_EQ(letters[3].index, 4);
}

TEST(TextLayout, BreaksLinesAsJapaneseAndLatinReadersExpect) {
    const struct {
        const char* text;
        float width;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"あいう\nえお", 0, {U"あいう", U"えお"}},
        {"あいうえお", 30, {U"あいう", U"えお"}},
        // 。 may not start a line: the letter before it comes down with it
        // (and えお, a phrase of its own, then goes to the next line whole).
        {"あいう。えお", 30, {U"あい", U"う。", U"えお"}},
        // Neither may small kana nor a closing bracket.
        {"あいうっえ", 30, {U"あい", U"うっえ"}},
        {"「あい」う", 30, {U"「あ", U"い」う"}},
        // An opening bracket may not end a line.
        {"あい「う」", 30, {U"あい", U"「う」"}},
        // Carriage returns are placeholders: no width, no break.
        {"あ\r\rいう\rえ", 30, {U"あ\r\rいう\r", U"え"}},
        // Latin words stay whole; the blank stays at the end of the line.
        {"ab cd ef", 50, {U"ab cd ", U"ef"}},
        {"abcdefgh", 30, {U"abc", U"def", U"gh"}},
        {"", 30, {U""}},
        // Japanese breaks between phrases where the phrase fits on a line.
        // 電車 and アキくん stay whole: the line ends early instead.
        {"今日は電車でアキくんと会社へ行きます。", 80, {U"今日は電車で", U"アキくんと会社へ", U"行きます。"}},
        {"今日は電車で", 40, {U"今日は", U"電車で"}},
        // A name put in by the markup is one phrase with the letters around it.
        {"僕はアキくんと", 60, {U"僕は", U"アキくんと"}},
        // A phrase longer than the line is cut where it overflows, still by the rules.
        {"つずつ片づけていこう。", 50, {U"つずつ片づ", U"けていこ", U"う。"}},
        // An inline command's placeholder never splits a phrase.
        {"今日は電\r車で", 40, {U"今日は", U"電\r車で"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linesOf(c.text, c.width), c.lines) << c.text;
    }
}

// English as the translation shows it: wrapped at spaces, a word kept whole
// where it fits, cut only when it is longer than a line, nothing hyphenated.
TEST(TextLayout, BreaksEnglishAtSpacesAndKeepsWordsWhole) {
    const struct {
        const char* text;
        float width;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"I will go to the office today.", 100, {U"I will go ", U"to the ", U"office ", U"today."}},
        // Punctuation stays with its word, at either end.
        {"Wait, \"what?\" she said.", 80, {U"Wait, ", U"\"what?\" ", U"she ", U"said."}},
        {"I said (really) yes", 100, {U"I said ", U"(really) ", U"yes"}},
        {"Yes... no!", 60, {U"Yes... ", U"no!"}},
        // A word longer than a line starts a line of its own and is cut only where it overflows.
        {"a supercalifragilistic day", 80, {U"a ", U"supercal", U"ifragili", U"stic day"}},
        // A hyphenated word breaks nowhere but where it must; no hyphen is added.
        {"my brand-new car", 100, {U"my ", U"brand-new ", U"car"}},
        // A name put in by the markup (between placeholders) wraps as one word with what touches it.
        {"Good morning, \rKai\r!", 120, {U"Good ", U"morning, ", U"\rKai\r!"}},
        {"Good morning, \rKai\r!", 170, {U"Good morning, ", U"\rKai\r!"}},
        // Several blanks stay at the end of the line they follow.
        {"ab   cd", 40, {U"ab   ", U"cd"}},
        // A line feed of the translation still ends a line.
        {"ab\ncd ef", 40, {U"ab", U"cd ", U"ef"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linesOf(c.text, c.width), c.lines) << c.text;
    }
}

TEST(TextLayout, TrailingBlanksDoNotCountInTheLineWidth) {
    const vq::TextLines lines = vq::breakLines(vq::splitLetters("ab  \ncd"), tenWide, 0);
    ASSERT_EQ(lines.lineCount(), 2);
    EXPECT_FLOAT_EQ(lines.widths[0], 20);
    EXPECT_FLOAT_EQ(lines.widths[1], 20);
    EXPECT_FLOAT_EQ(lines.letters[6].x, 10) << "d follows c on the second line";
}

} // namespace

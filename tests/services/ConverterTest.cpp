/*
 * Checks the text helpers of Converter one behaviour at a time: colour parsing, boolean words,
 * splitting, trimming and replacing. The tests run small tables through a static function and
 * compare exact results, with the input streamed out so that a failing row can be told apart. They
 * share no state, so order does not matter. The colour test also captures the log, because a
 * malformed text is told from a valid black only by its message.
 */
#include "services/Converter.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// The text must be "0x" plus eight digits, read as alpha, red, green, blue. In "0xfzff0a0z" the
// groups fz, ff, 0a, 0z give 15, 255, 10, 0. A wrong length or prefix gives opaque black and a log
// line.
TEST(ConverterFromARGB, ReadsAlphaFirstAndFallsBackToBlackOnBadText) {
    struct Case {
        std::string text;
        vq::Color4B colour;
        bool formatLogged;
    } cases[] = {
        {"0xffffffff", {255, 255, 255, 255}, false},
        {"0xff7f7f7f", {127, 127, 127, 255}, false},
        {"0x80000000", {0, 0, 0, 128}, false},
        {"0xff102030", {0x10, 0x20, 0x30, 255}, false},
        {"0xFFA0B0C0", {0xA0, 0xB0, 0xC0, 255}, false},
        // Not hexadecimal: each group reads as 0, without a log.
        {"0xzzzzzzzz", {0, 0, 0, 0}, false},
        // One valid digit in a group reads as that digit.
        {"0xfzff0a0z", {255, 10, 0, 15}, false},
        {"ffffffff", {0, 0, 0, 255}, true},
        {"0xfffffff", {0, 0, 0, 255}, true},
        {"0xfffffffff", {0, 0, 0, 255}, true},
        {"1xffffffff", {0, 0, 0, 255}, true},
        {"", {0, 0, 0, 255}, true},
    };
    for (const Case& c : cases) {
        vqtest::LogCapture log;
        EXPECT_EQ(Converter::fromARGB(c.text), c.colour) << c.text;
        EXPECT_EQ(log.contains("not supeert format : " + c.text), c.formatLogged) << c.text;
        if (!c.formatLogged) {
            EXPECT_TRUE(log.lines().empty()) << c.text;
        }
    }
}

// Unrecognised text returns the fallback, so "TRUE" appears with both fallbacks; left out, the
// fallback is false.
TEST(ConverterStringToBool, OnlyExactWordsAndDigitsCount) {
    struct Case {
        std::string text;
        bool fallback;
        bool expected;
    } cases[] = {
        {"true", false, true},  {"1", false, true},   {"false", true, false}, {"0", true, false},
        {"TRUE", true, true},   {"TRUE", false, false}, {"", true, true},     {" true", false, false},
        {"yes", false, false},  {"01", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Converter::stringToBool(c.text, c.fallback), c.expected) << c.text << " / " << c.fallback;
    }
    EXPECT_FALSE(Converter::stringToBool("TRUE"));
    EXPECT_TRUE(Converter::stringToBool("1"));
}

// N separators give N + 1 pieces, so an empty text still yields one empty piece.
TEST(ConverterSplit, KeepsEveryEmptyPiece) {
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text;
        Pieces pieces;
    } cases[] = {
        {"a::b", {"a", "", "b"}},
        {"", {""}},
        {":", {"", ""}},
        {":a:", {"", "a", ""}},
        {"abc", {"abc"}},
        {"名前:色", {"名前", "色"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Converter::split(c.text, ':'), c.pieces) << c.text;
    }
}

// An empty set removes nothing, and blanks inside the text stay.
TEST(ConverterTrim, RemovesOnlyCharactersOfTheSetAtBothEnds) {
    const std::string blanks = " \t\v\r\n";
    struct Case {
        std::string text;
        std::string set;
        std::string expected;
    } cases[] = {
        {"  x \t", blanks, "x"},
        {" \n", blanks, ""},
        {"", blanks, ""},
        {" a b ", blanks, "a b"},
        {"--x-y--", "-", "x-y"},
        {"x", "", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Converter::trim(c.text, c.set), c.expected) << "[" << c.text << "]";
    }
    EXPECT_EQ(Converter::trim("\t\tword\r\n"), "word");
}

// Searching goes on after the inserted text: "aaa" with a to ba ends as "bababa", where a rescan
// would find the new a for ever. An empty search text changes nothing.
TEST(ConverterReplaceAll, NeverSearchesInsertedText) {
    struct Case {
        std::string text, from, to, expected;
    } cases[] = {
        {"aaa", "a", "ba", "bababa"},
        {"abcabc", "bc", "", "aa"},
        {"xyz", "q", "r", "xyz"},
        {"", "a", "b", ""},
        {"aaaa", "aa", "a", "aa"},
        {"{name}さん", "{name}", "{name}{name}", "{name}{name}さん"},
        {"keep", "", "x", "keep"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Converter::replaceAll(c.text, c.from, c.to), c.expected) << c.text << " " << c.from;
    }
}

} // namespace

/*
 * Exercises the engine's base types: reference counting with an autorelease pool, UTF-8 and UTF-16
 * conversion, and the Value variant. The memory test counts live objects while a pool scope closes
 * and a handle lets go. The text tests hold the length count, both converters and the
 * well-formedness check against one another, first on a small table, then on seeded random input,
 * then on bytes at the edges of each encoding length. The Value test reads scalars as other types
 * and then changes one in place.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/LogText.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StringUtils.h"
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Counts its own live instances: the constructor adds one and the destructor takes one away, so a
// test sees a release as a drop in alive.
struct Probe : vq::Ref {
    static inline int alive = 0;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init() { return true; }
};

TEST(RefCounting, PoolFreesWhatNobodyRetainsAndHandleKeepsTheRest) {
    vq::RefPtr<Probe> kept;
    {
        // The pool empties at this block's closing brace. Two probes live until then; loose has no
        // other owner and dies there, while kept still holds the second, so alive goes from 2 to
        // 1.
        vq::AutoreleasePool::Scope scope;
        Probe* loose = vq::createAutoreleased<Probe>();
        kept = vq::createAutoreleased<Probe>();
        ASSERT_NE(loose, nullptr);
        EXPECT_EQ(Probe::alive, 2);
    }
    EXPECT_EQ(Probe::alive, 1);
    // The pool's claim is gone by now and the handle's is the one left, so the reset below brings
    // the count to zero and destroys the probe.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Utf16, CountsSurrogatePairsAsTwoUnitsAndReplacesBrokenBytes) {
    struct Case {
        std::string utf8;
        // A four-byte letter becomes a surrogate pair, hence 2 units. A letter cut short counts
        // one unit for each stray byte: E3 81 gives 2, and the lone FF between a and z gives 1 of
        // the 3.
        size_t units;
    } cases[] = {{"", 0}, {"abc", 3}, {"あい", 2}, {"\xF0\x9F\x98\x80", 2}, {"\xE3\x81", 2}, {"a\xFFz", 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(vq::StringUtils::utf16Length(c.utf8), c.units) << c.utf8;
        EXPECT_EQ(vq::StringUtils::utf8ToUtf16(c.utf8).size(), c.units) << c.utf8;
    }
    EXPECT_EQ(vq::StringUtils::utf16ToUtf8(vq::StringUtils::utf8ToUtf16("あ😀い")), "あ😀い");
}

TEST(Utf16, RandomTextsSurviveTheRoundTripAndArbitraryBytesAgreeOnTheirLength) {
    // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> plane(0, 3);
    for (int round = 0; round < 2000; ++round) {
        // Valid text from code points of every length class (no surrogates).
        std::u32string points;
        for (int n = random() % 40; n > 0; --n) {
            static constexpr uint32_t top[] = {0x7F, 0x7FF, 0xFFFF, 0x10FFFF};
            // The length class is drawn first and the code point within it, because a uniform draw
            // up to 0x10FFFF would hardly ever give a one-byte or two-byte letter. Adding 1 makes
            // the top value itself reachable.
            uint32_t cp = random() % (top[plane(random)] + 1);
            // Surrogates have no valid UTF-8 form and would break the round trip expected below,
            // so an ordinary three-byte letter takes their place.
            if (cp >= 0xD800 && cp <= 0xDFFF) {
                cp = 0x3042;
            }
            points += static_cast<char32_t>(cp);
        }
        std::string utf8;
        for (char32_t cp : points) {
            // Encoded by hand, so that the converter is not checked against itself. For 0x3042 the
            // three-byte branch gives E0|3, 80|1 and 80|2, which is E3 81 82.
            if (cp < 0x80) {
                utf8 += static_cast<char>(cp);
            } else if (cp < 0x800) {
                utf8 += static_cast<char>(0xC0 | (cp >> 6));
                utf8 += static_cast<char>(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                utf8 += static_cast<char>(0xE0 | (cp >> 12));
                utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                utf8 += static_cast<char>(0xF0 | (cp >> 18));
                utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
        const std::u16string units = vq::StringUtils::utf8ToUtf16(utf8);
        ASSERT_EQ(vq::StringUtils::utf16ToUtf8(units), utf8);
        ASSERT_EQ(units.size(), vq::StringUtils::utf16Length(utf8));
        ASSERT_TRUE(vq::StringUtils::isWellFormedUtf8(utf8));

        // Arbitrary bytes: whatever comes out is valid and stable from then on.
        std::string bytes;
        for (int n = random() % 24; n > 0; --n) {
            bytes += static_cast<char>(random() & 0xFF);
        }
        const std::u16string fromBytes = vq::StringUtils::utf8ToUtf16(bytes);
        ASSERT_EQ(fromBytes.size(), vq::StringUtils::utf16Length(bytes));
        const std::string cleaned = vq::StringUtils::utf16ToUtf8(fromBytes);
        // Replacing broken bytes may change the text once, but converting the cleaned text again
        // must give the same units.
        ASSERT_EQ(vq::StringUtils::utf8ToUtf16(cleaned), fromBytes);
        // Well-formed exactly when the round trip gives the bytes back.
        ASSERT_EQ(vq::StringUtils::isWellFormedUtf8(bytes), cleaned == bytes);
    }
}

TEST(Utf16, WellFormedMeansTheRoundTripGivesTheBytesBack) {
    const char* const texts[] = {
        "",
        "plain ASCII longer than eight bytes",
        "あいう",
        "\xC2\x80",              // the first two-byte letter
        "\xC1\xBF",              // overlong
        "\xE0\xA0\x80",         // the first three-byte letter
        "\xE0\x9F\xBF",         // overlong
        "\xED\x9F\xBF",         // below the surrogates
        "\xED\xA0\x80",         // a surrogate
        "\xEF\xBF\xBF",
        "\xF0\x90\x80\x80",    // the first four-byte letter
        "\xF0\x8F\xBF\xBF",    // overlong
        "\xF4\x8F\xBF\xBF",    // U+10FFFF
        "\xF4\x90\x80\x80",    // past it
        "\xF5\x80\x80\x80",
        "abcdefg\xE3\x81",      // cut by the end
        "abcdefgh\xE3\x81\x82", // a letter that ends the text
        "\x80",
        "a\xFFz",
    };
    // The rows carry no verdict of their own: the check has to agree with what the round trip does
    // to the same bytes.
    for (const char* text : texts) {
        const std::string bytes(text);
        const bool back = vq::StringUtils::utf16ToUtf8(vq::StringUtils::utf8ToUtf16(bytes)) == bytes;
        EXPECT_EQ(vq::StringUtils::isWellFormedUtf8(bytes), back) << vq::printableText(bytes);
    }
}

TEST(ValueVariant, ConvertsBetweenScalarsAndGivesNeutralValuesOtherwise) {
    EXPECT_EQ(vq::Value("42").asInt(), 42);
    EXPECT_EQ(vq::Value(3.9).asInt(), 3);
    // The value is far beyond an int and is held at the largest one; a bare cast would be
    // undefined behaviour.
    EXPECT_EQ(vq::Value(1e300).asInt(), 2147483647);
    EXPECT_TRUE(vq::Value("true").asBool());
    EXPECT_FALSE(vq::Value("0").asBool());
    EXPECT_EQ(vq::Value(7).asString(), "7");
    EXPECT_TRUE(vq::Value(5).asValueMap().empty());
    vq::Value v(5);
    // Asking a changeable scalar for its vector turns it into one. The 5 is dropped, so the
    // description lists nothing but the pushed text.
    v.asValueVector().push_back(vq::Value("x"));
    EXPECT_EQ(v.getType(), vq::Value::Type::VECTOR);
    EXPECT_EQ(v.getDescription(), "[\"x\"]");
}

} // namespace

/*
 * Lays out labels with real fonts and checks where their letters land, how they are coloured and
 * which glyphs they use. Letters are ordinary sprites, children of the label, found by their
 * UTF-16 index, so most tests read positions, colours and textures straight from getLetter().
 * Exact widths depend on the installed font, so positions are compared with some tolerance.
 * Without the Japanese gothic the tests are skipped.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontAliases.h"
#include "engine/text/FontCache.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* kGothic = "fonts/GenJyuuGothic-Regular.ttf";
constexpr const char* kPixel = "fonts/PixelMplus12-Regular.ttf";

class LabelTest : public testing::Test {
protected:
    void SetUp() override {
        if (vq::FontAliases::getInstance()->getFallbackFile().empty()) {
            GTEST_SKIP() << "the Japanese gothic (fonts-ipaexfont-gothic) is not installed";
        }
    }
    // Labels come autoreleased; this pool keeps them until the test is over and then lets them go.
    vq::AutoreleasePool::Scope _pool;
};

// The union of the letters' boxes in the label's space.
vq::Rect lettersBox(const vq::Label* label) {
    vq::Rect box;
    bool first = true;
    for (int i = 0; i < label->getStringLength(); ++i) {
        const vq::Sprite* letter = label->getLetter(i);
        // Line breaks have no sprite and blanks have an empty one; neither shows anything that
        // could widen the box.
        if (!letter || letter->getContentSize().width <= 0) {
            continue;
        }
        // The first letter starts the box. A union with the default rectangle could pull the
        // label's origin into it and hide a wrong margin.
        box = first ? letter->getBoundingBox() : box.unionWithRect(letter->getBoundingBox());
        first = false;
    }
    return box;
}

TEST_F(LabelTest, LettersAreIndexedInUtf16UnitsAndBreaksHaveNoSprite) {
    const struct {
        const char* text;
        std::vector<bool> hasSprite; // per UTF-16 unit
    } cases[] = {
        {"あい\nう", {true, true, false, true}},
        // A letter beyond the basic plane takes two units; its sprite is at the first.
        {"a\xF0\xA0\x80\x8Bz", {true, true, false, true}},
        {"あ\r\nい", {true, false, false, true}},
        // A blank is a letter: it has an (empty) sprite.
        {"a b", {true, true, true}},
        // A private-use letter that no font draws.
        {"あ\xF4\x8F\xBF\xBDい", {true, false, false, true}},
        {"", {}},
    };
    // An index is a UTF-16 unit, not a letter: "あい\nう" has four, with the break at index 2. The
    // private-use letter takes two units, and both stay without a sprite because there is nothing
    // to draw.
    for (const auto& c : cases) {
        vq::Label* label = vq::Label::createWithTTF(c.text, kGothic, 24);
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->getStringLength(), static_cast<int>(c.hasSprite.size())) << c.text;
        for (size_t i = 0; i < c.hasSprite.size(); ++i) {
            EXPECT_EQ(label->getLetter(static_cast<int>(i)) != nullptr, c.hasSprite[i]) << c.text << " index " << i;
        }
        EXPECT_EQ(label->getLetter(-1), nullptr);
        // One past the end gives null too; for the empty text that is index 0.
        EXPECT_EQ(label->getLetter(label->getStringLength()), nullptr);
    }
}

TEST_F(LabelTest, ABlankIsAnEmptyLetterButTakesRoom) {
    vq::Label* label = vq::Label::createWithTTF("a b", kGothic, 24);
    EXPECT_EQ(label->getLetter(1)->getContentSize().width, 0) << "a blank shows nothing (and plays no voice)";
    // The b has to start more than 12 points, half the font size, to the right of the a.
    EXPECT_GT(label->getLetter(2)->getPositionX(), label->getLetter(0)->getPositionX() + 12);
}

TEST_F(LabelTest, AlignsTheTextInsideItsDimensions) {
    // The slack allows for the small empty margin between a glyph's visible box and the edge of
    // its line.
    const float W = 400, H = 200, slack = 3;
    const struct {
        vq::TextHAlignment h;
        vq::TextVAlignment v;
    } cases[] = {
        {vq::TextHAlignment::LEFT, vq::TextVAlignment::TOP},     {vq::TextHAlignment::CENTER, vq::TextVAlignment::CENTER},
        {vq::TextHAlignment::RIGHT, vq::TextVAlignment::BOTTOM}, {vq::TextHAlignment::LEFT, vq::TextVAlignment::BOTTOM},
        {vq::TextHAlignment::RIGHT, vq::TextVAlignment::TOP},
    };
    for (const auto& c : cases) {
        vq::Label* label = vq::Label::createWithTTF("あいう\nえ", kGothic, 32, vq::Size(W, H), c.h, c.v);
        EXPECT_EQ(label->getContentSize(), vq::Size(W, H));
        const vq::Rect box = lettersBox(label);
        switch (c.h) {
        case vq::TextHAlignment::LEFT: EXPECT_NEAR(box.getMinX(), 0, slack); break;
        case vq::TextHAlignment::CENTER: EXPECT_NEAR(box.getMidX(), W / 2, slack); break;
        case vq::TextHAlignment::RIGHT: EXPECT_NEAR(box.getMaxX(), W, slack); break;
        }
        // The y axis points up, so text at the top touches H and text at the bottom touches 0.
        switch (c.v) {
        case vq::TextVAlignment::TOP: EXPECT_NEAR(box.getMaxY(), H, slack); break;
        case vq::TextVAlignment::CENTER: EXPECT_NEAR(box.getMidY(), H / 2, slack); break;
        case vq::TextVAlignment::BOTTOM: EXPECT_NEAR(box.getMinY(), 0, slack); break;
        }
        // Each line is aligned on its own: the short second line moves with the alignment.
        const float first = label->getLetter(0)->getPositionX();
        // Index 4 is え, the first letter of the second line: three letters and the break come
        // before it.
        const float second = label->getLetter(4)->getPositionX();
        if (c.h == vq::TextHAlignment::LEFT) {
            EXPECT_NEAR(first, second, 0.5f);
        } else {
            // With letters about 32 wide, the lines measure about 96 and 32. Centred, the second
            // starts about 32 further right, and aligned right about 64, both well over 20.
            EXPECT_GT(second, first + 20);
        }
    }
}

TEST_F(LabelTest, WrapsJapaneseWithinTheWidthAndTheLabelFitsItsText) {
    const std::string text = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";
    // Height 0 leaves the height to the text and fixes only the width. The 33 letters, each about
    // 24 wide, come to about 792, which needs at least four lines of 200.
    vq::Label* label = vq::Label::createWithTTF(text, kGothic, 24, vq::Size(200, 0));
    EXPECT_GE(label->getStringNumLines(), 4);
    const vq::Rect box = lettersBox(label);
    EXPECT_GE(box.getMinX(), -1);
    EXPECT_LE(box.getMaxX(), 201);
    EXPECT_NEAR(label->getContentSize().height, label->getTextSize().height, 0.01f);

    // The same text with a maximum line width and no dimensions: as wide as its widest line.
    vq::Label* free = vq::Label::createWithTTF(text, kGothic, 24);
    // Set after the label was made, so the finished layout has to be broken into lines anew.
    free->setMaxLineWidth(200);
    EXPECT_EQ(free->getStringNumLines(), label->getStringNumLines());
    EXPECT_LE(free->getContentSize().width, 200);
}

TEST_F(LabelTest, LineHeightAndSpacingSetTheDistanceBetweenLines) {
    vq::Label* label = vq::Label::createWithTTF("あ\nい\nう", kGothic, 24);
    // Letters 0 and 2 are あ and い, with the break between them, so this is the distance from one
    // line to the next. It is positive because lower lines have the smaller y.
    auto step = [&] { return label->getLetter(0)->getPositionY() - label->getLetter(2)->getPositionY(); };
    EXPECT_NEAR(step(), label->getLineHeight(), 0.01f);
    label->setLineHeight(50);
    EXPECT_NEAR(step(), 50, 0.01f);
    label->setLineSpacing(10);
    // The spacing is added to the line height: 50 + 10 = 60. From the first line to the third,
    // letters 0 and 4, it is twice that.
    EXPECT_NEAR(step(), 60, 0.01f);
    EXPECT_NEAR(label->getLetter(0)->getPositionY() - label->getLetter(4)->getPositionY(), 120, 0.01f);
    EXPECT_EQ(label->getStringNumLines(), 3);
}

TEST_F(LabelTest, LettersTakeOpacityAndColourLikeAnyNode) {
    vq::Label* label = vq::Label::createWithTTF("あい", kGothic, 24);
    label->setTextColor(vq::Color4B(255, 0, 0, 255));
    vq::Sprite* a = label->getLetter(0);
    vq::Sprite* b = label->getLetter(1);
    EXPECT_EQ(a->getColor(), vq::Color3B(255, 0, 0));
    EXPECT_EQ(a->getParent(), label);

    // What is displayed combines the label's opacity with the letter's own. An untouched letter at
    // 255 shows 128, and one set to 0 stays at 0.
    label->setOpacity(128);
    EXPECT_EQ(a->getDisplayedOpacity(), 128) << "the label's opacity reaches its letters";
    b->setOpacity(0);
    EXPECT_EQ(b->getDisplayedOpacity(), 0);
    EXPECT_EQ(a->getDisplayedOpacity(), 128) << "one letter's opacity is its own";

    // Black wins over the red text colour, since the label's colour and the letter's are
    // multiplied.
    label->setColor(vq::Color3B(0, 0, 0));
    EXPECT_EQ(a->getDisplayedColor(), vq::Color3B(0, 0, 0)) << "the label's colour reaches its letters";
}

TEST_F(LabelTest, ChangingTheTextReplacesLettersAndSharesGlyphs) {
    vq::Label* label = vq::Label::createWithTTF("あいう", kGothic, 24);
    // Same name and size as the label's, so this is the Font the label draws with, and its count
    // already includes the three letters.
    vq::Font* font = vq::FontCache::getInstance()->getFont(kGothic, 24);
    ASSERT_NE(font, nullptr);
    const size_t glyphs = font->getCachedGlyphCount();
    for (int i = 0; i < 200; ++i) {
        // A pool for each turn, as in a running frame loop, so that replaced letters are released
        // during the loop and do not pile up until the test ends.
        vq::AutoreleasePool::Scope frame;
        label->setString(i % 2 ? "あい\nう" : "うい");
    }
    EXPECT_EQ(font->getCachedGlyphCount(), glyphs) << "the same letters reuse their glyphs";
    // The last turn, i = 199, sets "あい\nう": four units but three sprites, as the break has none.
    EXPECT_EQ(label->getChildrenCount(), 3u) << "the old letters left the label";

    vq::Label* other = vq::Label::createWithTTF("い", kGothic, 24);
    // Both are い, at index 0 in one label and at index 1 in the other.
    EXPECT_EQ(other->getLetter(0)->getTexture(), label->getLetter(1)->getTexture()) << "labels share glyph textures";
}

TEST_F(LabelTest, AMissingFontFallsBackToTheGothicWithOneLogLine) {
    // A name of its own each run: the one log line is per name and process.
    static int run = 0;
    const std::string missing = "fonts/NoSuchFont-" + std::to_string(++run) + ".ttf";
    vqtest::LogCapture log;
    vq::Label* first = vq::Label::createWithTTF("あ", missing, 20);
    vq::Label* second = vq::Label::createWithTTF("い", missing, 20);
    EXPECT_EQ(first->getResolvedFontFile(), vq::FontAliases::getInstance()->getFallbackFile());
    EXPECT_NE(second->getLetter(0), nullptr);
    // Two labels ask for the missing font, but only the first request may log it.
    EXPECT_EQ(log.count(missing), 1);
}

TEST_F(LabelTest, AGlyphThePixelFontLacksComesFromTheGothic) {
    vq::Font* pixel = vq::FontCache::getInstance()->getFont(kPixel, 24);
    vq::Font* gothic = vq::FontCache::getInstance()->getFallbackFont(24);
    ASSERT_NE(pixel, nullptr);
    ASSERT_NE(gothic, nullptr);
    // A pixel font that is not installed is replaced by the gothic, so equal pointers mean there
    // is nothing to compare.
    if (pixel == gothic) {
        GTEST_SKIP() << "the pixel font is not installed";
    }
    std::u32string missing;
    for (char32_t c : std::u32string(U"鬱齟龘丂㍿彅")) {
        // Takes the first letter that the pixel font lacks and the gothic has. Which one that is
        // depends on the installed fonts.
        if (!pixel->hasGlyph(c) && gothic->hasGlyph(c)) {
            missing = c;
            break;
        }
    }
    if (missing.empty()) {
        GTEST_SKIP() << "the pixel font has every candidate letter";
    }
    // The cast to a single UTF-16 unit holds because the candidates all lie in the basic plane;
    // one beyond it would be cut to a different letter.
    const std::string utf8 = vq::StringUtils::utf16ToUtf8(std::u16string(1, static_cast<char16_t>(missing[0])));
    vq::Label* label = vq::Label::createWithTTF("a" + utf8, kPixel, 24);
    ASSERT_NE(label->getLetter(1), nullptr);
    // The a at index 0 puts the borrowed glyph at index 1. Sharing the gothic's texture shows
    // which font drew it.
    EXPECT_EQ(label->getLetter(1)->getTexture(), gothic->getGlyph(missing[0])->texture.get());
}

} // namespace

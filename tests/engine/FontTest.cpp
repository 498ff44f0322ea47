/*
 * Asks FontAliases for font files and FontCache for fonts and glyphs, with the file lookup pointed
 * at a temporary asset folder. The fixture notes the installed gothic's path before it moves the
 * resource root, so the tests can tell an aliased font from one shipped in the folder. A test that
 * adds a file there purges the lookup cache before asking for it. Both singletons are deleted
 * after each test, since some tests replace aliases and fallbacks.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FontAliases.h"
#include "engine/text/FontCache.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr const char* kGothicName = "fonts/GenJyuuGothic-Regular.ttf";
constexpr const char* kPixelName = "fonts/PixelMplus12-Regular.ttf";

// Points the file lookup at a folder of its own for the test.
class FontLookup : public testing::Test {
protected:
    void SetUp() override {
        _gothic = vq::FontAliases::getInstance()->getFallbackFile();
        if (_gothic.empty()) {
            // Skipping here leaves SetUp at once and the test body does not run, but TearDown
            // still does; it then restores a root that never changed.
            GTEST_SKIP() << "the Japanese gothic is not installed";
        }
        vq::FileUtils::getInstance()->setDefaultResourceRootPath(_assets.path());
        vq::FileUtils::getInstance()->purgeCachedEntries();
    }
    void TearDown() override {
        vq::FileUtils::getInstance()->setDefaultResourceRootPath(_previousRoot);
        vq::FileUtils::getInstance()->purgeCachedEntries();
        vq::FontCache::deleteInstance();
        vq::FontAliases::deleteInstance();
    }

    // Declared first and so destroyed last, after TearDown and the other members: what a test
    // autoreleases lives as long as the test.
    vq::AutoreleasePool::Scope _pool;
    vqtest::TempDir _assets;
    std::string _gothic;
    // Read while the fixture is constructed, before SetUp replaces the root.
    std::string _previousRoot = vq::FileUtils::getInstance()->getDefaultResourceRootPath();
};

TEST_F(FontLookup, TheContentsFontNamesFindTheInstalledFonts) {
    vqtest::LogCapture log;
    EXPECT_EQ(vq::FontAliases::getInstance()->resolve(kGothicName), _gothic);
    EXPECT_EQ(vq::FontAliases::getInstance()->resolve("GenJyuuGothic-Regular.ttf"), _gothic);
    const std::string pixel = vq::FontAliases::getInstance()->resolve(kPixelName);
    // The fixture knows no path for the pixel font, so any file found will do.
    EXPECT_FALSE(pixel.empty());
    EXPECT_TRUE(log.lines().empty()) << "known names resolve quietly";
}

// The message font holds English too: every letter and the punctuation a
// translation uses, with Latin letters of their own widths (not the
// full-width cells of the Japanese letters).
TEST_F(FontLookup, TheMessageFontHoldsTheLettersOfEnglish) {
    vq::FontCache* cache = vq::FontCache::getInstance();
    vq::Font* font = cache->getFont(kGothicName, 28);
    ASSERT_NE(font, nullptr);
    const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                   U".,;:!?'\"()[]-/&%#*+=@$~_\u2018\u2019\u201C\u201D\u2014\u2013\u2026\u00E9\u00E8\u00FC";
    for (const char32_t c : letters) {
        const vq::Glyph* glyph = cache->findGlyph(font, c);
        ASSERT_NE(glyph, nullptr) << static_cast<uint32_t>(c);
        EXPECT_NE(glyph->texture.get(), nullptr) << "no picture for U+" << std::hex << static_cast<uint32_t>(c);
        EXPECT_GT(glyph->advance, 0) << std::hex << static_cast<uint32_t>(c);
    }
    const float narrow = cache->findGlyph(font, U'i')->advance;
    const float wide = cache->findGlyph(font, U'W')->advance;
    const float kana = cache->findGlyph(font, U'あ')->advance;
    EXPECT_LT(narrow * 2, wide) << "Latin letters are proportional";
    // One per cent of slack for rounding: with a kana advance of 28, W must stay below 28.28.
    EXPECT_LT(wide, kana * 1.01f);
}

TEST_F(FontLookup, AFontTheAssetsShipWinsOverTheAlias) {
    const std::string shipped = _assets.path() + kGothicName;
    std::filesystem::create_directories(std::filesystem::path(shipped).parent_path());
    // The copy has the same bytes as the installed gothic, so only the returned path can show
    // which of the two was chosen.
    std::filesystem::copy_file(_gothic, shipped);
    vq::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(vq::FontAliases::getInstance()->resolve(kGothicName), shipped);
}

TEST_F(FontLookup, ABrokenFontFileIsLoggedAndTheGothicStandsIn) {
    _assets.write("fonts/Broken.ttf", "this is not a font");
    vq::FileUtils::getInstance()->purgeCachedEntries();
    vqtest::LogCapture log;
    vq::Font* font = vq::FontCache::getInstance()->getFont("fonts/Broken.ttf", 20);
    ASSERT_NE(font, nullptr);
    // The name asked for was Broken.ttf; getFile gives the file really opened.
    EXPECT_EQ(font->getFile(), _gothic);
    EXPECT_TRUE(log.contains("Broken.ttf"));
    EXPECT_NE(font->getGlyph(U'あ'), nullptr);
}

TEST_F(FontLookup, FontsAreSharedPerFileAndSizeAndSizesAreClamped) {
    vq::FontCache* cache = vq::FontCache::getInstance();
    vq::Font* a = cache->getFont(kGothicName, 24);
    // Both spellings resolve to one file, so they must share one Font object.
    EXPECT_EQ(cache->getFont("GenJyuuGothic-Regular.ttf", 24), a);
    EXPECT_NE(cache->getFont(kGothicName, 25), a);
    vq::Font* huge = cache->getFont(kGothicName, 100000);
    ASSERT_NE(huge, nullptr);
    // Sizes are held between 1 and 512: 100000 becomes 512, and 0 below becomes 1.
    EXPECT_EQ(huge->getSize(), 512);
    EXPECT_EQ(cache->getFont(kGothicName, 0)->getSize(), 1);
}

TEST_F(FontLookup, WithNoGothicAtAllTextIsEmptyNotACrash) {
    vq::FontAliases::getInstance()->setFallbackCandidates({"/nonexistent/gothic.ttf"});
    // The alias and the fallback list are two separate ways to the gothic, so both must lead
    // nowhere.
    vq::FontAliases::getInstance()->setAlias(kGothicName, {"/nonexistent/gothic.ttf"});
    vqtest::LogCapture log;
    EXPECT_EQ(vq::FontCache::getInstance()->getFont(kGothicName, 24), nullptr);
    // A null font is accepted, so a failed getFont can be passed straight on.
    EXPECT_EQ(vq::FontCache::getInstance()->findGlyph(nullptr, U'あ'), nullptr);
    EXPECT_TRUE(log.contains("GenJyuuGothic-Regular.ttf"));
}

} // namespace

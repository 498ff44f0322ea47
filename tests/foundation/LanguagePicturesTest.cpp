#include "engine/RenderTestSupport.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "foundation/GameLanguage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = VELQUOR_ASSETS_DIR;

// The file lookup as the game sets it up (the assets root, a screen shape's
// folder and images/), put back as it was afterwards.
class LanguagePicturesTest : public vqtest::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        vq::FileUtils* files = vq::FileUtils::getInstance();
        savedRoot = files->getDefaultResourceRootPath();
        savedPaths = files->getSearchPaths();
        savedPaths.erase(savedPaths.begin());
        savedResolutions = files->getSearchResolutionsOrder();
        files->setDefaultResourceRootPath(kAssets.string());
        files->setSearchResolutionsOrder({"images/16-9"});
        files->setSearchPaths({"images/16-9", "images"});
    }
    void TearDown() override {
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setOverlayPath("");
        files->setDefaultResourceRootPath(savedRoot);
        files->setSearchPaths(savedPaths);
        files->setSearchResolutionsOrder(savedResolutions);
        OffscreenTest::TearDown();
    }
    static std::string found(const std::string& name) {
        const std::string full = vq::FileUtils::getInstance()->fullPathForFilename(name);
        return full.empty() ? "<none>" : fs::relative(full, kAssets).generic_string();
    }

    std::string savedRoot;
    std::vector<std::string> savedPaths, savedResolutions;
};

// Every English picture stands in for a Japanese one: the same name below
// images/, the same size, so the layouts made for the original fit it.
TEST_F(LanguagePicturesTest, EveryEnglishPictureHasAJapaneseOneOfTheSameSize) {
    const fs::path english = kAssets / "lang/en";
    ASSERT_TRUE(fs::is_directory(english / "images"));
    int pictures = 0;
    for (const auto& item : fs::recursive_directory_iterator(english / "images")) {
        if (!item.is_regular_file()) {
            continue;
        }
        const fs::path relative = fs::relative(item.path(), english);
        const fs::path original = kAssets / relative;
        SCOPED_TRACE(relative.generic_string());
        ASSERT_TRUE(fs::is_regular_file(original)) << "no Japanese counterpart";
        if (item.path().extension() != ".png") {
            continue;
        }
        vq::Image translated, japanese;
        ASSERT_TRUE(translated.initWithImageFile(item.path().string()));
        ASSERT_TRUE(japanese.initWithImageFile(original.string()));
        EXPECT_EQ(translated.getWidth(), japanese.getWidth());
        EXPECT_EQ(translated.getHeight(), japanese.getHeight());
        ++pictures;
    }
    EXPECT_GT(pictures, 0) << "the art tools drew no English picture";
}

// The switch finds the English picture under the name the game uses for the
// Japanese one, through the root and through a search path, and lets go of
// it again; a picture with no English version stays the original.
TEST_F(LanguagePicturesTest, TheSwitchLooksInTheLanguageFolderFirst) {
    struct Case {
        const char* name;
        const char* japanese;
        const char* english;
    };
    const Case cases[] = {
        {"images/title/title_logo.png", "images/title/title_logo.png", "lang/en/images/title/title_logo.png"},
        {"title/title_start.png", "images/title/title_start.png", "lang/en/images/title/title_start.png"},
        {"images/parts/chapter/ChapterImagePlist.plist", "images/parts/chapter/ChapterImagePlist.plist",
         "lang/en/images/parts/chapter/ChapterImagePlist.plist"},
        {"title/title_bg.png", "images/16-9/title/title_bg.png", "images/16-9/title/title_bg.png"},
    };
    for (const char* code : {"en", "ja", "en", "ja"}) {
        GameLanguage::usePictures(code);
        for (const Case& c : cases) {
            EXPECT_EQ(found(c.name), std::string(code) == "en" ? c.english : c.japanese) << code << " " << c.name;
        }
    }
}

// A sheet of the same name in the other language replaces the frames, and
// going back reads the original sheet again instead of keeping the frames of
// the one read last.
TEST_F(LanguagePicturesTest, SheetFramesFollowTheLanguageBackAndForth) {
    const std::string sheet = "images/parts/chapter/ChapterImagePlist.plist";
    vq::SpriteFrameCache* frames = vq::SpriteFrameCache::getInstance();
    for (const char* code : {"ja", "en", "ja", "en"}) {
        GameLanguage::usePictures(code);
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));
        vq::SpriteFrame* frame = frames->getSpriteFrameByName("images/parts/chapter/chapter_btn_extras.png");
        ASSERT_NE(frame, nullptr);
        const bool english = frame->getTexture()->getPath().find("lang/en/") != std::string::npos;
        EXPECT_EQ(english, std::string(code) == "en") << code << ": " << frame->getTexture()->getPath();
    }
}

} // namespace

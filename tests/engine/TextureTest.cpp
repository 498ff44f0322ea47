#include "RenderTestSupport.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <thread>

using namespace vq;
using vqtest::colorNear;
using vqtest::renderFixture;

namespace {

class TextureTest : public vqtest::OffscreenTest {};

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

} // namespace

TEST(ImageTest, DecodesPngPixelsTopRowFirst) {
    Image image;
    ASSERT_TRUE(image.initWithImageFile(renderFixture("quad.png")));
    ASSERT_EQ(image.getWidth(), 4);
    ASSERT_EQ(image.getHeight(), 4);
    EXPECT_TRUE(colorNear(image.getPixel(0, 0), kRed, 0));
    EXPECT_TRUE(colorNear(image.getPixel(3, 0), kGreen, 0));
    EXPECT_TRUE(colorNear(image.getPixel(0, 3), kBlue, 0));
    EXPECT_TRUE(colorNear(image.getPixel(3, 3), kWhite, 0));
    EXPECT_TRUE(colorNear(image.getPixel(4, 0), Color4B::TRANSPARENT, 0)); // outside reads as nothing
}

TEST(ImageTest, RefusesWhatIsNotAPictureWithOneLine) {
    vqtest::LogCapture logs;
    vqtest::TempDir dir;
    const std::string truncated = dir.write("broken.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    struct Case {
        std::string file;
        std::string logged;
    };
    for (const Case& c : {Case{dir.path() + "missing.png", "is not found"}, Case{truncated, "could not be decoded"},
                          Case{dir.write("text.png", "hello"), "could not be decoded"}}) {
        logs.clear();
        Image image;
        EXPECT_FALSE(image.initWithImageFile(c.file)) << c.file;
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(logs.count(c.logged), 1) << c.file;
        EXPECT_EQ(logs.lines().size(), 1u) << c.file;
    }
}

TEST(ImageTest, SavesPngExactlyAndJpegClosely) {
    vqtest::TempDir dir;
    Image source;
    ASSERT_TRUE(source.initWithRawData(16, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            source.setPixel(x, y, x < 8 ? Color4B(200, 40, 40, 255) : Color4B(30, 60, 220, 128));
        }
    }
    struct Case {
        std::string name;
        int tolerance;
        bool keepsAlpha;
    };
    for (const Case& c : {Case{"a.png", 0, true}, Case{"b.JPG", 12, false}, Case{"c.jpeg", 12, false}}) {
        const std::string path = dir.path() + c.name;
        ASSERT_TRUE(source.saveToFile(path)) << c.name;
        Image back;
        ASSERT_TRUE(back.initWithImageFile(path)) << c.name;
        ASSERT_EQ(back.getWidth(), 16);
        ASSERT_EQ(back.getHeight(), 8);
        EXPECT_TRUE(colorNear(back.getPixel(2, 4), Color4B(200, 40, 40, 255), c.tolerance)) << c.name;
        const Color4B right = back.getPixel(13, 4);
        EXPECT_EQ(right.a, c.keepsAlpha ? 128 : 255) << c.name;
    }
    vqtest::LogCapture logs;
    EXPECT_FALSE(source.saveToFile(dir.path() + "d.bmp"));
    EXPECT_TRUE(logs.contains("unknown picture type"));
    EXPECT_FALSE(Image().saveToFile(dir.path() + "e.png"));
}

TEST_F(TextureTest, CacheSharesOneTexturePerFileAndForgetsOnRequest) {
    TextureCache* cache = TextureCache::getInstance();
    const std::string path = renderFixture("quad.png");
    Texture2D* first = cache->addImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 4);
    EXPECT_EQ(cache->addImage(path), first);
    EXPECT_EQ(cache->getTextureForKey(path), first);

    // Dropped by path: a holder keeps its texture; the next request reads the file again.
    RefPtr<Texture2D> held = first;
    cache->removeTextureForKey(path);
    EXPECT_EQ(cache->getTextureForKey(path), nullptr);
    Texture2D* second = cache->addImage(path);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, held.get());

    // Only textures nobody else holds are unused.
    Texture2D* other = cache->addImage(renderFixture("sheet.png"));
    ASSERT_NE(other, nullptr);
    RefPtr<Texture2D> holdSecond = second;
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(path), second);
    EXPECT_EQ(cache->getTextureForKey(renderFixture("sheet.png")), nullptr);
}

TEST_F(TextureTest, MissingPictureLogsOneLineAndGivesNull) {
    vqtest::LogCapture logs;
    EXPECT_EQ(TextureCache::getInstance()->addImage("no/such/picture.png"), nullptr);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("no/such/picture.png"));
}

TEST_F(TextureTest, WhiteTextureTintsToTheDrawColour) {
    Texture2D* white = TextureCache::getInstance()->getWhiteTexture();
    ASSERT_NE(white, nullptr);
    renderer->beginFrame(Color4B::BLACK);
    renderer->drawTexture(white, Rect(0, 0, 2, 2), AffineTransform::IDENTITY, Size(64, 64), Color4B(10, 200, 30, 255));
    renderer->endFrame();
    Image frame;
    ASSERT_TRUE(renderer->readPixels(frame));
    EXPECT_TRUE(colorNear(at(frame, 32, 32), Color4B(10, 200, 30, 255)));
}

TEST_F(TextureTest, FilteringDecidesWhetherScaledEdgesStayHard) {
    // The 4x4 quadrant picture drawn 16 times larger: quadrants meet at x = 32.
    struct Case {
        bool nearest;
        bool hardEdge;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        Texture2D* texture = TextureCache::getInstance()->addImage(renderFixture("quad.png"));
        ASSERT_NE(texture, nullptr);
        if (c.nearest) {
            texture->setAliasTexParameters();
        } else {
            texture->setAntiAliasTexParameters();
        }
        renderer->beginFrame(Color4B::BLACK);
        renderer->drawTexture(texture, Rect(0, 0, 4, 4), AffineTransform::IDENTITY, Size(64, 64), Color4B::WHITE);
        renderer->endFrame();
        Image frame;
        ASSERT_TRUE(renderer->readPixels(frame));
        // Along the top row band, every pixel is pure red or pure green only with nearest filtering.
        int mixed = 0;
        for (int x = 0; x < 64; ++x) {
            const Color4B p = frame.getPixel(x, 4);
            const bool pure = colorNear(p, kRed, 0) || colorNear(p, kGreen, 0);
            mixed += pure ? 0 : 1;
        }
        EXPECT_EQ(mixed == 0, c.hardEdge) << (c.nearest ? "nearest" : "linear") << ": " << mixed << " mixed pixels";
        EXPECT_TRUE(colorNear(frame.getPixel(2, 4), kRed, 8));
        EXPECT_TRUE(colorNear(frame.getPixel(61, 60), kWhite, 8));
    }
}

TEST_F(TextureTest, PreloadFromAnotherThreadJoinsTheCacheOnTheMainThread) {
    Director* director = Director::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    const std::string path = renderFixture("spark.png");
    Texture2D* delivered = nullptr;
    bool deliveredOnMain = false;
    const std::thread::id mainId = std::this_thread::get_id();
    bool readOk = false;
    std::thread loader([&] {
        readOk = cache->preloadImage(path, [&](Texture2D* texture) {
            delivered = texture;
            deliveredOnMain = std::this_thread::get_id() == mainId;
        });
    });
    loader.join();
    EXPECT_TRUE(readOk);
    EXPECT_EQ(cache->getTextureForKey(path), nullptr); // not before the main thread runs its queue
    director->getScheduler()->runMainThreadFunctions();
    ASSERT_NE(delivered, nullptr);
    EXPECT_TRUE(deliveredOnMain);
    EXPECT_EQ(cache->getTextureForKey(path), delivered);
    EXPECT_EQ(delivered->getPixelsWide(), 4);
}

/*
 * Checks pictures from file bytes to drawn pixels: decoding and saving an Image, refusing bad or
 * oversized input, sharing textures through TextureCache, and drawing them offscreen. Small
 * builders forge PNG and JPEG headers that claim sizes their data does not hold, so a refusal can
 * be tested without large files. The cache is a singleton keyed by path, and it remembers refused
 * pictures as well as loaded textures until they are removed. A picture preloaded on another
 * thread enters the cache when the main thread runs its queued functions.
 */
#include "RenderTestSupport.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <thread>

#include <zlib.h>

using namespace vq;
using vqtest::colorNear;
using vqtest::renderFixture;

namespace {

// Tests that make or draw textures run on this fixture; the ImageTest cases work on decoded pixels
// and need no renderer.
class TextureTest : public vqtest::OffscreenTest {};

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

} // namespace

// The four corners differ in colour, so a picture decoded upside down or mirrored would fail. Row
// 0 is the top: red and green lie there, blue and white at the bottom.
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
    // The explicit length is needed because the literal holds zero bytes; without it the string
    // would end after the 8-byte signature. The 16 bytes stop right after the type of the first
    // chunk, before its data.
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
        // Together with the count above, this rules out both a repeated message and a second one
        // in other words.
        EXPECT_EQ(logs.lines().size(), 1u) << c.file;
    }
}

namespace {

// Writes the lowest bytes of the value, highest first; bits above them are dropped. For example,
// 4097 in two bytes gives 0x10, 0x01.
void putBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A chunk is length, type, data and checksum, so it is 12 bytes longer than its data. The length
// counts the data alone, while the checksum also covers the type. A correct checksum keeps a
// refusal from being caused by a damaged chunk instead of the claimed size.
std::string pngChunk(const std::string& type, const std::string& data) {
    std::string chunk;
    putBigEndian(chunk, static_cast<uint32_t>(data.size()), 4);
    const std::string body = type + data;
    chunk += body;
    putBigEndian(chunk, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                    static_cast<uInt>(body.size()))), 4);
    return chunk;
}

// A zlib stream of one stored block: a row's filter byte and a few pixel bytes, all 0.
const std::string kSixZeroBytes("\x78\x01\x01\x06\x00\xf9\xff\x00\x00\x00\x00\x00\x00\x00\x06\x00\x01", 17);

// Its 25,000,000 pixels exceed the 16,777,216 of a 4096x4096 picture, so drawing it by mistake
// would get round the size read from the JPEG header.
const std::string kBigDrawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5000\" height=\"5000\">"
                                "<rect width=\"5000\" height=\"5000\" fill=\"red\"/></svg>";

// A PNG whose header claims the size but whose few bytes of data hold next to nothing.
std::string claimedPng(uint32_t width, uint32_t height) {
    // PNG stores the width before the height. With the five bytes that follow, the header data
    // comes to the 13 bytes that IHDR requires.
    std::string header;
    putBigEndian(header, width, 4);
    putBigEndian(header, height, 4);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", kSixZeroBytes) + pngChunk("IEND", "");
}

// A JPEG start: an APP0 segment, fill bytes, then a progressive frame header.
std::string claimedJpeg(uint32_t width, uint32_t height) {
    // The segment length 0x10 counts its own two bytes, so the segment ends exactly where this
    // string does. A reader has to skip by that length to find the frame header.
    std::string jpeg("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    // Two fill bytes precede the 0xFF 0xC2 marker, so a reader must step over repeated 0xFF bytes.
    // The last byte is the sample precision.
    jpeg += std::string("\xff\xff\xff\xc2\x00\x11\x08", 7);
    // JPEG stores the height first, the reverse of PNG, in two bytes each, so a side can be at
    // most 65535.
    putBigEndian(jpeg, height, 2);
    putBigEndian(jpeg, width, 2);
    // Three colour components of three bytes each complete the 17-byte frame header; the end
    // marker follows at once, with no scan data.
    jpeg += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9", 12);
    return jpeg;
}

} // namespace

TEST(ImageTest, APictureOverThePixelBudgetIsRefusedFromItsHeader) {
    vqtest::LogCapture logs;
    // The expected text tells which stage refused the picture: the size check, the header reader
    // or the decoder. 4096x4096 passes the size check and 4097x4096 does not. A side has its own
    // limit too, since 20000x1 is refused with just 20,000 pixels.
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"65535x65535 in 74 bytes", claimedPng(65535, 65535), "over the pixel budget"},
        {"16000x16000", claimedPng(16000, 16000), "over the pixel budget"},
        {"one pixel over 4096x4096", claimedPng(4097, 4096), "over the pixel budget"},
        {"a side too long", claimedPng(20000, 1), "over the pixel budget"},
        {"a JPEG of 20000x20000", claimedJpeg(20000, 20000), "over the pixel budget"},
        {"a JPEG just over", claimedJpeg(4097, 4097), "over the pixel budget"},
        {"a width of 0", claimedPng(0, 16), "gives no size"},
        {"a JPEG without a frame", std::string("\xff\xd8\xff\xd9", 4), "gives no size"},
        {"a GIF", "GIF89a\x10\x00\x10\x00", "neither PNG nor JPEG"},
        // 257x257 by its JPEG header, but a decoder that guessed the kind
        // would draw the drawing inside at the size the drawing asks for.
        {"a JPEG holding a drawing", std::string("\xff\xd8\xff\xc0\x01\x11\x08\x01\x01\x01\x01") + kBigDrawing,
         "could not be decoded: "},
        // At the budget the header passes and the decoder finds the data missing.
        {"exactly 4096x4096", claimedPng(4096, 4096), "could not be decoded: "},
    };
    // The signature takes 8 bytes, IHDR 12 + 13, IDAT 12 + 17 and IEND 12, which makes 74.
    EXPECT_EQ(claimedPng(65535, 65535).size(), 74u);
    for (const Case& c : cases) {
        logs.clear();
        Image image;
        EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), c.name))
            << c.name;
        EXPECT_TRUE(image.isEmpty()) << c.name;
        // This must be an ASSERT, because the checks below read the first line and there may be
        // none.
        ASSERT_EQ(logs.lines().size(), 1u) << c.name;
        EXPECT_NE(logs.lines()[0].find(c.logged), std::string::npos) << logs.lines()[0];
        EXPECT_NE(logs.lines()[0].find(c.name), std::string::npos) << "the line names the picture";
    }
}

TEST(ImageTest, SavesPngExactlyAndJpegClosely) {
    vqtest::TempDir dir;
    Image source;
    ASSERT_TRUE(source.initWithRawData(16, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The left half is opaque and the right half half-transparent, so one picture tests
            // both colour and alpha. The samples below, at x = 2 and x = 13, stay clear of the
            // seam at x = 8, where lossy compression mixes the colours.
            source.setPixel(x, y, x < 8 ? Color4B(200, 40, 40, 255) : Color4B(30, 60, 220, 128));
        }
    }
    struct Case {
        std::string name;
        int tolerance;
        bool keepsAlpha;
    };
    // The extension chooses the format whatever its case. PNG must return the exact colour; JPEG
    // may be off by 12.
    for (const Case& c : {Case{"a.png", 0, true}, Case{"b.JPG", 12, false}, Case{"c.jpeg", 12, false}}) {
        const std::string path = dir.path() + c.name;
        ASSERT_TRUE(source.saveToFile(path)) << c.name;
        Image back;
        ASSERT_TRUE(back.initWithImageFile(path)) << c.name;
        ASSERT_EQ(back.getWidth(), 16);
        ASSERT_EQ(back.getHeight(), 8);
        EXPECT_TRUE(colorNear(back.getPixel(2, 4), Color4B(200, 40, 40, 255), c.tolerance)) << c.name;
        const Color4B right = back.getPixel(13, 4);
        // JPEG has no alpha channel, so the 128 that was saved reads back as opaque.
        EXPECT_EQ(right.a, c.keepsAlpha ? 128 : 255) << c.name;
    }
    vqtest::LogCapture logs;
    EXPECT_FALSE(source.saveToFile(dir.path() + "d.bmp"));
    EXPECT_TRUE(logs.contains("unknown picture type"));
    // An image without pixels cannot be saved, even under a known extension.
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
    // The extra reference keeps the first texture alive. If it were freed here, the new texture
    // could get the same address and the comparison below would mean nothing.
    cache->removeTextureForKey(path);
    EXPECT_EQ(cache->getTextureForKey(path), nullptr);
    Texture2D* second = cache->addImage(path);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, held.get());

    // Only textures nobody else holds are unused.
    Texture2D* other = cache->addImage(renderFixture("sheet.png"));
    ASSERT_NE(other, nullptr);
    RefPtr<Texture2D> holdSecond = second;
    // The quad texture is held by the test as well as by the cache and stays. The sheet is held by
    // the cache alone and goes, so its raw pointer must not be used after this call.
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

TEST_F(TextureTest, ARefusedPictureIsReadAndReportedOnce) {
    vqtest::TempDir dir;
    const std::string path = dir.write("bomb.png", claimedPng(65535, 65535));
    TextureCache* cache = TextureCache::getInstance();
    vqtest::LogCapture logs;
    // Six requests through two entry points produce one log line, so addImage and preloadImage
    // share the memory of a refusal.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache->addImage(path), nullptr);
        EXPECT_FALSE(cache->preloadImage(path));
    }
    EXPECT_EQ(logs.lines().size(), 1u) << "a list of many items says it once";
    EXPECT_EQ(logs.count("over the pixel budget"), 1);

    // Forgotten on request: the picture may have been mended since.
    cache->removeTextureForKey(path);
    const std::vector<uint8_t> good = FileUtils::getInstance()->getDataFromFile(renderFixture("quad.png"));
    dir.write("bomb.png", std::string(good.begin(), good.end()));
    // The file was replaced under the same name, so whatever FileUtils has cached is dropped
    // before the path is requested again.
    FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_NE(cache->addImage(path), nullptr);
}

TEST_F(TextureTest, WhiteTextureTintsToTheDrawColour) {
    Texture2D* white = TextureCache::getInstance()->getWhiteTexture();
    ASSERT_NE(white, nullptr);
    renderer->beginFrame(Color4B::BLACK);
    // White multiplied by the draw colour gives that colour unchanged, which lets plain rectangles
    // use the textured path.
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
    // Both turns get the same cached texture, and its filter setting stays with it, so each turn
    // sets its mode explicitly.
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
            // Row 4 lies within the top texel row, which covers y = 0 to 15. Linear filtering
            // blends between the texel centres at x = 24 and x = 40, so mixed pixels appear around
            // the seam; nearest filtering switches from red to green at once.
            const Color4B p = frame.getPixel(x, 4);
            const bool pure = colorNear(p, kRed, 0) || colorNear(p, kGreen, 0);
            mixed += pure ? 0 : 1;
        }
        EXPECT_EQ(mixed == 0, c.hardEdge) << (c.nearest ? "nearest" : "linear") << ": " << mixed << " mixed pixels";
        // These points near two outer corners are far from any seam and must keep their colour in
        // both modes.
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
        // The return value reports the read itself; the callback waits for the main thread. Both
        // write to locals of this test, so the queue has to run before the test returns.
        readOk = cache->preloadImage(path, [&](Texture2D* texture) {
            delivered = texture;
            deliveredOnMain = std::this_thread::get_id() == mainId;
        });
    });
    // Joining first makes it sound to read readOk without a lock, and proves that the finished
    // read alone does not fill the cache.
    loader.join();
    EXPECT_TRUE(readOk);
    EXPECT_EQ(cache->getTextureForKey(path), nullptr); // not before the main thread runs its queue
    director->getScheduler()->runMainThreadFunctions();
    ASSERT_NE(delivered, nullptr);
    EXPECT_TRUE(deliveredOnMain);
    EXPECT_EQ(cache->getTextureForKey(path), delivered);
    EXPECT_EQ(delivered->getPixelsWide(), 4);
}

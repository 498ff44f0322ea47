/*
 * Runs the demo application headless for 120 frames, lets it write the last one to a PNG and
 * judges that picture by its pixels. The places to look at come from the constants of DemoScene
 * and from a second scene built after the run, so the checks follow the layout. The default
 * resource root belongs to the shared FileUtils, so it is saved before the run and put back
 * afterwards for the tests that follow.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/demo/DemoApplication.h"
#include "engine/demo/DemoScene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/render/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontAliases.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// Design points to the pixel of a 640 x 1136 frame (one pixel a point, y down).
vq::Color4B pixelAt(const vq::Image& image, float x, float y) {
    // Design y 60 reads row 1136 - 60 = 1076. The y passed in must be above 0, because 0 would
    // give row 1136, one past the last.
    return image.getPixel(static_cast<int>(x), static_cast<int>(vq::DemoScene::kDesignSize.height - y));
}

// Compares channel by channel and ignores alpha. With a slack of 1, a channel of 200 matches 201
// but not 202.
bool near(const vq::Color4B& a, const vq::Color3B& b, int slack) {
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
}

TEST(Demo, RendersHeadlessWithThePlainSpriteAndTheLettersWhereTheyBelong) {
    // The letter checks at the end need real glyphs, so a machine without the font skips the test
    // instead of failing it.
    if (vq::FontAliases::getInstance()->getFallbackFile().empty()) {
        GTEST_SKIP() << "the Japanese gothic is not installed";
    }
    vqtest::TempDir dir;
    const std::string shot = dir.path() + "demo.png";
    const std::string previousRoot = vq::FileUtils::getInstance()->getDefaultResourceRootPath();
    {
        // The inner block destroys the application before the picture is loaded and before the
        // second scene is built.
        vq::DemoApplication demo;
        // Two seconds at 60 frames a second: the message has typed itself out.
        const vq::CommandLineResult parsed = vq::parseCommandLine(
            {"--headless", "--demo", "--assets", dir.path(), "--data-dir", dir.path() + "data", "--frames", "120",
             "--screenshot", "120:" + shot});
        ASSERT_EQ(parsed.status, vq::CommandLineResult::Status::RUN);
        ASSERT_EQ(vq::launchApplication(demo, parsed.options), 0);
    }
    vq::FileUtils::getInstance()->setDefaultResourceRootPath(previousRoot);

    vq::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(shot));
    ASSERT_EQ(picture.getWidth(), 640);
    ASSERT_EQ(picture.getHeight(), 1136);

    // Not blank: far more than the background and a few flat colours.
    std::set<uint32_t> colours;
    // Every fourth pixel both ways gives 160 x 284 samples, plenty for counting colours without
    // reading the whole picture.
    for (int y = 0; y < picture.getHeight(); y += 4) {
        for (int x = 0; x < picture.getWidth(); x += 4) {
            const vq::Color4B c = picture.getPixel(x, y);
            colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    }
    EXPECT_GT(colours.size(), 20u);

    const vq::Rect plain = vq::DemoScene::kPlainSpriteRect;
    EXPECT_TRUE(near(pixelAt(picture, plain.getMidX(), plain.getMidY()), vq::DemoScene::kPlainSpriteColor, 1));
    EXPECT_TRUE(near(pixelAt(picture, plain.getMinX() - 4, plain.getMidY()),
                     vq::Color3B(vq::DemoScene::kBackgroundColor.r, vq::DemoScene::kBackgroundColor.g,
                                 vq::DemoScene::kBackgroundColor.b),
                     1))
        << "the sprite ends where its rectangle ends";

    // Where the first letters of the message sit, the picture shows light
    // letter pixels; a letter-sized patch of plain background does not.
    vq::AutoreleasePool::Scope pool;
    // This scene is not drawn; it only tells where the letters lie. The pool above takes the
    // objects created here, as no main loop is running to drain them.
    vq::DemoScene* layout = vq::DemoScene::create();
    vq::Label* message = layout->getMessageLabel();
    ASSERT_NE(message->getLetter(0), nullptr);
    // Steps one design point, and so one pixel, at a time. All three channels must exceed 180, so
    // a strong but pure colour does not count as light.
    auto lightPixelsIn = [&](const vq::Rect& r) {
        int light = 0;
        for (float y = r.getMinY(); y < r.getMaxY(); ++y) {
            for (float x = r.getMinX(); x < r.getMaxX(); ++x) {
                const vq::Color4B c = pixelAt(picture, x, y);
                light += c.r > 180 && c.g > 180 && c.b > 180;
            }
        }
        return light;
    };
    for (int i : {0, 1, 2}) {
        vq::Sprite* letter = message->getLetter(i);
        ASSERT_NE(letter, nullptr);
        // The letter's box is in the label's coordinates. One transform takes it to those of the
        // label's parent, which match design points as long as that parent is not moved or scaled.
        const vq::Rect box = message->getNodeToParentTransform().applyToRect(letter->getBoundingBox());
        EXPECT_GT(lightPixelsIn(box), 20) << "letter " << i;
    }
    // The counter-check for the threshold: 900 points, in rows 1047 to 1076 of the picture, must
    // not hold a single light pixel.
    EXPECT_EQ(lightPixelsIn(vq::Rect(560, 60, 30, 30)), 0) << "an empty corner stays background";
}

} // namespace

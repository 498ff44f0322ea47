// The story screen drawn headless in the middle of a message of the third tour
// scene: a word in gold at 1.25 times the size while the stage shakes. The
// picture is written to <build>/screenshots/ for a person to look at.

#include "TypewriterFixture.h"

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <filesystem>
#include <memory>

namespace {

using typewritertest::StoryTest;

const char* const TOUR_MESSAGE =
    "画面が揺れる！[shake count=4 range=12 time=0.05]ほら、[f color=0xffffd58a scale=1.25]こんなふうに"
    "[f color=0xffffffff scale=1]、揺れているあいだも文字は続きます。";

class TypewriterScreenshotTest : public StoryTest {};

TEST_F(TypewriterScreenshotTest, MidMessageAColouredScaledWordShowsOnAShakenStage) {
    start({{"charset", {"2", "1", "0", "true,0,0,1"}},
           {"talkwin", {"true", "0", "0", "false"}},
           {"talk", {"[c no=2]", TOUR_MESSAGE, "", "0.05"}}});
    // 0.99 s in: the word is shown, later letters are still to come, the shake is under way.
    frames(99);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);
    vq::Node* stage = stageNode("PanelMain");
    ASSERT_NE(stage->getPosition(), vq::Vec2(0, 0)) << "the stage is not shaken at this moment";

    std::unique_ptr<vq::SdlRenderer> renderer = vq::SdlRenderer::createOffscreen(640, 1136, nullptr);
    ASSERT_NE(renderer, nullptr);
    renderer->beginFrame(vq::Color4B::BLACK);
    vq::Director::getInstance()->getRunningScene()->visit(renderer.get(), vq::AffineTransform::IDENTITY);
    renderer->endFrame();
    vq::Image picture;
    ASSERT_TRUE(renderer->readPixels(picture));
    const std::filesystem::path file =
        std::filesystem::path(VELQUOR_BINARY_DIR) / "screenshots/typewriter_mid_message.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(picture.saveToFile(file.string()));

    // The word's letters are drawn in gold, the others in white.
    auto goldPixels = [&](int index) {
        vq::Sprite* letter = label()->getLetter(index);
        const vq::Rect box = letter->getBoundingBox();
        const vq::Vec2 low = label()->convertToWorldSpace(box.origin);
        const vq::Vec2 high = label()->convertToWorldSpace(vq::Vec2(box.getMaxX(), box.getMaxY()));
        int gold = 0;
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                const vq::Color4B c = picture.getPixel(x, picture.getHeight() - 1 - y);
                gold += c.r > 200 && c.g > 160 && c.g < 230 && c.b < 170 ? 1 : 0;
            }
        }
        return gold;
    };
    EXPECT_GT(goldPixels(12), 20) << "こ";
    EXPECT_GT(goldPixels(17), 20) << "に";
    EXPECT_EQ(goldPixels(8), 0) << "ほ";
    EXPECT_EQ(label()->getLetter(12)->getScale(), 1.25f);
    EXPECT_EQ(label()->getLetter(20)->getScale(), 1.0f);
    EXPECT_EQ(label()->getLetter(30)->getOpacity(), 0) << "the end of the message shows too early";
}

} // namespace

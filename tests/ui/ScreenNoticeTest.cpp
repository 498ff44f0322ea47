// The on-screen notice, drawn frame by frame into an offscreen frame: it
// fades in above the running scene, stays, fades out, waits its turn behind
// another notice and outlives a change of scene. One frame is written to
// test-shots/ of the build folder to be looked at.

#include "ui/ScreenNotice.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Each test shows notices, steps the director by hand at a fixed 1/60 s and then checks the
// outcome. There are two checks: pixels read back from the offscreen renderer, and label texts
// found in the node tree under the director's notification node. The fixture resets the shared
// director around each test and starts a scene filled with one flat colour, so a panel drawn over
// it shows up as a change of colour.
constexpr int kWidth = 640;
constexpr int kHeight = 1136;
// Chosen to fail both other pixel tests: no channel is below 60, so it is not dark, and blue 120
// keeps it from counting as white.
const vq::Color4B kBackground{230, 200, 120, 255};

class ScreenNoticeTest : public testing::Test {
protected:
    void SetUp() override {
        _renderer = vq::SdlRenderer::createOffscreen(kWidth, kHeight, nullptr);
        ASSERT_NE(_renderer, nullptr);
        director()->reset();
        director()->setRenderer(_renderer.get());
        director()->runWithScene(sceneOf(kBackground));
    }
    void TearDown() override {
        // The director was given a bare pointer to the renderer, so it is reset while the renderer
        // still exists.
        director()->reset();
        _renderer.reset();
    }

    static vq::Director* director() { return vq::Director::getInstance(); }

    static vq::Scene* sceneOf(const vq::Color4B& color) {
        vq::Scene* scene = vq::Scene::create();
        // Far above anything else in the scene: the notice must still cover it.
        scene->addChild(vq::LayerColor::create(color, kWidth, kHeight), 100000);
        return scene;
    }

    // Simulated time, rounded to whole frames: 0.5 s gives 30 frames and 0.1 s gives 6. Adding 0.5
    // before the cut keeps a product just under a whole number from losing a frame.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) {
            director()->mainLoop(1.0f / 60);
        }
    }

    // EXPECT, not ASSERT, because ASSERT macros need a function that returns void; after a failed
    // read the test is marked failed but runs on.
    vq::Image frame() {
        vq::Image pixels;
        EXPECT_TRUE(_renderer->readPixels(pixels));
        return pixels;
    }

    // A point inside the panel near its left edge, clear of the text (y down in the image).
    static vq::Color4B panelPixel(const vq::Image& image) {
        return image.getPixel(kWidth / 2 - 280, static_cast<int>(ScreenNotice::TOP_MARGIN) + 30);
    }
    // Allows a difference of up to 3 per channel, so red may be 227 to 233; alpha is ignored.
    static bool isBackground(const vq::Color4B& c) {
        return std::abs(c.r - kBackground.r) < 4 && std::abs(c.g - kBackground.g) < 4 &&
               std::abs(c.b - kBackground.b) < 4;
    }
    static bool isDark(const vq::Color4B& c) { return c.r < 60 && c.g < 60 && c.b < 60; }
    // White letters across the panel's band.
    static int whitePixels(const vq::Image& image) {
        int n = 0;
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const vq::Color4B c = image.getPixel(x, y);
                n += c.r > 230 && c.g > 230 && c.b > 230;
            }
        }
        return n;
    }

    // The texts of the notices on screen now.
    static std::vector<std::string> shownTexts() {
        // Reads what is really in the tree, unlike ScreenNotice::getTexts(), which also lists
        // waiting texts. A missing overlay or queue gives an empty list, and children of a panel
        // that are not labels are skipped.
        std::vector<std::string> texts;
        vq::Node* overlay = director()->getNotificationNode();
        vq::Node* queue = overlay ? overlay->getChildByName(ScreenNotice::NODE_NAME) : nullptr;
        if (queue) {
            for (vq::Node* panel : queue->getChildren()) {
                for (vq::Node* child : panel->getChildren()) {
                    if (auto* label = dynamic_cast<vq::Label*>(child)) {
                        texts.push_back(label->getString());
                    }
                }
            }
        }
        return texts;
    }

    // Constructed before SetUp and destroyed after TearDown, so the pool scope spans the whole
    // test.
    vq::AutoreleasePool::Scope _pool;
    std::unique_ptr<vq::SdlRenderer> _renderer;
};

TEST_F(ScreenNoticeTest, FadesInAboveTheSceneStaysAndFadesOut) {
    run(0.5f);
    EXPECT_TRUE(isBackground(panelPixel(frame())));

    ScreenNotice::show("セーブできません。空き容量を確かめてください。");
    run(0.1f);
    // Six frames in, the colour must lie between the two states: half black over the background,
    // for example, gives red 115, which is neither background nor dark.
    const vq::Color4B fading = panelPixel(frame());
    EXPECT_FALSE(isBackground(fading));
    EXPECT_FALSE(isDark(fading)) << "still fading in";

    run(1.0f);
    const vq::Image shown = frame();
    EXPECT_TRUE(isDark(panelPixel(shown)));
    EXPECT_GT(whitePixels(shown), 200) << "the text is drawn in white";
    std::filesystem::create_directories(std::string(VELQUOR_BINARY_DIR) + "/test-shots");
    EXPECT_TRUE(shown.saveToFile(std::string(VELQUOR_BINARY_DIR) + "/test-shots/screen-notice.png"));

    // 1.1 s have passed since show(), so this ends 0.1 s after the notice's full time.
    run(ScreenNotice::FADE_IN_TIME + ScreenNotice::SHOW_TIME + ScreenNotice::FADE_OUT_TIME - 1.0f);
    EXPECT_TRUE(isBackground(panelPixel(frame())));
    EXPECT_TRUE(shownTexts().empty());
}

TEST_F(ScreenNoticeTest, LaterNoticesWaitTheirTurnAndRepeatsAreDropped) {
    ScreenNotice::show("一つ目");
    ScreenNotice::show("二つ目");
    // This repeat does not follow its twin directly, so comparing with the last queued text alone
    // would not catch it.
    ScreenNotice::show("一つ目");
    ScreenNotice::show("二つ目");
    EXPECT_EQ(ScreenNotice::getTexts(), (std::vector<std::string>{"一つ目", "二つ目"}));
    run(1.0f);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"一つ目"});
    // One full turn after the 1.0 s mark, the second notice is about 1 s into its own turn. After
    // one more turn a queued repeat would be on screen, so the empty list below proves it was
    // dropped.
    run(ScreenNotice::FADE_IN_TIME + ScreenNotice::SHOW_TIME + ScreenNotice::FADE_OUT_TIME);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"二つ目"});
    run(ScreenNotice::FADE_IN_TIME + ScreenNotice::SHOW_TIME + ScreenNotice::FADE_OUT_TIME);
    EXPECT_TRUE(shownTexts().empty()) << "each text showed once";
}

TEST_F(ScreenNoticeTest, OutlivesAChangeOfScene) {
    ScreenNotice::show("セーブはオフです");
    run(0.5f);
    director()->replaceScene(sceneOf(vq::Color4B{90, 160, 90, 255}));
    run(0.5f);
    const vq::Image after = frame();
    // Ten pixels above the bottom edge, away from the panel; the first scene has green 200 here.
    EXPECT_EQ(after.getPixel(kWidth / 2, kHeight - 10).g, 160) << "the new scene runs";
    EXPECT_TRUE(isDark(panelPixel(after)));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"セーブはオフです"});
}

} // namespace

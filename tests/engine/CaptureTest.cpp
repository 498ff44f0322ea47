/*
 * Checks that a requested screenshot shows the frame drawn after the request and that its answer
 * comes later, through the scheduler's main-thread queue. Most tests go through the same steps:
 * request, draw a frame, run the queue, then look at the file. The last one lets the director's
 * own loop do the drawing and the answering. The renderer and the writable path are set on
 * singletons, so the fixture takes them back afterwards.
 */
#include "RenderTestSupport.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "support/TempDir.h"

#include <optional>

using namespace vq;
using vqtest::colorNear;

namespace {

class CaptureTest : public vqtest::OffscreenTest {
protected:
    void SetUp() override {
        // The base class comes first, because the renderer handed to the director below is made
        // there.
        OffscreenTest::SetUp();
        _previousWritable = FileUtils::getInstance()->getWritablePath();
        FileUtils::getInstance()->setWritablePath(dir.path());
        Director::getInstance()->setRenderer(renderer.get());
    }
    void TearDown() override {
        // The director holds a plain pointer, so it lets go of the renderer before the base class
        // cleans up.
        Director::getInstance()->setRenderer(nullptr);
        FileUtils::getInstance()->setWritablePath(_previousWritable);
        OffscreenTest::TearDown();
    }

    // One frame of a plain sprite of the colour over the whole frame.
    void frameOf(const Color3B& color) {
        RefPtr<Sprite> sprite = Sprite::create();
        sprite->setTextureRect(Rect(0, 0, kSize, kSize));
        // With the anchor in the corner the sprite starts at the origin and covers the frame; a
        // centred anchor would leave most of it outside.
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setColor(color);
        draw(sprite);
    }

    // The tests keep it in an optional, so that no answer yet and an answer of failure can be told
    // apart.
    struct Outcome {
        bool ok;
        std::string path;
    };

    vqtest::TempDir dir;

private:
    std::string _previousWritable;
};

} // namespace

TEST_F(CaptureTest, WritesTheDrawnFrameAndCallsBackOnTheNextFrame) {
    struct Case {
        std::string name;
        std::string expectedPath;
        int tolerance;
    };
    // A bare name lands in the writable path, while a full path is used as it stands. JPEG is
    // lossy, so its colours may be off by up to 10.
    const Case cases[] = {{"shot.png", dir.path() + "shot.png", 0},
                          {"screenshot.jpg", dir.path() + "screenshot.jpg", 10},
                          {dir.path() + "sub.png", dir.path() + "sub.png", 0}};
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (const Case& c : cases) {
        std::optional<Outcome> outcome;
        // The callback refers to a local of this round, so the queue has to run before the round
        // ends.
        utils::captureScreen([&](bool ok, const std::string& path) { outcome = Outcome{ok, path}; }, c.name);
        frameOf(Color3B(200, 30, 60));
        EXPECT_FALSE(outcome.has_value()) << "the answer waits for the main-thread queue";
        scheduler->runMainThreadFunctions();
        ASSERT_TRUE(outcome.has_value()) << c.name;
        EXPECT_TRUE(outcome->ok) << c.name;
        EXPECT_EQ(outcome->path, c.expectedPath);
        Image written;
        ASSERT_TRUE(written.initWithImageFile(outcome->path)) << c.name;
        EXPECT_EQ(written.getWidth(), kSize);
        EXPECT_TRUE(colorNear(written.getPixel(32, 32), Color4B(200, 30, 60, 255), c.tolerance)) << c.name;
    }
}

TEST_F(CaptureTest, DroppingTheCachedTextureShowsTheNextCapture) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    TextureCache* cache = TextureCache::getInstance();
    const std::string path = dir.path() + "screenshot.png";
    Color4B seen[2];
    const Color3B colours[2] = {Color3B::RED, Color3B::BLUE};
    for (int i = 0; i < 2; ++i) {
        bool done = false;
        utils::captureScreen(
            [&](bool ok, const std::string& fullPath) {
                // A failed assertion leaves only the callback. The flag then stays false, and the
                // check after the queue has run stops the test.
                ASSERT_TRUE(ok);
                // The cache is keyed by path and both captures use the same one. Without this line
                // the second addImage could hand back the red texture although the file is already
                // blue.
                cache->removeTextureForKey(fullPath);
                done = true;
            },
            path);
        frameOf(colours[i]);
        scheduler->runMainThreadFunctions();
        ASSERT_TRUE(done);
        Texture2D* texture = cache->addImage(path);
        ASSERT_NE(texture, nullptr);
        RefPtr<Sprite> shown = Sprite::createWithTexture(texture);
        shown->setAnchorPoint(Vec2::ZERO);
        seen[i] = at(draw(shown), 32, 32);
    }
    EXPECT_TRUE(colorNear(seen[0], Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(seen[1], Color4B(0, 0, 255, 255)));
}

TEST_F(CaptureTest, FailuresAreReportedToo) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    struct Case {
        const char* what;
        std::string name;
        bool withRenderer;
        bool rendererGoes;
    };
    const Case cases[] = {
        {"no renderer", "a.png", false, false},
        {"no such folder", dir.path() + "missing/folder/a.png", true, false},
        {"not a picture type", "a.gif", true, false},
        {"renderer gone before the frame", "b.png", true, true},
    };
    for (const Case& c : cases) {
        // Each case has a renderer of its own, so that the last one can destroy it without
        // touching the fixture's.
        std::unique_ptr<SdlRenderer> own = SdlRenderer::createOffscreen(8, 8, nullptr);
        Director::getInstance()->setRenderer(c.withRenderer ? own.get() : nullptr);
        std::optional<Outcome> outcome;
        utils::captureScreen([&](bool ok, const std::string& path) { outcome = Outcome{ok, path}; }, c.name);
        // The request is waiting for a frame that will never be drawn, and the loss of the
        // renderer has to settle it.
        if (c.rendererGoes) {
            Director::getInstance()->setRenderer(nullptr);
            own.reset();
        } else if (c.withRenderer) {
            // An empty frame is enough to make the capture happen, so these cases fail at writing
            // the file and not earlier.
            own->beginFrame(Color4B::BLACK);
            own->endFrame();
        }
        scheduler->runMainThreadFunctions();
        // A failure must call back as well, or a caller waiting for the picture would wait
        // forever.
        ASSERT_TRUE(outcome.has_value()) << c.what;
        EXPECT_FALSE(outcome->ok) << c.what;
    }
    // The cases replaced the fixture's renderer with their own, which are gone by now.
    Director::getInstance()->setRenderer(renderer.get());
}

TEST_F(CaptureTest, TheDirectorsFrameLoopDrawsCapturesAndAnswersOnTheFollowingFrame) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, kSize, kSize));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setColor(Color3B(20, 160, 90));
    scene->addChild(sprite);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60); // the scene takes the stage

    std::optional<Outcome> outcome;
    utils::captureScreen([&](bool ok, const std::string& path) { outcome = Outcome{ok, path}; }, "loop.png");
    // This frame is drawn and captured, but its answer is only queued; the next pass through the
    // loop delivers it without a call to the scheduler here.
    director->mainLoop(1.0f / 60);
    EXPECT_FALSE(outcome.has_value());
    director->mainLoop(1.0f / 60);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->ok);
    Image written;
    ASSERT_TRUE(written.initWithImageFile(outcome->path));
    EXPECT_TRUE(colorNear(written.getPixel(10, 10), Color4B(20, 160, 90, 255)));
    // The director outlives the test, so the running scene is cleared from it.
    director->reset();
}

#pragma once

// Shared by the drawing tests: an offscreen frame where one design point is
// one pixel (origin bottom left), and colour checks with readable failures.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vqtest {

inline std::string renderFixture(const std::string& name) { return std::string(VELQUOR_FIXTURES_DIR) + "/render/" + name; }

inline ::testing::AssertionResult colorNear(const vq::Color4B& actual, const vq::Color4B& expected, int tolerance = 2) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << ") is not within " << tolerance << " of (" << int(expected.r) << ", "
               << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        renderer = vq::SdlRenderer::createOffscreen(kSize, kSize, nullptr);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        pool.reset();
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::TextureCache::getInstance()->removeAllTextures();
        renderer.reset();
    }

    // Draws the tree (placed by its own transform) on a cleared frame and reads it back.
    vq::Image draw(vq::Node* root, const vq::Color4B& clear = vq::Color4B::BLACK) {
        renderer->beginFrame(clear);
        if (root) {
            root->visit(renderer.get(), vq::AffineTransform::IDENTITY);
        }
        renderer->endFrame();
        vq::Image pixels;
        EXPECT_TRUE(renderer->readPixels(pixels));
        return pixels;
    }

    // The pixel under a design point (y up).
    static vq::Color4B at(const vq::Image& image, float x, float y) {
        return image.getPixel(static_cast<int>(x), static_cast<int>(static_cast<float>(image.getHeight()) - y));
    }

    std::unique_ptr<vq::AutoreleasePool::Scope> pool = std::make_unique<vq::AutoreleasePool::Scope>();
    std::unique_ptr<vq::SdlRenderer> renderer;
};

} // namespace vqtest

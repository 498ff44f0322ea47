// Round gauges that stand still are blended from layers of their own; the
// frame must come out exactly as SDL's triangle filler leaves it.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/PixelBlend.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

#include "SdlReference.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 200;

// A ring: clear middle and corners, soft rims, an opaque band, every colour.
vq::Image ringPicture(int size, uint32_t seed) {
    vq::Image image;
    image.initWithRawData(size, size);
    uint32_t state = seed;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            state = state * 1664525u + 1013904223u;
            const float r = std::hypot(x - size / 2.0f, y - size / 2.0f) / (size / 2.0f);
            const auto alpha = static_cast<uint8_t>(r > 1.0f || r < 0.45f ? 0 : r > 0.6f && r < 0.85f ? 255 : state >> 24);
            image.setPixel(x, y, {static_cast<uint8_t>(state >> 8), static_cast<uint8_t>(state >> 16),
                                  static_cast<uint8_t>(state), alpha});
        }
    }
    return image;
}

struct Gauge {
    float x, y, scale, percent, step; // step: percent added every other frame
    bool reverse;
    vq::Vec2 midpoint;
    vq::Color4B tint;
};

// Gauges at whole and fractional pixels, scaled as in a window smaller than
// the design size, tinted and faded, stepping through every part of a turn
// (corners, slivers just past them, a quarter that makes an upright square).
const Gauge kGauges[] = {
    {40.3f, 40.7f, 1, 13, 3.7f, false, {0.5f, 0.5f}, {255, 255, 255, 255}},
    {120, 40, 0.84375f, 62, 7.1f, false, {0.5f, 0.5f}, {200, 120, 90, 255}},
    {40, 140, 0.7f, 99.9f, 2.3f, true, {0.3f, 0.6f}, {255, 255, 255, 140}},
    {100.5f, 110.25f, 1.3f, 37.5f, 11, false, {0.5f, 0.5f}, {90, 255, 200, 200}},
    {230, 20, 1, 75, 5, false, {0.5f, 0.5f}, {255, 255, 255, 255}}, // past the frame's edge: SDL's own
    {180.6f, 150.1f, 0.84375f, 24.9f, 0.05f, false, {0.5f, 0.5f}, {128, 200, 255, 230}},
    {70, 70, 0.5f, 100, 1.3f, false, {0.5f, 0.5f}, {255, 255, 255, 255}},
    {190.2f, 80.9f, 0.84375f, 0.5f, 1.9f, true, {0.5f, 0.5f}, {255, 96, 122, 255}},
    // Full: the turn's last corner a hair short of its first, which SDL's rounding puts a pixel apart.
    {54, 160, 1, 100, 0, true, {0.5f, 0.5f}, {255, 127, 0, 255}},
    {30, 40, 0.5f, 100, 0, false, {0.5f, 0.5f}, {255, 255, 255, 255}},
};

TEST(TriangleLayers, RoundGaugesDrawWhatSdlDraws) {
    if (!vqtest::blendsAsLinkedSdl()) {
        GTEST_SKIP() << "SDL blends by itself on this machine";
    }
    // Drawn whole every frame (the layers serve every gauge that stood) and redrawn where changed.
    for (const bool partial : {false, true})
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << (partial ? ", redrawn where changed" : ", whole"));
        vq::AutoreleasePool::Scope pool;
        std::unique_ptr<vq::SdlRenderer> mine = vq::SdlRenderer::createOffscreen(kWidth, kHeight, nullptr, format);
        std::unique_ptr<vq::SdlRenderer> sdl = vq::SdlRenderer::createOffscreen(kWidth, kHeight, nullptr, format);
        ASSERT_TRUE(mine && sdl);
        mine->setPartialRedraw(partial);
        sdl->setOwnTriangles(false);
        sdl->setPartialRedraw(false);
        vq::RefPtr<vq::Node> root = vq::Node::create();
        vq::Sprite* back = vq::Sprite::createWithTexture(vq::Texture2D::createWithImage(ringPicture(kWidth, 5)));
        back->setAnchorPoint(vq::Vec2::ZERO);
        back->setScale(1.0f, static_cast<float>(kHeight) / kWidth);
        root->addChild(back);
        vq::Texture2D* ring = vq::Texture2D::createWithImage(ringPicture(64, 6));
        std::vector<vq::ProgressTimer*> timers;
        for (const Gauge& g : kGauges) {
            vq::ProgressTimer* timer = vq::ProgressTimer::create(vq::Sprite::createWithTexture(ring));
            timer->setType(vq::ProgressTimer::Type::RADIAL);
            timer->setReverseDirection(g.reverse);
            timer->setMidpoint(g.midpoint);
            timer->setPosition(g.x, g.y);
            timer->setScale(g.scale);
            timer->setColor({g.tint.r, g.tint.g, g.tint.b});
            timer->setOpacity(g.tint.a);
            root->addChild(timer);
            timers.push_back(timer);
        }
        // Each value stands for two frames: the second is blended from the layer.
        int differingFrames = 0;
        size_t mostLayers = 0;
        for (int frame = 0; frame < 120; ++frame) {
            for (size_t i = 0; i < timers.size(); ++i) {
                const float percent = kGauges[i].percent + kGauges[i].step * static_cast<float>(frame / 2);
                timers[i]->setPercentage(kGauges[i].step == 0 ? percent : std::fmod(percent, 100.0f));
            }
            std::vector<uint8_t> shown[2];
            int k = 0;
            for (vq::SdlRenderer* r : {mine.get(), sdl.get()}) {
                r->beginFrame(vq::Color4B::BLACK);
                root->visit(r, vq::AffineTransform::IDENTITY);
                r->endFrame();
                vq::Image image;
                ASSERT_TRUE(r->readPixels(image));
                shown[k++] = image.getData();
            }
            int differing = 0;
            for (size_t i = 0; i < shown[0].size(); i += 4) {
                differing += std::memcmp(&shown[0][i], &shown[1][i], 3) != 0 ? 1 : 0;
            }
            EXPECT_EQ(differing, 0) << "frame " << frame;
            differingFrames += differing != 0 ? 1 : 0;
            mostLayers = std::max(mostLayers, mine->getTriangleLayerCount());
        }
        EXPECT_EQ(differingFrames, 0);
        // All but the gauge past the frame's edge stood on layers of their own at times.
        if (!partial) {
            EXPECT_GE(mostLayers, 8u);
        }
    }
}

} // namespace

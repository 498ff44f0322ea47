// Whatever a script sends a node to (nan, infinity, 1e30, a zoom of a
// million), the renderer neither crashes nor reaches for unbounded memory:
// non-finite geometry is refused with a log line, every rectangle it keeps
// stays on the frame, and a huge zoom costs the pixels the frame shows.

#include "RenderTestSupport.h"
#include "SdlReference.h"

#include "engine/render/Texture2D.h"
#include "engine/render/sdl/PixelBlend.h"
#include "engine/render/sdl/StretchWindow.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

using namespace vq;
using vqtest::colorNear;

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Four plain quarters: red top left, green top right, blue bottom left, white bottom right (rows from the top).
Image quarters(int size, uint8_t alpha) {
    Image image;
    image.initWithRawData(size, size);
    const Color4B colours[4] = {{255, 0, 0, alpha}, {0, 255, 0, alpha}, {0, 0, 255, alpha}, {255, 255, 255, alpha}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.setPixel(x, y, colours[(y < size / 2 ? 0 : 2) + (x < size / 2 ? 0 : 1)]);
        }
    }
    return image;
}

std::vector<uint8_t> pixelsOf(SdlRenderer& renderer) {
    Image image;
    EXPECT_TRUE(renderer.readPixels(image));
    return image.getData();
}

int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int differing = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        differing += (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ? 1 : 0;
    }
    return differing;
}

class HostileGeometryTest : public vqtest::OffscreenTest {};

} // namespace

// A screen over several frames, a prompt blinking so that later frames are
// redrawn in part from a kept copy, with one kind of bad geometry among its draws.
TEST_F(HostileGeometryTest, NonFiniteAndFarGeometryDrawsNothingAndNeverLeavesTheFrame) {
    struct Case {
        const char* name;
        AffineTransform place;
    };
    const Case cases[] = {
        {"nan position", {1, 0, 0, 1, kNan, 10}},
        {"infinite position", {1, 0, 0, 1, 10, kInf}},
        {"minus infinite position", {1, 0, 0, 1, -kInf, -kInf}},
        {"position 1e30", {1, 0, 0, 1, 1e30f, -1e30f}},
        {"nan scale", {kNan, 0, 0, 1, 10, 10}},
        {"infinite scale", {kInf, 0, 0, kInf, 10, 10}},
        {"nan turn", {0.5f, kNan, kNan, 0.5f, 10, 10}},
        {"scale 1e30 far away", {1e30f, 0, 0, 1e30f, 1e30f, 1e30f}},
    };
    Texture2D* back = Texture2D::createWithImage(quarters(kSize, 255));
    Texture2D* soft = Texture2D::createWithImage(quarters(16, 128));
    const Rect whole(0, 0, kSize, kSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vqtest::LogCapture logs;
        std::unique_ptr<SdlRenderer> reference = SdlRenderer::createOffscreen(kSize, kSize, nullptr);
        std::unique_ptr<SdlRenderer> hostile = SdlRenderer::createOffscreen(kSize, kSize, nullptr);
        ASSERT_TRUE(reference && hostile);
        reference->setPartialRedraw(false);
        for (int frame = 0; frame < 6; ++frame) {
            const Color4B prompt(255, 255, 0, static_cast<uint8_t>(frame % 2 ? 80 : 200));
            for (SdlRenderer* r : {reference.get(), hostile.get()}) {
                const bool bad = r == hostile.get();
                r->beginFrame(Color4B::BLACK);
                r->drawTexture(back, whole, AffineTransform::IDENTITY, whole.size, Color4B::WHITE);
                if (bad) {
                    r->drawTexture(soft, Rect(0, 0, 16, 16), c.place, Size(16, 16), Color4B::WHITE);
                    r->drawTexture(soft, Rect(0, 0, 16, 16), c.place, Size(16, 16), Color4B(200, 100, 50, 255));
                    r->drawSolidRect(c.place, Size(8, 8), Color4B(255, 0, 255, 120));
                    const Vec2 p = c.place.apply({4, 4});
                    const Vec2 q = c.place.apply({40, 4});
                    const Vertex2D tri[3] = {{p, {0, 0}, Color4B::WHITE}, {q, {1, 0}, Color4B::WHITE},
                                             {{20, 50}, {0, 1}, Color4B::WHITE}};
                    r->drawTriangles(soft, tri, 3, nullptr, 0, frame % 2 ? BlendMode::ADDITIVE : BlendMode::ALPHA);
                }
                // A clip at the bad place: nothing shows through it (both renderers are given it).
                r->pushClipRect(Rect(c.place.tx, c.place.ty, 20, 20));
                r->drawSolidRect(AffineTransform::IDENTITY, Size(kSize, kSize), Color4B(0, 255, 255, 255));
                r->popClipRect();
                r->drawSolidRect(AffineTransform::translation(20, 20), Size(12, 6), prompt);
                r->endFrame();
            }
            const std::vector<uint8_t> shown = pixelsOf(*hostile);
            EXPECT_EQ(differingPixels(pixelsOf(*reference), shown), 0) << "frame " << frame;
            if (!(std::fabs(c.place.tx) < 1e6f && std::fabs(c.place.ty) < 1e6f)) {
                int cyan = 0;
                for (size_t i = 0; i < shown.size(); i += 4) {
                    cyan += shown[i] == 0 && shown[i + 1] == 255 && shown[i + 2] == 255 ? 1 : 0;
                }
                EXPECT_EQ(cyan, 0) << "frame " << frame;
            }
            for (const PixelRect& rect : hostile->getLastRedraw().rects) {
                EXPECT_TRUE((PixelRect{0, 0, kSize, kSize}).contains(rect));
            }
        }
        if (!std::isfinite(c.place.a + c.place.b + c.place.c + c.place.d + c.place.tx + c.place.ty)) {
            // One line from each renderer that met it, not one a frame.
            EXPECT_GE(logs.count("non-finite"), 1);
            EXPECT_LE(logs.count("non-finite"), 2);
        }
    }
}

TEST_F(HostileGeometryTest, ANodeSentToNanOrFarAwayIsSkippedWithItsChildren) {
    for (const float bad : {kNan, kInf, -1e30f}) {
        Scene* scene = Scene::create();
        Sprite* parent = Sprite::createWithTexture(Texture2D::createWithImage(quarters(16, 255)));
        parent->setPosition({bad, 20});
        Sprite* child = Sprite::createWithTexture(Texture2D::createWithImage(quarters(16, 255)));
        parent->addChild(child);
        scene->addChild(parent);
        const Image frame = draw(scene);
        for (int y = 0; y < kSize; y += 7) {
            for (int x = 0; x < kSize; x += 7) {
                ASSERT_TRUE(colorNear(frame.getPixel(x, y), Color4B::BLACK)) << bad << " at " << x << "," << y;
            }
        }
    }
}

// SDL's smooth stretch, done by the renderer for only a window of the stretched picture.
TEST(StretchWindow, SmoothGivesSdlsStretchedPixelsForAnyWindow) {
    if (!vqtest::blendsAsLinkedSdl()) {
        GTEST_SKIP() << "another SDL may stretch with other sums";
    }
    struct Case {
        int srcW, srcH, dstW, dstH;
        PixelRect window;
    };
    const Case cases[] = {
        {23, 17, 230, 170, {0, 0, 230, 170}},  // ten times
        {23, 17, 230, 170, {57, 33, 41, 29}},  // a window inside
        {40, 30, 97, 61, {90, 55, 7, 6}},      // odd ratio, the last corner
        {64, 64, 32, 40, {0, 0, 32, 40}},      // smaller
        {2, 2, 301, 299, {0, 0, 301, 299}},    // the fewest pixels to mix
        {50, 1, 120, 9, {3, 0, 100, 9}},       // one row
        {16, 16, 16000, 16000, {7990, 7990, 20, 20}}, // a thousand times: SDL stretches a crop of the source
    };
    uint32_t state = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.srcW << "x" << c.srcH << " to " << c.dstW << "x" << c.dstH);
        std::vector<uint32_t> src(static_cast<size_t>(c.srcW) * c.srcH);
        for (uint32_t& p : src) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            p = state;
        }
        std::vector<uint32_t> mine(static_cast<size_t>(c.window.w) * c.window.h);
        stretchWindow(src.data(), c.srcW, c.srcH, c.srcW * 4, c.dstW, c.dstH, c.window, true, mine.data());
        // SDL's whole stretch, where it is small enough to make.
        const long long whole = static_cast<long long>(c.dstW) * c.dstH;
        if (whole > 4'000'000) {
            // Far zoomed, a window a few pixels wide stays between the same source pixels.
            for (size_t i = 1; i < mine.size(); ++i) {
                const auto delta = [&](int shift) {
                    return std::abs(static_cast<int>((mine[i] >> shift) & 255) - static_cast<int>((mine[0] >> shift) & 255));
                };
                EXPECT_LE(std::max({delta(0), delta(8), delta(16), delta(24)}), 12);
            }
            continue;
        }
        std::vector<uint32_t> theirs(static_cast<size_t>(whole));
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), c.srcW, c.srcH, 32, c.srcW * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(theirs.data(), c.dstW, c.dstH, 32, c.dstW * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(from && to);
        ASSERT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0);
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
        int differing = 0;
        for (int y = 0; y < c.window.h; ++y) {
            for (int x = 0; x < c.window.w; ++x) {
                differing += mine[static_cast<size_t>(y) * c.window.w + x] !=
                                     theirs[static_cast<size_t>(c.window.y + y) * c.dstW + c.window.x + x]
                                 ? 1
                                 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// A picture zoomed a thousand times (a letter at [f scale=1000], `charzoom 1000`)
// shows the middle of its top left quarter all over the frame, in every way it can be drawn.
TEST_F(HostileGeometryTest, AHugeZoomDrawsWhatTheFrameShowsOfIt) {
    struct Case {
        const char* name;
        float scaleX, scaleY, degrees;
        uint8_t alpha;   // of the picture: 255 is a plain copy
        Color4B tint;
        Texture2D::Filter filter;
    };
    const Case cases[] = {
        {"soft, a thousand", 1000, 1000, 0, 200, Color4B::WHITE, Texture2D::Filter::LINEAR},
        {"opaque, a thousand", 1000, 1000, 0, 255, Color4B::WHITE, Texture2D::Filter::LINEAR},
        {"tinted letter, three thousand", 3000, 3000, 0, 255, Color4B(255, 255, 255, 180), Texture2D::Filter::LINEAR},
        {"nearest, a million", 1e6f, 1e6f, 0, 200, Color4B::WHITE, Texture2D::Filter::NEAREST},
        {"mirrored", -1000, 1000, 0, 200, Color4B::WHITE, Texture2D::Filter::LINEAR},
        {"turned", 1000, 1000, 30, 200, Color4B::WHITE, Texture2D::Filter::LINEAR},
        {"one way only", 1e5f, 8, 0, 200, Color4B::WHITE, Texture2D::Filter::LINEAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The top left quarter is red; its middle, source pixel (8, 8) of 32, goes to the frame's middle.
        Texture2D* texture = Texture2D::createWithImage(quarters(32, c.alpha));
        if (c.filter == Texture2D::Filter::NEAREST) {
            texture->setAliasTexParameters();
        }
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({8.0f / 32, 24.0f / 32});
        sprite->setPosition({kSize / 2.0f, kSize / 2.0f});
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        sprite->setRotation(c.degrees);
        sprite->setColor({c.tint.r, c.tint.g, c.tint.b});
        sprite->setOpacity(c.tint.a);
        const int alpha = c.alpha * c.tint.a / 255;
        const Color4B red(static_cast<uint8_t>(alpha), 0, 0, 255);
        for (int frame = 0; frame < 2; ++frame) {
            const Image image = draw(sprite);
            EXPECT_TRUE(colorNear(image.getPixel(0, 0), red, 3));
            EXPECT_TRUE(colorNear(image.getPixel(kSize / 2, kSize / 2), red, 3));
            EXPECT_TRUE(colorNear(image.getPixel(kSize - 1, kSize - 1), red, 3));
        }
    }
}

// Zoomed ten times past a small frame, the cut picture matches SDL's own
// drawing of the whole one to within the half pixel the cut may move an edge.
TEST_F(HostileGeometryTest, ACutZoomMatchesTheWholeZoomWithinHalfAPixel) {
    const Image picture = quarters(32, 200);
    Texture2D* texture = Texture2D::createWithImage(picture);
    Sprite* sprite = Sprite::createWithTexture(texture);
    // The middle of the picture, where all four quarters meet, at the frame's middle.
    sprite->setPosition({kSize / 2.0f, kSize / 2.0f});
    sprite->setScale(10);
    const Image mine = draw(sprite);

    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
    ASSERT_TRUE(frame && sdl);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_Texture* native = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 32, 32);
    SDL_UpdateTexture(native, nullptr, picture.getData().data(), 32 * 4);
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    const SDL_Rect dst{kSize / 2 - 160, kSize / 2 - 160, 320, 320};
    SDL_RenderCopy(sdl, native, nullptr, &dst);
    std::vector<uint8_t> theirs(static_cast<size_t>(kSize) * kSize * 4);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, theirs.data(), kSize * 4);
    SDL_DestroyTexture(native);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(frame);

    int worst = 0;
    for (size_t i = 0; i < theirs.size(); i += 4) {
        for (size_t k = 0; k < 3; ++k) {
            worst = std::max(worst, std::abs(int(theirs[i + k]) - int(mine.getData()[i + k])));
        }
    }
    // Across a seam the colour steps by at most 200 over ten pixels: 10 a pixel, 5 a half.
    EXPECT_LE(worst, 12);
}

// Drawing cost of a story screen in the headless software renderer at the
// phone's design size: a full-screen background, a character, the message
// window and interface pictures, and 120 letters of a message.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

vq::Image makeImage(int w, int h, bool soft) {
    vq::Image image;
    image.initWithRawData(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t alpha = 255;
            if (soft) {
                // An oval figure on a clear ground, like a cut-out character or a glyph.
                const float dx = (x - w / 2.0f) / (w / 2.0f);
                const float dy = (y - h / 2.0f) / (h / 2.0f);
                alpha = dx * dx + dy * dy < 1 ? 255 : 0;
            }
            image.setPixel(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), 160, alpha});
        }
    }
    return image;
}

struct StoryScreen {
    vq::AutoreleasePool::Scope pool;
    std::unique_ptr<vq::SdlRenderer> renderer;
    vq::RefPtr<vq::Node> root = vq::Node::create();

    explicit StoryScreen(uint32_t format = vq::SdlRenderer::kOffscreenFormat)
        : renderer(vq::SdlRenderer::createOffscreen(kWidth, kHeight, nullptr, format)) {
        // The cost of drawing everything; a still frame would otherwise draw nothing again.
        renderer->setPartialRedraw(false);
        vq::Texture2D* background = vq::Texture2D::createWithImage(makeImage(kWidth, kHeight, false));
        vq::Texture2D* character = vq::Texture2D::createWithImage(makeImage(420, 820, true));
        vq::Texture2D* glyphs = vq::Texture2D::createWithImage(makeImage(512, 512, true)); // a glyph atlas
        vq::Texture2D* parts = vq::Texture2D::createWithImage(makeImage(256, 256, true));  // interface sheet

        vq::Sprite* bg = vq::Sprite::createWithTexture(background);
        bg->setAnchorPoint(vq::Vec2::ZERO);
        root->addChild(bg);
        vq::Sprite* chara = vq::Sprite::createWithTexture(character);
        chara->setPosition(320, 520);
        root->addChild(chara);

        // Message window, name plate, menu and skip buttons, header and the tap indicator.
        const vq::Rect uiRects[10] = {{0, 0, 256, 128}, {0, 128, 128, 40}, {128, 128, 96, 48}, {128, 176, 96, 48},
                                      {0, 168, 64, 64},  {64, 168, 64, 64}, {0, 232, 128, 24}, {128, 232, 64, 24},
                                      {192, 232, 32, 24}, {224, 232, 32, 24}};
        for (int i = 0; i < 10; ++i) {
            vq::Sprite* ui = vq::Sprite::createWithTexture(parts, uiRects[i]);
            ui->setPosition(60.0f + 55.0f * static_cast<float>(i), i == 0 ? 150.0f : 1050.0f);
            if (i == 0) {
                ui->setScale(2.4f, 2.0f);
                ui->setOpacity(220);
            }
            root->addChild(ui);
        }
        // Four lines of 30 letters, 28 points apart.
        for (int i = 0; i < 120; ++i) {
            const int column = i % 30;
            const int line = i / 30;
            vq::Sprite* letter = vq::Sprite::createWithTexture(
                glyphs, vq::Rect(static_cast<float>((i * 29) % 480), static_cast<float>((i / 16) * 30 % 480), 28, 28));
            letter->setAnchorPoint(vq::Vec2::ZERO);
            letter->setPosition(35.0f + 19.0f * static_cast<float>(column), 260.0f - 42.0f * static_cast<float>(line));
            root->addChild(letter);
        }
    }

    void frame() {
        renderer->beginFrame(vq::Color4B::BLACK);
        root->visit(renderer.get(), vq::AffineTransform::IDENTITY);
        renderer->endFrame();
    }
};

void BM_StoryScreenFrame(benchmark::State& state) {
    StoryScreen screen;
    screen.frame(); // uploads
    for (auto _ : state) {
        screen.frame();
    }
    state.counters["draw_calls"] = screen.renderer->getDrawCallCount();
}
BENCHMARK(BM_StoryScreenFrame)->Unit(benchmark::kMillisecond);

// A background sparkle effect of 150 additive particles behind the story
// screen, run for four seconds so that it is full.
vq::ParticleSystemQuad* addSparkles(StoryScreen& screen) {
    vq::ParticleSystemConfig config;
    config.maxParticles = 150;
    config.life = 3;
    config.emissionRate = 50;
    config.speed = 40;
    config.angleVariance = 180;
    config.startSize = 24;
    config.endSize = 8;
    config.positionVariance = {300, 500};
    config.additive = true;
    vq::ParticleSystemQuad* sparkles = vq::ParticleSystemQuad::create(config);
    sparkles->setTexture(vq::Texture2D::createWithImage(makeImage(32, 32, true)));
    sparkles->setPosition(320, 568);
    screen.root->addChild(sparkles, -1);
    for (int i = 0; i < 240; ++i) {
        sparkles->update(1.0f / 60);
    }
    return sparkles;
}

// The same screen with the sparkles.
void BM_StoryScreenWithParticlesFrame(benchmark::State& state) {
    StoryScreen screen;
    vq::ParticleSystemQuad* sparkles = addSparkles(screen);
    screen.frame();
    for (auto _ : state) {
        sparkles->update(1.0f / 60);
        screen.frame();
    }
    state.counters["particles"] = sparkles->getParticleCount();
}
BENCHMARK(BM_StoryScreenWithParticlesFrame)->Unit(benchmark::kMillisecond);



// The window's two ways to a shown story frame: drawn straight into the
// window's XRGB surface (`argb_then_copy:0`), or drawn into an ARGB frame of
// our own and copied into the window's surface once (`:1`, the copy a plain
// row copy, its cheapest form). With particles, whose additive quads SDL draws.
void BM_StoryScreenPresented(benchmark::State& state) {
    const bool ownFrame = state.range(0) != 0;
    const bool particles = state.range(1) != 0;
    StoryScreen screen(ownFrame ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    vq::ParticleSystemQuad* sparkles = particles ? addSparkles(screen) : nullptr;
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    vq::Image frame;
    screen.frame();
    for (auto _ : state) {
        if (sparkles) {
            sparkles->update(1.0f / 60);
        }
        screen.frame();
        if (ownFrame) {
            // The shown copy: every pixel of the frame drawn whole.
            const SDL_Surface* drawn = screen.renderer->getOffscreenSurface();
            for (int y = 0; y < kHeight; ++y) {
                std::memcpy(static_cast<uint8_t*>(window->pixels) + static_cast<ptrdiff_t>(y) * window->pitch,
                            static_cast<const uint8_t*>(drawn->pixels) + static_cast<ptrdiff_t>(y) * drawn->pitch,
                            static_cast<size_t>(kWidth) * 4);
            }
            benchmark::ClobberMemory();
        }
    }
    SDL_FreeSurface(window);
}
BENCHMARK(BM_StoryScreenPresented)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"argb_then_copy", "particles"})
    ->Unit(benchmark::kMillisecond);

// The story screen under a scene fade: a full-screen half-transparent black rectangle over it.
void BM_StoryScreenFadingFrame(benchmark::State& state) {
    StoryScreen screen;
    vq::Node* cover = vq::Node::create();
    screen.root->addChild(cover);
    vq::Sprite* rect = vq::Sprite::create();
    rect->setTextureRect(vq::Rect(0, 0, kWidth, kHeight));
    rect->setAnchorPoint(vq::Vec2::ZERO);
    rect->setColor(vq::Color3B::BLACK);
    rect->setOpacity(128);
    cover->addChild(rect);
    screen.frame();
    for (auto _ : state) {
        screen.frame();
    }
}
BENCHMARK(BM_StoryScreenFadingFrame)->Unit(benchmark::kMillisecond);

// Six round gauges (radial progress over a 120-point picture) on a plain frame, drawn whole.
void BM_RoundGauges(benchmark::State& state) {
    vq::AutoreleasePool::Scope pool;
    std::unique_ptr<vq::SdlRenderer> renderer = vq::SdlRenderer::createOffscreen(kWidth, kHeight, nullptr);
    renderer->setPartialRedraw(false);
    vq::RefPtr<vq::Node> root = vq::Node::create();
    vq::Texture2D* ring = vq::Texture2D::createWithImage(makeImage(120, 120, true));
    for (int i = 0; i < 6; ++i) {
        vq::ProgressTimer* gauge = vq::ProgressTimer::create(vq::Sprite::createWithTexture(ring));
        gauge->setType(vq::ProgressTimer::Type::RADIAL);
        gauge->setPercentage(15.0f + 13.0f * static_cast<float>(i));
        gauge->setPosition(100.0f + 180.0f * static_cast<float>(i % 3), 300.0f + 200.0f * static_cast<float>(i / 3));
        root->addChild(gauge);
    }
    auto frame = [&] {
        renderer->beginFrame(vq::Color4B::BLACK);
        root->visit(renderer.get(), vq::AffineTransform::IDENTITY);
        renderer->endFrame();
    };
    frame();
    for (auto _ : state) {
        frame();
    }
}
BENCHMARK(BM_RoundGauges)->Unit(benchmark::kMicrosecond);

} // namespace

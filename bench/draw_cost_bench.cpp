// What a frame costs when there is a lot to draw: many small sprites of one
// picture, and a long list of text (a backlog of 50 long entries, about 6,000
// letters, each letter its own glyph picture) inside a clipping panel that
// shows only a few entries at a time. Headless software renderer, the phone's
// design size.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

vq::Image makeGlyph(int w, int h, int seed) {
    vq::Image image;
    image.initWithRawData(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A few strokes on a clear ground, different for every seed.
            const bool ink = ((x * 7 + y * 3 + seed) % 11) < 3 || (x + seed) % 9 == 0;
            image.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(ink ? 255 : 0)});
        }
    }
    return image;
}

struct Frame {
    vq::AutoreleasePool::Scope pool;
    std::unique_ptr<vq::SdlRenderer> renderer = vq::SdlRenderer::createOffscreen(kWidth, kHeight, nullptr);
    vq::RefPtr<vq::Node> root = vq::Node::create();

    // The cost of drawing everything; a still frame would otherwise draw nothing again.
    Frame() { renderer->setPartialRedraw(false); }

    void draw() {
        renderer->beginFrame(vq::Color4B::BLACK);
        root->visit(renderer.get(), vq::AffineTransform::IDENTITY);
        renderer->endFrame();
    }
};

// 10,000 sprites of 12 x 12 pixels from one picture, spread over the screen,
// some tinted and half transparent, a few turned.
void BM_ManySmallSprites(benchmark::State& state) {
    Frame frame;
    vq::Texture2D* picture = vq::Texture2D::createWithImage(makeGlyph(12, 12, 1));
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        vq::Sprite* sprite = vq::Sprite::createWithTexture(picture);
        sprite->setPosition(static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 53) % kHeight));
        if (i % 5 == 0) {
            sprite->setOpacity(128);
        }
        if (i % 7 == 0) {
            sprite->setColor({255, 200, 120});
        }
        frame.root->addChild(sprite);
    }
    frame.draw(); // uploads
    for (auto _ : state) {
        frame.draw();
    }
    state.counters["draw_calls"] = frame.renderer->getDrawCallCount();
}
BENCHMARK(BM_ManySmallSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A backlog: 50 entries of 120 letters (four lines of 30) in a 600 x 760
// clipping panel scrolled to the middle of the list.
void BM_BacklogClippedList(benchmark::State& state) {
    Frame frame;
    std::vector<vq::Texture2D*> glyphs;
    for (int i = 0; i < 300; ++i) {
        glyphs.push_back(vq::Texture2D::createWithImage(makeGlyph(22, 24, i)));
    }
    vq::ui::Layout* panel = vq::ui::Layout::create();
    panel->setContentSize({600, 760});
    panel->setPosition(20, 200);
    panel->setClippingEnabled(true);
    frame.root->addChild(panel);
    vq::Node* inner = vq::Node::create();
    constexpr float kEntryHeight = 150;
    inner->setPosition(0, -kEntryHeight * 25); // the middle of the list
    panel->addChild(inner);
    for (int entry = 0; entry < 50; ++entry) {
        vq::Node* line = vq::Node::create();
        line->setPosition(10, kEntryHeight * static_cast<float>(49 - entry));
        inner->addChild(line);
        for (int i = 0; i < 120; ++i) {
            vq::Sprite* letter = vq::Sprite::createWithTexture(glyphs[static_cast<size_t>((entry * 131 + i * 17) % 300)]);
            letter->setAnchorPoint(vq::Vec2::ZERO);
            letter->setPosition(19.0f * static_cast<float>(i % 30), 120.0f - 30.0f * static_cast<float>(i / 30));
            line->addChild(letter);
        }
    }
    frame.draw();
    for (auto _ : state) {
        frame.draw();
    }
    state.counters["draw_calls"] = frame.renderer->getDrawCallCount();
}
BENCHMARK(BM_BacklogClippedList)->Unit(benchmark::kMillisecond);

// A title: a full-screen picture, a logo, a menu of a few pictures and a
// blinking prompt whose opacity changes every frame. With partial redraw only
// the prompt's rectangle is drawn again; without, the whole frame.
void BM_BlinkingTitle(benchmark::State& state) {
    Frame frame;
    frame.renderer->setPartialRedraw(state.range(0) != 0);
    vq::Image backgroundPixels;
    backgroundPixels.initWithRawData(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            backgroundPixels.setPixel(x, y, {static_cast<uint8_t>(x / 3), static_cast<uint8_t>(y / 5), 120, 255});
        }
    }
    vq::Sprite* background = vq::Sprite::createWithTexture(vq::Texture2D::createWithImage(backgroundPixels));
    background->setAnchorPoint(vq::Vec2::ZERO);
    background->setScale(1.05f); // scaled, as in a window of another size
    frame.root->addChild(background);
    vq::Sprite* logo = vq::Sprite::createWithTexture(vq::Texture2D::createWithImage(makeGlyph(480, 200, 3)));
    logo->setPosition(320, 820);
    frame.root->addChild(logo);
    for (int i = 0; i < 4; ++i) {
        vq::Sprite* item = vq::Sprite::createWithTexture(vq::Texture2D::createWithImage(makeGlyph(200, 48, 10 + i)));
        item->setPosition(320, 500.0f - 60.0f * static_cast<float>(i));
        frame.root->addChild(item);
    }
    vq::Sprite* prompt = vq::Sprite::createWithTexture(vq::Texture2D::createWithImage(makeGlyph(300, 40, 7)));
    prompt->setPosition(320, 180);
    frame.root->addChild(prompt);
    frame.draw();
    int tick = 0;
    for (auto _ : state) {
        prompt->setOpacity(static_cast<uint8_t>(128 + (tick++ * 8) % 128));
        frame.draw();
    }
    state.counters["draw_calls"] = frame.renderer->getDrawCallCount();
}
BENCHMARK(BM_BlinkingTitle)->ArgName("partial")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

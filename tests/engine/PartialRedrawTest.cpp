// Redrawing only what changed must give the picture a full redraw gives,
// pixel for pixel, on every frame of animated screens; and it must redraw
// little when little changes.

#include "RenderTestSupport.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/demo/DemoScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontAliases.h"
#include "engine/ui/Layout.h"

#include <functional>
#include <memory>
#include <sstream>

namespace {

using vq::Color4B;
using vq::Image;
using vq::SdlRenderer;
using vq::Sprite;
using vq::Vec2;

// Both offscreen renderers take this size, and the screens below place their pictures in points
// that fit it. At scale 1 one point is one pixel, so the background picture exactly covers the
// frame.
constexpr int kWidth = 640;
constexpr int kHeight = 1136;

// Hands every draw to two renderers: one redrawing what changed, one redrawing everything.
class TeeRenderer : public vq::Renderer {
public:
    // Keeps references and owns neither renderer, so both must outlive the tee.
    TeeRenderer(vq::Renderer& a, vq::Renderer& b) : _a(a), _b(b) {}
    void beginFrame(const Color4B& clear) override {
        _a.beginFrame(clear);
        _b.beginFrame(clear);
    }
    void endFrame() override {
        _a.endFrame();
        _b.endFrame();
    }
    // Each override passes the same arguments to both renderers in the same order, so a difference
    // between the two frames can come only from how they redraw. A drawing call added to the
    // interface has to be forwarded here as well, or neither renderer would get it.
    void drawTexture(vq::Texture2D* texture, const vq::Rect& rect, const vq::AffineTransform& m, const vq::Size& size,
                     const Color4B& color, vq::BlendMode blend) override {
        _a.drawTexture(texture, rect, m, size, color, blend);
        _b.drawTexture(texture, rect, m, size, color, blend);
    }
    void drawSolidRect(const vq::AffineTransform& m, const vq::Size& size, const Color4B& color) override {
        _a.drawSolidRect(m, size, color);
        _b.drawSolidRect(m, size, color);
    }
    void drawTriangles(vq::Texture2D* texture, const vq::Vertex2D* vertices, int vertexCount, const int* indices,
                       int indexCount, vq::BlendMode blend) override {
        _a.drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
        _b.drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
    }
    // Clip and opacity pushes and pops go to both renderers, which keeps the nesting equally deep
    // on each side.
    void pushClipRect(const vq::Rect& rect) override {
        _a.pushClipRect(rect);
        _b.pushClipRect(rect);
    }
    void popClipRect() override {
        _a.popClipRect();
        _b.popClipRect();
    }
    void pushOpacity(float factor) override {
        _a.pushOpacity(factor);
        _b.pushOpacity(factor);
    }
    void popOpacity() override {
        _a.popOpacity();
        _b.popOpacity();
    }

private:
    vq::Renderer& _a;
    vq::Renderer& _b;
};

// Red grows with x and green with y, so a picture drawn in a slightly wrong place tends to show in
// a pixel comparison. For w = 20, column 10 gets red 10 * 255 / 20 = 127. The caller's blue tells
// pictures apart.
Image gradient(int w, int h, uint8_t blue, bool oval) {
    Image image;
    image.initWithRawData(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Both offsets run from -1 at the first column or row to just under 1 at the last, so
            // the oval fills the rectangle whatever its proportions. The corner (0, 0) gives 1 + 1
            // = 2 and lies outside.
            const float dx = (x - w / 2.0f) / (w / 2.0f);
            const float dy = (y - h / 2.0f) / (h / 2.0f);
            const bool inside = !oval || dx * dx + dy * dy < 1;
            // Outside the oval every third diagonal gets alpha 90 and the rest 0: (0, 0) is faint,
            // (1, 0) is clear. Faint pixels matter here, because blending them again over an old
            // frame gives another colour than blending them once over a restored one.
            image.setPixel(x, y,
                           {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), blue,
                            static_cast<uint8_t>(inside ? 255 : (x + y) % 3 == 0 ? 90 : 0)});
        }
    }
    return image;
}

// Builds a new image and texture on each call. The position is the picture's centre: a 20 by 20
// picture at (40, 40) covers 30 to 50 both ways.
Sprite* picture(int w, int h, uint8_t blue, bool oval, const Vec2& at) {
    Sprite* sprite = Sprite::createWithTexture(vq::Texture2D::createWithImage(gradient(w, h, blue, oval)));
    sprite->setPosition(at);
    return sprite;
}

// Anchored at its lower left corner so that it spans the frame from the origin. Being no oval, it
// is opaque throughout.
Sprite* background() {
    Sprite* sprite = picture(kWidth, kHeight, 90, false, Vec2::ZERO);
    sprite->setAnchorPoint(Vec2::ZERO);
    return sprite;
}

// A title: background, logo, menu and a prompt that blinks for ever.
vq::Scene* titleScreen() {
    vq::Scene* scene = vq::Scene::create();
    scene->addChild(background());
    scene->addChild(picture(460, 180, 200, true, {320, 840}));
    // The rows sit at y 520, 450 and 380 and never change; they are there to be left alone while
    // the prompt fades.
    for (int i = 0; i < 3; ++i) {
        scene->addChild(picture(220, 50, static_cast<uint8_t>(40 * i), false, {320, 520.0f - 70.0f * i}));
    }
    Sprite* prompt = picture(300, 44, 250, true, {320, 200});
    // One blink takes 0.8 s, so the 90 frames of the test, 1.5 s, see nearly two of them. Nothing
    // else on this screen moves, which leaves one small area to redraw.
    prompt->runAction(vq::RepeatForever::create(
        vq::Sequence::create(vq::FadeTo::create(0.4f, 40), vq::FadeTo::create(0.4f, 255))));
    scene->addChild(prompt);
    return scene;
}

// A story screen: a character walks in, letters appear one by one, a charm
// turns, sparkles drift, and the tap mark bobs.
vq::Scene* storyScreen() {
    vq::Scene* scene = vq::Scene::create();
    scene->addChild(background());
    // Starts partly beyond the left edge, covering x -250 to 50, so its changed area has to be cut
    // to the frame. It walks 420 points in 30 frames, 14 a frame, and then stands still.
    Sprite* character = picture(300, 600, 160, true, {-100, 560});
    character->runAction(vq::MoveTo::create(0.5f, {320, 560}));
    scene->addChild(character);
    // Translucent, and it overlaps the character's feet between y 260 and 300. Redrawing that
    // strip means drawing background, character and window again in their order.
    Sprite* window = picture(600, 260, 30, false, {320, 170});
    window->setOpacity(210);
    scene->addChild(window);
    // Two rows of 30 letters: number 29 is at (591, 240) and number 30 at (40, 210). The last one
    // shows after 0.02 * 59 = 1.18 s, inside the 1.5 s that the test runs.
    for (int i = 0; i < 60; ++i) {
        Sprite* letter = picture(18, 20, static_cast<uint8_t>(i * 4), true, {40.0f + 19.0f * (i % 30), 240.0f - 30.0f * (i / 30)});
        letter->setVisible(false);
        letter->runAction(vq::Sequence::create(vq::DelayTime::create(0.02f * i), vq::Show::create()));
        scene->addChild(letter);
    }
    // Turns 6 degrees a frame. Its square picture reaches about 42 points from the centre when it
    // stands on a corner but 30 when upright, so the area it covers changes from frame to frame.
    Sprite* charm = picture(60, 60, 20, true, {560, 1000});
    charm->runAction(vq::RepeatForever::create(vq::RotateBy::create(1.0f, 360)));
    scene->addChild(charm);
    Sprite* mark = picture(24, 24, 255, true, {590, 70});
    // Eight points in 0.3 s is about 0.44 a frame, so the mark sits between whole pixels most of
    // the time. It also lies over the translucent window.
    mark->runAction(vq::RepeatForever::create(
        vq::Sequence::create(vq::MoveBy::create(0.3f, {0, 8}), vq::MoveBy::create(0.3f, {0, -8}))));
    scene->addChild(mark);
    vq::ParticleSystemConfig config;
    config.maxParticles = 40;
    config.life = 1;
    config.emissionRate = 40;
    config.speed = 60;
    config.angleVariance = 180;
    config.startSize = 16;
    config.endSize = 4;
    config.positionVariance = {80, 80};
    // Additive light drawn twice over the same pixels gets brighter, so an area that is not
    // restored before the sparkles are drawn again shows in the comparison.
    config.additive = true;
    vq::ParticleSystemQuad* sparkles = vq::ParticleSystemQuad::create(config);
    sparkles->setPosition(160, 900);
    scene->addChild(sparkles);
    return scene;
}

// A backlog: a clipping panel of letter lines that scrolls, and a still header above.
vq::Scene* clippedList() {
    vq::Scene* scene = vq::Scene::create();
    scene->addChild(background());
    scene->addChild(picture(600, 80, 10, false, {320, 1060}));
    // The panel is 600 high while the lines below run from y 900 down to -260, so the clip hides
    // lines at both ends, and the scroll brings new ones in.
    vq::ui::Layout* panel = vq::ui::Layout::create();
    panel->setContentSize({560, 600});
    panel->setPosition(40, 300);
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    vq::Node* inner = vq::Node::create();
    panel->addChild(inner);
    for (int line = 0; line < 30; ++line) {
        // Blue is largest at 29 * 8 + 19 = 251, so the cast to a byte never wraps.
        for (int i = 0; i < 20; ++i) {
            Sprite* letter = picture(22, 24, static_cast<uint8_t>(line * 8 + i), true,
                                     {20.0f + 26.0f * i, 900.0f - 40.0f * line});
            inner->addChild(letter);
        }
    }
    // Moves 10 points a frame for 30 frames. The remaining frames of the test are still, which
    // covers the change from moving to resting.
    inner->runAction(vq::MoveBy::create(0.5f, {0, 300}));
    return scene;
}

vq::Scene* demoScreen() { return vq::DemoScene::createScene(); }

// Holds a function and not a finished scene, since the table is built outside any test. The scene
// has to be made inside the test body, once the fixture's pool exists.
struct Screen {
    const char* name;
    std::function<vq::Scene*()> make;
    float scale; // 1: one point a pixel; else every picture is scaled, as in a window of another size
    bool needsFonts;
};
// GoogleTest finds this by argument type when it prints a parameter, so it must stay in the
// namespace of Screen.
void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name << " at " << screen.scale; }

class PartialRedrawScreens : public ::testing::TestWithParam<Screen> {
protected:
    // The director and the texture cache are shared by the whole program, so their state is
    // cleared after each screen. GoogleTest calls this even when an ASSERT ended the body early or
    // the test was skipped.
    void TearDown() override {
        director->reset();
        director->setRenderer(nullptr);
        pool.reset();
        vq::TextureCache::getInstance()->removeAllTextures();
    }

    vq::Director* director = vq::Director::getInstance();
    // Opened with the fixture and closed by hand in TearDown, after the director is reset and
    // before the texture cache is emptied.
    std::unique_ptr<vq::AutoreleasePool::Scope> pool = std::make_unique<vq::AutoreleasePool::Scope>();
};

// Where two frames first differ, for the failure message.
std::string firstDifference(const Image& a, const Image& b) {
    // Checked first, so that the loops can use one image's size for both.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) {
        return "sizes differ";
    }
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            const Color4B p = a.getPixel(x, y);
            const Color4B q = b.getPixel(x, y);
            // Alpha is not compared: pixels that differ in alpha alone count as equal.
            if (p.r != q.r || p.g != q.g || p.b != q.b) {
                std::ostringstream text;
                text << "pixel (" << x << ", " << y << ") is (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b)
                     << ") redrawn in part, (" << int(q.r) << ", " << int(q.g) << ", " << int(q.b) << ") whole";
                return text.str();
            }
        }
    }
    return "";
}

TEST_P(PartialRedrawScreens, EveryFrameIsTheFullRedrawsPicture) {
    const Screen& screen = GetParam();
    if (screen.needsFonts && vq::FontAliases::getInstance()->getFallbackFile().empty()) {
        GTEST_SKIP() << "the Japanese gothic is not installed";
    }
    auto partial = SdlRenderer::createOffscreen(kWidth, kHeight, nullptr);
    auto full = SdlRenderer::createOffscreen(kWidth, kHeight, nullptr);
    ASSERT_TRUE(partial && full);
    // Switched off for this one alone; the other renderer relies on partial redraw being on from
    // the start.
    full->setPartialRedraw(false);
    TeeRenderer tee(*partial, *full);
    director->setRenderer(&tee);
    vq::Scene* scene = screen.make();
    ASSERT_NE(scene, nullptr);
    // Anchored at the origin, the scene shrinks to 540 by 958.5 pixels. Picture edges then fall
    // between pixels, and a redrawn area has to include the pixels they touch only in part.
    if (screen.scale != 1) {
        scene->setAnchorPoint(Vec2::ZERO);
        scene->setScale(screen.scale);
    }
    director->runWithScene(scene);
    int framesInPart = 0;
    // At 1/60 s a frame this is 1.5 s, long enough for the walk, the scroll and the last letter to
    // finish.
    for (int frame = 1; frame <= 90; ++frame) {
        director->mainLoop(1.0f / 60);
        Image a, b;
        ASSERT_TRUE(partial->readPixels(a));
        ASSERT_TRUE(full->readPixels(b));
        const std::string difference = firstDifference(a, b);
        // Stops at the first wrong frame, because a partial redraw keeps pixels from the frame
        // before and the error could carry on into later ones.
        ASSERT_EQ(difference, "") << "frame " << frame;
        const vq::RedrawPlan& plan = partial->getLastRedraw();
        // Frames redrawn whole and frames with nothing to redraw are both left out of the count.
        if (!plan.full && !plan.rects.empty()) {
            ++framesInPart;
        }
    }
    // The comparison means something only if the partial path ran.
    EXPECT_GT(framesInPart, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, PartialRedrawScreens,
                         ::testing::Values(Screen{"title", titleScreen, 1, false},
                                           Screen{"title", titleScreen, 0.84375f, false},
                                           Screen{"story", storyScreen, 1, false},
                                           Screen{"story", storyScreen, 0.84375f, false},
                                           Screen{"clipped_list", clippedList, 1, false},
                                           Screen{"clipped_list", clippedList, 0.84375f, false},
                                           Screen{"demo", demoScreen, 1, true},
                                           Screen{"demo", demoScreen, 0.84375f, true}),
                         [](const auto& param) {
                             // GoogleTest needs unique names within a suite, and each screen is
                             // listed at two scales, so the scaled one gets a suffix.
                             return std::string(param.param.name) + (param.param.scale == 1 ? "" : "_scaled");
                         });

// One change to a still screen of a background and three pictures.
struct Change {
    const char* name;
    // Applied to the middle picture alone, between two otherwise equal frames. The two flags say
    // whether the redrawn area must contain the node's square at (40, 40) and the one at (120,
    // 40).
    std::function<void(Sprite*)> apply;
    bool oldPlaceDamaged;
    bool newPlaceDamaged;
};
void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

// Takes the parameter interface alone, since the offscreen base already is a GoogleTest fixture
// and TestWithParam would bring in a second one.
class PartialRedrawChange : public vqtest::OffscreenTest, public ::testing::WithParamInterface<Change> {};

TEST_P(PartialRedrawChange, RedrawsWhereTheNodeWasAndIsAndNothingElse) {
    const Change& change = GetParam();
    renderer = SdlRenderer::createOffscreen(200, 200, nullptr);
    auto full = SdlRenderer::createOffscreen(200, 200, nullptr);
    full->setPartialRedraw(false);
    vq::RefPtr<vq::Node> root = vq::Node::create();
    Sprite* ground = picture(200, 200, 60, false, Vec2::ZERO);
    ground->setAnchorPoint(Vec2::ZERO);
    root->addChild(ground);
    Sprite* node = picture(20, 20, 250, true, {40, 40});
    root->addChild(node);
    Sprite* far = picture(20, 20, 10, true, {160, 160});
    root->addChild(far);
    // Visits the tree directly, without the director, so no time passes and no action runs: frames
    // differ only by the change applied.
    auto frame = [&](SdlRenderer& r) {
        r.beginFrame(Color4B::BLACK);
        root->visit(&r, vq::AffineTransform::IDENTITY);
        r.endFrame();
    };
    // The first frame gives the renderer something to compare with; the second repeats it
    // unchanged.
    frame(*renderer);
    frame(*renderer);
    EXPECT_TRUE(renderer->getLastRedraw().rects.empty()) << "a frame like the last one draws nothing";
    EXPECT_EQ(renderer->getDrawCallCount(), 0);

    change.apply(node);
    frame(*renderer);
    // One frame is enough here, as this renderer draws everything each time.
    frame(*full);
    const vq::RedrawPlan& plan = renderer->getLastRedraw();
    ASSERT_FALSE(plan.full);
    ASSERT_FALSE(plan.rects.empty());
    vq::PixelRect damaged;
    // The union is the box around all redrawn rectangles. For the moved node it spans at least x
    // 110 + 20 - 30 = 100 by 20 pixels, 2000 in all, well under the limit of 10000 below.
    for (const vq::PixelRect& r : plan.rects) {
        damaged = damaged.united(r);
    }
    // Frame pixels run from the top: node point (x, y) is pixel (x, 200 - y).
    const vq::PixelRect oldPlace{30, 150, 20, 20};
    // The old square starts at x 40 - 10 = 30, and its top edge at point 50 is pixel row 150.
    // Moving to (120, 40) changes only x, to 110.
    const vq::PixelRect newPlace{110, 150, 20, 20};
    EXPECT_EQ(damaged.contains(oldPlace), change.oldPlaceDamaged);
    EXPECT_EQ(damaged.contains(newPlace), change.newPlaceDamaged);
    EXPECT_FALSE(damaged.intersects({150, 30, 20, 20})) << "the far picture did not change";
    EXPECT_LT(damaged.area(), 200 * 200 / 4);

    Image a, b;
    ASSERT_TRUE(renderer->readPixels(a));
    ASSERT_TRUE(full->readPixels(b));
    EXPECT_EQ(firstDifference(a, b), "");
}

// A move must redraw both places, the old one to uncover the ground and the new one to show the
// node. Fading and hiding leave the node where it is, so touching the second square would be
// waste.
INSTANTIATE_TEST_SUITE_P(
    Changes, PartialRedrawChange,
    ::testing::Values(Change{"moving", [](Sprite* s) { s->setPosition(120, 40); }, true, true},
                      Change{"fading", [](Sprite* s) { s->setOpacity(100); }, true, false},
                      Change{"hidden", [](Sprite* s) { s->setVisible(false); }, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace

namespace {

// The copy of the frame kept below the first changing draw must not outlive a
// change to the draws below it: a picture moved there, then one above it
// changed where the first now is.
TEST(PartialRedraw, AChangeBelowTheKeptCopyIsNotUndoneByALaterOne) {
    vq::AutoreleasePool::Scope pool;
    auto partial = SdlRenderer::createOffscreen(200, 200, nullptr);
    auto full = SdlRenderer::createOffscreen(200, 200, nullptr);
    full->setPartialRedraw(false);
    vq::RefPtr<vq::Node> root = vq::Node::create();
    Sprite* ground = picture(200, 200, 60, false, Vec2::ZERO);
    ground->setAnchorPoint(Vec2::ZERO);
    root->addChild(ground);
    Sprite* low = picture(20, 20, 250, true, {30, 30});
    root->addChild(low);
    // The drawing order low, big, high is what the test turns on: the big picture lies between the
    // one that moves and the one that changes last.
    Sprite* big = picture(180, 180, 120, true, {100, 100}); // changing it redraws everything
    root->addChild(big);
    Sprite* high = picture(30, 30, 10, true, {150, 150});
    root->addChild(high);
    // Draws the same tree with both renderers, so each sees every state of it.
    auto frame = [&] {
        for (SdlRenderer* r : {partial.get(), full.get()}) {
            r->beginFrame(Color4B::BLACK);
            root->visit(r, vq::AffineTransform::IDENTITY);
            r->endFrame();
        }
    };
    frame();
    big->setOpacity(200); // whole frame: the copy is kept below the big picture
    frame();
    // Lands at the centre of the high picture and under the big one, so the same pixels are
    // touched again by the next change.
    low->setPosition(150, 150); // below the copy: redrawn in part from the clear colour
    frame();
    // At opacity 90 the pictures below show through. A copy taken before the move would lack the
    // low picture here, and the last frame would differ from the full redraw.
    high->setOpacity(90); // above the copy, where the low picture now is
    frame();
    Image a, b;
    ASSERT_TRUE(partial->readPixels(a));
    ASSERT_TRUE(full->readPixels(b));
    EXPECT_EQ(firstDifference(a, b), "");
}

} // namespace

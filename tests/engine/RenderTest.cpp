/*
 * Tests the SDL renderer by drawing simple shapes and reading the pixels back. Drawing happens
 * between beginFrame and endFrame, and readPixels then fetches the picture; the window test uses a
 * capture request instead. Pixels are addressed in two ways: at takes points with y growing
 * upwards, while getPixel counts rows from the top. The fixture supplies one renderer, and tests
 * that need another size, a view or a fresh renderer create their own.
 */
#include "RenderTestSupport.h"

#include "engine/platform/View.h"
#include "engine/render/Texture2D.h"
#include "support/LogCapture.h"

#include <SDL.h>

#include <vector>

using namespace vq;
using vqtest::colorNear;

namespace {

// A view that needs no window: frame and design size are given by hand, so the mapping between
// them can be worked out on paper.
class TestView : public View {
public:
    TestView(float frameW, float frameH, float designW, float designH, ResolutionPolicy policy) {
        // The frame size comes first because the policy fits the design size into it.
        setFrameSize(frameW, frameH);
        setDesignResolutionSize(designW, designH, policy);
    }
};

class RenderTest : public vqtest::OffscreenTest {};

} // namespace

TEST_F(RenderTest, SolidRectangleLandsWhereItsDesignPointsAre) {
    renderer->beginFrame(Color4B::BLACK);
    renderer->drawSolidRect(AffineTransform::translation(10, 10), Size(20, 10), Color4B(255, 0, 0, 255));
    renderer->endFrame();
    Image frame;
    ASSERT_TRUE(renderer->readPixels(frame));
    EXPECT_EQ(frame.getWidth(), kSize);
    EXPECT_EQ(frame.getHeight(), kSize);
    EXPECT_TRUE(colorNear(at(frame, 20, 15), Color4B(255, 0, 0, 255)));
    // y grows upwards: above the rectangle and below it stay clear.
    EXPECT_TRUE(colorNear(at(frame, 20, 25), Color4B::BLACK));
    EXPECT_TRUE(colorNear(at(frame, 20, 5), Color4B::BLACK));
    EXPECT_TRUE(colorNear(at(frame, 5, 15), Color4B::BLACK));
    // The exact pixel edges: x from 10 to 29, rows 44 to 53 (64 - 20 .. 64 - 10 - 1).
    EXPECT_TRUE(colorNear(frame.getPixel(10, 44), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(frame.getPixel(29, 53), Color4B(255, 0, 0, 255)));
    // The far edges are exclusive. 10 + 20 = 30 is the first column without red, and rows 54 and
    // 43 lie just below and just above the rectangle.
    EXPECT_TRUE(colorNear(frame.getPixel(30, 50), Color4B::BLACK));
    EXPECT_TRUE(colorNear(frame.getPixel(20, 54), Color4B::BLACK));
    EXPECT_TRUE(colorNear(frame.getPixel(20, 43), Color4B::BLACK));
}

TEST_F(RenderTest, ClipRectanglesNestAndRestore) {
    const Color4B white(255, 255, 255, 255);
    renderer->beginFrame(Color4B::BLACK);
    renderer->pushClipRect(Rect(0, 0, 32, 64));   // left half
    renderer->pushClipRect(Rect(16, 0, 48, 32));  // lower right part: meets the left half in x 16..32
    // Asks for the whole picture, but only the overlap of both clips, x 16 to 32 and y 0 to 32,
    // may turn white.
    renderer->drawSolidRect(AffineTransform::IDENTITY, Size(64, 64), white);
    renderer->popClipRect();
    // After one pop the outer clip alone is in force, so this strip at y 48 to 64 is cut off at x
    // = 32. The inner clip ends at y = 32 and would have hidden it completely.
    renderer->drawSolidRect(AffineTransform::translation(0, 48), Size(64, 16), Color4B(0, 0, 255, 255));
    renderer->popClipRect();
    renderer->drawSolidRect(AffineTransform::translation(60, 60), Size(4, 4), Color4B(0, 255, 0, 255));
    renderer->endFrame();
    Image frame;
    ASSERT_TRUE(renderer->readPixels(frame));
    EXPECT_TRUE(colorNear(at(frame, 24, 16), white));
    EXPECT_TRUE(colorNear(at(frame, 8, 16), Color4B::BLACK));  // outside the inner clip
    EXPECT_TRUE(colorNear(at(frame, 40, 16), Color4B::BLACK)); // outside the outer clip
    EXPECT_TRUE(colorNear(at(frame, 8, 56), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(colorNear(at(frame, 40, 56), Color4B::BLACK));
    EXPECT_TRUE(colorNear(at(frame, 62, 62), Color4B(0, 255, 0, 255))); // no clip after the last pop
}

TEST_F(RenderTest, OpacityFactorsMultiplyUntilPopped) {
    renderer->beginFrame(Color4B::BLACK);
    renderer->pushOpacity(0.5f);
    renderer->drawSolidRect(AffineTransform::IDENTITY, Size(20, 64), Color4B(255, 0, 0, 255));
    renderer->pushOpacity(0.5f);
    renderer->drawSolidRect(AffineTransform::translation(20, 0), Size(20, 64), Color4B(255, 0, 0, 255));
    // Both factors have to be popped before the last rectangle, which must appear at full
    // strength.
    renderer->popOpacity();
    renderer->popOpacity();
    renderer->drawSolidRect(AffineTransform::translation(40, 0), Size(24, 64), Color4B(255, 0, 0, 255));
    renderer->endFrame();
    Image frame;
    ASSERT_TRUE(renderer->readPixels(frame));
    // One factor gives 255 * 0.5 = 127.5, and two give 255 * 0.25 = 63.75. The tolerance of 3
    // leaves room for rounding in the blending.
    EXPECT_TRUE(colorNear(at(frame, 10, 32), Color4B(128, 0, 0, 255), 3));
    EXPECT_TRUE(colorNear(at(frame, 30, 32), Color4B(64, 0, 0, 255), 3));
    EXPECT_TRUE(colorNear(at(frame, 50, 32), Color4B(255, 0, 0, 255)));
}

TEST_F(RenderTest, BlendModesOfTriangles) {
    struct Case {
        BlendMode mode;
        Color4B expected;
    };
    for (const Case& c : {Case{BlendMode::ALPHA, Color4B(0, 255, 0, 255)}, Case{BlendMode::ADDITIVE, Color4B(255, 255, 0, 255)}}) {
        renderer->beginFrame(Color4B::BLACK);
        // The red layer underneath tells the modes apart: opaque green replaces it with ALPHA,
        // while ADDITIVE adds the channels up to (255, 255, 0).
        renderer->drawSolidRect(AffineTransform::IDENTITY, Size(64, 64), Color4B(255, 0, 0, 255));
        const Color4B green(0, 255, 0, 255);
        // The corners are bottom left, bottom right, top left and top right. The indices join them
        // into two triangles that share the diagonal from 1 to 2.
        const Vertex2D quad[4] = {{{0, 0}, {0, 0}, green}, {{64, 0}, {0, 0}, green}, {{0, 64}, {0, 0}, green},
                                  {{64, 64}, {0, 0}, green}};
        const int indices[6] = {0, 1, 2, 2, 1, 3};
        // Without a texture the vertex colours alone count, so the texture coordinates can all
        // stay zero.
        renderer->drawTriangles(nullptr, quad, 4, indices, 6, c.mode);
        renderer->endFrame();
        Image frame;
        ASSERT_TRUE(renderer->readPixels(frame));
        EXPECT_TRUE(colorNear(at(frame, 32, 32), c.expected)) << "blend mode " << static_cast<int>(c.mode);
    }
}

TEST_F(RenderTest, TrianglesWithAnIndexOutsideTheVerticesAreSkipped) {
    vqtest::LogCapture logs;
    const Color4B white(255, 255, 255, 255);
    const Vertex2D tri[3] = {{{0, 0}, {0, 0}, white}, {{64, 0}, {0, 0}, white}, {{0, 64}, {0, 0}, white}};
    // Three vertices allow the indices 0 to 2, so 3 is the first one past the end.
    const int bad[3] = {0, 1, 3};
    renderer->beginFrame(Color4B::BLACK);
    renderer->drawTriangles(nullptr, tri, 3, bad, 3);
    renderer->endFrame();
    Image frame;
    ASSERT_TRUE(renderer->readPixels(frame));
    // The point (5, 5) lies inside the triangle of the three vertices, so black here means that
    // the call drew nothing at all and did not fall back on a valid index.
    EXPECT_TRUE(colorNear(at(frame, 5, 5), Color4B::BLACK));
    EXPECT_EQ(logs.count("outside 3 vertices"), 1);
}

TEST_F(RenderTest, ViewMapsDesignPointsAndClipsToItsViewport) {
    // A square design on a tall frame: letterboxed, 32 pixel bars above and below.
    auto letterbox = adoptRef(new TestView(64, 128, 64, 64, ResolutionPolicy::SHOW_ALL));
    // The view is passed as a plain pointer. letterbox is declared before tall and so is destroyed
    // after it, which keeps the pointer good for the renderer's whole life.
    auto tall = SdlRenderer::createOffscreen(64, 128, letterbox.get());
    tall->beginFrame(Color4B::BLACK);
    // Reaches beyond the design area on every side; only the viewport shows it.
    tall->drawSolidRect(AffineTransform::translation(-10, -10), Size(84, 84), Color4B(255, 255, 255, 255));
    tall->drawSolidRect(AffineTransform::translation(0, 48), Size(16, 16), Color4B(255, 0, 0, 255));
    tall->endFrame();
    Image frame;
    ASSERT_TRUE(tall->readPixels(frame));
    // The scale is the smaller of 64 / 64 and 128 / 64, which is 1, so the viewport covers rows 32
    // to 95. Rows 31 and 96 are the bar rows next to it.
    EXPECT_TRUE(colorNear(frame.getPixel(32, 10), Color4B::BLACK));
    EXPECT_TRUE(colorNear(frame.getPixel(32, 31), Color4B::BLACK));
    EXPECT_TRUE(colorNear(frame.getPixel(32, 32), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(colorNear(frame.getPixel(32, 95), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(colorNear(frame.getPixel(32, 96), Color4B::BLACK));
    // Design top left (0..16, 48..64) is the viewport's top left corner.
    EXPECT_TRUE(colorNear(frame.getPixel(8, 40), Color4B(255, 0, 0, 255)));

    // Twice the design size: every point covers two pixels.
    auto doubled = adoptRef(new TestView(128, 128, 64, 64, ResolutionPolicy::SHOW_ALL));
    auto big = SdlRenderer::createOffscreen(128, 128, doubled.get());
    big->beginFrame(Color4B::BLACK);
    big->drawSolidRect(AffineTransform::translation(10, 10), Size(10, 10), Color4B(0, 255, 0, 255));
    big->endFrame();
    ASSERT_TRUE(big->readPixels(frame));
    // Design points 10 to 20 become pixels 20 to 39, counted from the left and from the bottom.
    // Counted from the top, the lowest row is 127 - 20 = 107, written as 128 - 21, and the highest
    // is 127 - 39 = 88, written as 128 - 40.
    EXPECT_TRUE(colorNear(frame.getPixel(20, 128 - 21), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(colorNear(frame.getPixel(39, 128 - 40), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(colorNear(frame.getPixel(41, 128 - 30), Color4B::BLACK));
    EXPECT_TRUE(colorNear(frame.getPixel(19, 128 - 30), Color4B::BLACK));
}

TEST_F(RenderTest, TexturesOutliveTheirRendererAndUploadAgainToTheNext) {
    // One read from a file (its pixels are let go after the upload), one made in memory.
    Image blue;
    ASSERT_TRUE(blue.initWithRawData(2, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            blue.setPixel(x, y, Color4B(0, 0, 255, 255));
        }
    }
    Texture2D* fromFile = TextureCache::getInstance()->addImage(vqtest::renderFixture("sheet.png"));
    ASSERT_NE(fromFile, nullptr);
    RefPtr<Texture2D> fromMemory = Texture2D::createWithImage(blue);
    ASSERT_NE(fromMemory, nullptr);
    struct Case {
        Texture2D* texture;
        Rect rect;
        Color4B expected;
    };
    const Case cases[] = {{fromFile, Rect(0, 0, 4, 4), Color4B(255, 0, 0, 255)},
                          {fromMemory.get(), Rect(0, 0, 2, 2), Color4B(0, 0, 255, 255)}};
    // The renderer of a round is destroyed when the round ends. The second one starts with nothing
    // uploaded, so both textures have to supply their pixels once more.
    for (int round = 0; round < 2; ++round) {
        auto current = SdlRenderer::createOffscreen(16, 16, nullptr);
        for (const Case& c : cases) {
            current->beginFrame(Color4B::BLACK);
            // The small source rectangle is stretched over the whole 16 x 16 picture, so the
            // centre pixel is enough to recognise its colour.
            current->drawTexture(c.texture, c.rect, AffineTransform::IDENTITY, Size(16, 16), Color4B::WHITE);
            current->endFrame();
            Image frame;
            ASSERT_TRUE(current->readPixels(frame));
            EXPECT_TRUE(colorNear(frame.getPixel(8, 8), c.expected)) << "round " << round;
        }
        // One upload for each of the two textures, with nothing counted over from the round
        // before.
        EXPECT_EQ(current->getUploadedTextureCount(), 2u);
    }
    // Pixels that came from a file can be read from it again, so they need not be kept. The
    // texture made in memory has no other source and must hold on to its own, or the second round
    // could not draw it.
    EXPECT_FALSE(fromFile->hasPixelsInMemory());
    EXPECT_TRUE(fromMemory->hasPixelsInMemory());
}

TEST_F(RenderTest, WindowRendererDrawsTheSameAndIsCapturedBeforeItIsShown) {
    // Runs wherever SDL can make a window: the dummy video driver of the test runs is enough.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "no video: " << SDL_GetError();
    }
    SDL_Window* window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 32, 32,
                                          SDL_WINDOW_HIDDEN);
    if (!window) {
        // SDL counts the starts of a subsystem, so the successful start above needs its own quit
        // on this way out too.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    {
        // The renderer lives in a block of its own so that it is gone before the window it draws
        // to is destroyed.
        auto windowed = SdlRenderer::createForWindow(window, nullptr, false);
        ASSERT_NE(windowed, nullptr);
        EXPECT_FALSE(windowed->isOffscreen());
        bool called = false;
        Image captured;
        // The request is made before the frame and answered during endFrame, as the checks of
        // called before and after that call show. called takes over ok, so a capture that fails
        // also fails the test.
        windowed->requestCapture([&](bool ok, Image& pixels) {
            called = ok;
            captured = pixels;
        });
        windowed->beginFrame(Color4B::BLACK);
        // In a picture 32 high, y 16 to 32 is the upper half, so the red square covers rows 0 to
        // 15 when counted from the top.
        windowed->drawSolidRect(AffineTransform::translation(0, 16), Size(16, 16), Color4B(255, 0, 0, 255));
        EXPECT_FALSE(called);
        windowed->endFrame();
        ASSERT_TRUE(called);
        ASSERT_EQ(captured.getWidth(), 32);
        EXPECT_TRUE(colorNear(captured.getPixel(4, 4), Color4B(255, 0, 0, 255)));   // top left
        EXPECT_TRUE(colorNear(captured.getPixel(20, 20), Color4B::BLACK));
        // A request is good for one frame; were it kept, a later frame would call a function that
        // refers to locals of this block.
        EXPECT_FALSE(windowed->hasCaptureRequests());
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

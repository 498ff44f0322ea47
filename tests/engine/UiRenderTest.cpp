/*
 * Draws widgets into an offscreen picture and checks single pixels, or compares whole pictures
 * with each other. The render helper walks one node's tree with a new software-readable renderer
 * over a black background, and the at helper reads the result in the engine's coordinates, with y
 * pointing up. Expected colours are worked out from the layout values and compared with a small
 * tolerance where blending or scaling is involved. The last test measures the height of the drawn
 * text and compares pictures, as the shapes of letters cannot be predicted pixel by pixel.
 */
#include "UiTestSupport.h"

#include "RenderTestSupport.h"

#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/FontAliases.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

using namespace vq;
using namespace vq::ui;

using UiRenderTest = vqtest::UiTest;

namespace {

// Returns an empty picture if no renderer can be made. ADD_FAILURE is used because the fatal
// assertions of GoogleTest work only in functions returning void, so the caller goes on and has to
// check the picture itself where that matters.
Image render(Node* root, int width, int height) {
    auto renderer = SdlRenderer::createOffscreen(width, height, nullptr);
    Image pixels;
    if (!renderer) {
        ADD_FAILURE() << "no offscreen renderer";
        return pixels;
    }
    renderer->beginFrame(Color4B::BLACK);
    // Drawing starts at this node with the identity transform, so its own position counts but
    // those of its parents do not.
    root->visit(renderer.get(), AffineTransform::IDENTITY);
    renderer->endFrame();
    EXPECT_TRUE(renderer->readPixels(pixels));
    return pixels;
}

Color4B at(const Image& image, float x, float y) {
    // Picture rows run from the top while the engine's y runs from the bottom. In a picture 1136
    // high, y = 40 is row 1095 and y = 0 is the last row, 1135; the extra 1 keeps y = 0 inside.
    return image.getPixel(static_cast<int>(x), static_cast<int>(static_cast<float>(image.getHeight()) - y - 1));
}

} // namespace

TEST_F(UiRenderTest, DrawsAFixtureLayout) {
    Node* root = LayoutLoader::createNode("TestScene.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // The panel colour expected below is the background weighted by its opacity over black: 32 *
    // 200 / 255 is about 25, 48 gives 38 and 64 gives 50.
    Image image = render(root, 640, 1136);
    ASSERT_FALSE(image.isEmpty());
    image.saveToFile(std::string(VELQUOR_BINARY_DIR) + "/ui-fixture-layout.png");
    // The panel's background: #203040 at 200 of 255 over black.
    EXPECT_TRUE(vqtest::colorNear(at(image, 40, 60), Color4B(25, 38, 50, 255), 3));
    // Outside the panel nothing is drawn.
    EXPECT_TRUE(vqtest::colorNear(at(image, 5, 5), Color4B::BLACK));
    // The button's picture, stretched to 180 x 96 around (320, 140).
    EXPECT_TRUE(vqtest::colorNear(at(image, 240, 110), Color4B(40, 120, 220, 255), 3));
    // The button covers 230..410 by 92..188. This point and the one before lie near opposite
    // corners, well outside the 60 x 32 that the picture would cover unstretched.
    EXPECT_TRUE(vqtest::colorNear(at(image, 400, 180), Color4B(40, 120, 220, 255), 3));
    // The green text sits in the top-left corner of its area (50..590 x 870..990).
    bool green = false;
    // Where the strokes fall depends on the font, so one clearly green pixel in this region is
    // enough, and both loops stop once it is found.
    for (int x = 50; x < 200 && !green; ++x) {
        for (int y = 950; y < 990 && !green; ++y) {
            const Color4B c = at(image, static_cast<float>(x), static_cast<float>(y));
            green = c.g > 150 && c.r < 80 && c.b < 80;
        }
    }
    EXPECT_TRUE(green);
    // Disabled, the same picture is drawn dimmed.
    seekByName<Button>(root, "ButtonOK")->setEnabled(false);
    image = render(root, 640, 1136);
    // Dimming halves the colour channels: 40, 120 and 220 become 20, 60 and 110.
    EXPECT_TRUE(vqtest::colorNear(at(image, 240, 110), Color4B(20, 60, 110, 255), 3));
}

TEST_F(UiRenderTest, AClippingListShowsOnlyWhatIsInView) {
    ListView* list = ListView::create();
    list->setContentSize(Size(40, 40));
    list->setPosition(Vec2(10, 10));
    // A scroll bar could paint over the pixels that are checked.
    list->setScrollBarEnabled(false);
    scene->addChild(list);
    for (int i = 0; i < 3; ++i) {
        Layout* row = Layout::create();
        row->setContentSize(Size(40, 30));
        row->setBackGroundColor(i == 0 ? Color3B::RED : Color3B::GREEN);
        row->setBackGroundColorOpacity(255);
        list->pushBackCustomItem(row);
    }
    // The three rows are 90 high in a view of 40, so the position has to be set for the expected
    // pixels to be certain.
    list->jumpToTop();
    Image image = render(list, 64, 64);
    // Top row (red) fills y 20..50, the second (green) starts below; nothing outside the view.
    EXPECT_TRUE(vqtest::colorNear(at(image, 30, 45), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(vqtest::colorNear(at(image, 30, 15), Color4B(0, 255, 0, 255)));
    // The second row reaches from 20 down to -10, so this point would be green without clipping.
    // The view ends at y = 10.
    EXPECT_TRUE(vqtest::colorNear(at(image, 30, 5), Color4B::BLACK));
    EXPECT_TRUE(vqtest::colorNear(at(image, 30, 55), Color4B::BLACK));
}

TEST_F(UiRenderTest, CapInsetsKeepTheCornersOfAStretchedPicture) {
    // 16 x 16: red 4 x 4 corners, green everywhere else.
    Image picture;
    ASSERT_TRUE(picture.initWithRawData(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool corner = (x < 4 || x >= 12) && (y < 4 || y >= 12);
            picture.setPixel(x, y, corner ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255));
        }
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(picture, "ui-test-ninepatch");
    ASSERT_NE(texture, nullptr);
    // The frame is registered under a name because the image view below is created from that name,
    // not from the texture.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 16, 16)),
                                                    "ui-test-ninepatch");
    for (bool sliced : {true, false}) {
        ImageView* view = ImageView::create("ui-test-ninepatch");
        ASSERT_NE(view, nullptr);
        // The inner 8 x 8 rectangle starting at (4, 4) leaves a border of 4 on each side. The
        // corners keep that size, and only the parts between them are stretched.
        if (sliced) view->setCapInsets(Rect(4, 4, 8, 8));
        // With the anchor at the origin the view fills the picture exactly, so view coordinates
        // can be read as pixels.
        view->setAnchorPoint(Vec2::ZERO);
        view->setContentSize(Size(64, 32));
        Image image = render(view, 64, 32);
        EXPECT_TRUE(vqtest::colorNear(at(image, 1, 1), Color4B(255, 0, 0, 255))) << sliced;
        EXPECT_TRUE(vqtest::colorNear(at(image, 62, 30), Color4B(255, 0, 0, 255))) << sliced;
        EXPECT_TRUE(vqtest::colorNear(at(image, 32, 16), Color4B(0, 255, 0, 255))) << sliced;
        // 10 points in: still the corner when stretched (4 -> 16 points), the edge when sliced.
        const Color4B inside = at(image, 10, 2);
        // At 64 x 32 the plain picture is scaled by 4 across and by 2 up, so its corner covers 16
        // x 8 and (10, 2) is red. Sliced, the corner ends at 4 and the same point is green.
        EXPECT_EQ(inside.g > 200, sliced) << sliced;
    }
}

TEST_F(UiRenderTest, ATrimmedSheetFrameKeepsItsPlaceInThePicture) {
    // An 8 x 8 red piece cut from the top-right quarter of a 16 x 16 picture.
    Image piece;
    ASSERT_TRUE(piece.initWithRawData(8, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) piece.setPixel(x, y, Color4B(255, 0, 0, 255));
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(piece, "ui-test-trimmed");
    ASSERT_NE(texture, nullptr);
    // The offset moves the centre of the piece from (8, 8) to (12, 12) in the 16 x 16 picture, so
    // the piece covers 8..16 on both axes.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8), Vec2(4, 4), Size(16, 16)), "ui-test-trimmed");
    ImageView* view = ImageView::create("ui-test-trimmed");
    ASSERT_NE(view, nullptr);
    // The view takes the size of the whole picture, not that of the 8 x 8 piece.
    EXPECT_EQ(view->getContentSize(), Size(16, 16));
    view->setAnchorPoint(Vec2::ZERO);
    // Doubling the size has to double the offset as well: the piece now covers 16..32 on both
    // axes, and the sampled points in the left half stay black.
    view->setContentSize(Size(32, 32));
    Image image = render(view, 32, 32);
    EXPECT_TRUE(vqtest::colorNear(at(image, 24, 24), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(vqtest::colorNear(at(image, 8, 8), Color4B::BLACK));
    EXPECT_TRUE(vqtest::colorNear(at(image, 8, 24), Color4B::BLACK));
}

namespace {

// The rows of the picture where something brighter than the background is drawn.
int inkHeight(const Image& image) {
    // The value -1 means that no bright row has been found yet. Rows 20 to 29 give a height of 10,
    // and blank rows between the first and the last are counted too.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (image.getPixel(x, y).r > 100) {
                top = top < 0 ? y : top;
                bottom = y;
                // One bright pixel is enough to count the row.
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// Compares the pixel data alone, so it suits pictures of equal size; the ones compared here are
// all 300 x 80.
bool samePixels(const Image& a, const Image& b) { return a.getData() == b.getData(); }

} // namespace

TEST_F(UiRenderTest, AnEditBoxDrawsItsPlaceholderInThePlaceholdersOwnFont) {
    const std::string gothic = "fonts/GenJyuuGothic-Regular.ttf", pixel = "fonts/PixelMplus12-Regular.ttf";
    // With a font missing, the comparisons between the two faces would say nothing about the edit
    // box, so the test is skipped.
    if (FontAliases::getInstance()->resolve(gothic).empty() || FontAliases::getInstance()->resolve(pixel).empty()) {
        GTEST_SKIP() << "the two Japanese fonts are not installed";
    }
    EditBox* box = EditBox::create(Size(300, 80));
    box->setAnchorPoint(Vec2::ZERO);
    box->setFontName(gothic);
    box->setFontSize(20);
    // White passes the brightness limit of inkHeight. It is also the colour given to the typed
    // text later, so the two pictures can match exactly.
    box->setPlaceholderFontColor(Color4B::WHITE);
    box->setPlaceHolder("なまえ");
    scene->addChild(box);
    // No placeholder font is set yet, so it is drawn in the text's font at size 20. This picture
    // is the reference for the comparisons below.
    const Image plain = render(box, 300, 80);
    ASSERT_GT(inkHeight(plain), 10);

    box->setPlaceholderFontName(pixel);
    EXPECT_EQ(box->getVirtualRenderer()->getFontName(), pixel);
    const Image pixelFace = render(box, 300, 80);
    EXPECT_FALSE(samePixels(plain, pixelFace)) << "another face draws other letters";

    box->setPlaceholderFontSize(48);
    const Image large = render(box, 300, 80);
    // The size grows from 20 to 48, a factor of 2.4. Asking for more than 1.5 leaves room for the
    // different proportions of the two fonts.
    EXPECT_GT(inkHeight(large), inkHeight(plain) * 3 / 2);

    // Typed text keeps the text's own font and size.
    box->setFontColor(Color4B::WHITE);
    box->setText("なまえ");
    EXPECT_EQ(box->getVirtualRenderer()->getFontName(), gothic);
    // The string, colour, font and size are those of the first picture, so any trace of the
    // placeholder's own settings would show as a difference.
    EXPECT_TRUE(samePixels(render(box, 300, 80), plain));

    // Cleared, the placeholder is back in its own look; "" and 0 undo it.
    box->setText("");
    EXPECT_TRUE(samePixels(render(box, 300, 80), large));
    box->setPlaceholderFontName("");
    box->setPlaceholderFontSize(0);
    EXPECT_TRUE(samePixels(render(box, 300, 80), plain));
}

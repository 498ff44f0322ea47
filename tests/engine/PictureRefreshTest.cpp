// Pictures on screen follow a change of the file lookup's overlay (another
// language's pictures): what was made from a picture by name shows the
// overlay's version at once and the original again when the overlay goes;
// what has no other version, or was made from a texture object, keeps its
// picture. The frames are drawn with partial redraw on, as the game draws.

#include "RenderTestSupport.h"
#include "support/TempDir.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using vq::Color4B;

const Color4B kOriginal(220, 30, 30, 255); // the picture as first found
const Color4B kOverlay(30, 30, 220, 255);  // its version in the overlay
const Color4B kAlone(30, 200, 30, 255);    // a picture with no other version

constexpr int kSide = 8;

class PictureRefreshTest : public vqtest::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        vq::FileUtils* files = vq::FileUtils::getInstance();
        savedRoot = files->getDefaultResourceRootPath();
        files->setDefaultResourceRootPath(dir.path());
        picture("plain.png", kOriginal, kOriginal);
        picture("over/plain.png", kOverlay, kOverlay);
        picture("alone.png", kAlone, kAlone);
        // A sheet of two frames side by side; the overlay's has the first in its own colour.
        picture("sheet.png", kOriginal, kAlone, 2);
        picture("over/sheet.png", kOverlay, kAlone, 2);
        const std::string sheet =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
            "<key>first</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
            "<key>second</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict></dict>"
            "<key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
        dir.write("sheet.plist", sheet);
        dir.write("over/sheet.plist", sheet);
    }
    void TearDown() override {
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setOverlayPath("");
        files->setDefaultResourceRootPath(savedRoot);
        OffscreenTest::TearDown();
    }
    // A picture of `frames` squares side by side, the first in `first`, the others in `rest`.
    void picture(const std::string& name, const Color4B& first, const Color4B& rest, int frames = 1) {
        vq::Image image;
        ASSERT_TRUE(image.initWithRawData(kSide * frames, kSide));
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide * frames; ++x) {
                image.setPixel(x, y, x < kSide ? first : rest);
            }
        }
        dir.write(name, ""); // makes the folder
        ASSERT_TRUE(image.saveToFile(dir.path() + name));
    }
    // The overlay changes and everything follows, as the language switch does it.
    static void useOverlay(const std::string& overlay, vq::Node* root) {
        vq::FileUtils::getInstance()->setOverlayPath(overlay);
        vq::SpriteFrameCache::getInstance()->followFileLookup();
        root->refreshPicturesInTree();
    }

    vqtest::TempDir dir;
    std::string savedRoot;
};

// Every way a node gets its picture, each drawn in a square of its own.
TEST_F(PictureRefreshTest, WhatWasMadeByNameShowsTheOverlaysVersionAndBack) {
    ASSERT_TRUE(vq::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    struct Case {
        const char* how;
        std::function<vq::Node*()> make;
        bool follows;
    };
    const std::vector<Case> cases = {
        {"a sprite of a file", [] { return vq::Sprite::create("plain.png"); }, true},
        {"a sprite of a file without another version", [] { return vq::Sprite::create("alone.png"); }, false},
        {"a sprite of part of a file", [] { return vq::Sprite::create("plain.png", vq::Rect(0, 0, 8, 8)); }, true},
        {"a sprite given a file later",
         [] {
             vq::Sprite* sprite = vq::Sprite::create("alone.png");
             sprite->setTexture("plain.png");
             return sprite;
         },
         true},
        {"a sprite of a frame by a file's name", [] { return vq::Sprite::createWithSpriteFrameName("plain.png"); },
         true},
        {"a sprite of a sheet's frame", [] { return vq::Sprite::createWithSpriteFrameName("first"); }, true},
        {"a sprite of a texture object",
         [] { return vq::Sprite::createWithTexture(vq::TextureCache::getInstance()->addImage("plain.png")); }, false},
        {"an image view", [] { return vq::ui::ImageView::create("plain.png"); }, true},
        {"a button of a sheet's frame", [] { return vq::ui::Button::create("first"); }, true},
        {"a gauge's sprite",
         [] {
             vq::ProgressTimer* gauge = vq::ProgressTimer::create(vq::Sprite::create("plain.png"));
             gauge->setType(vq::ProgressTimer::Type::BAR);
             gauge->setPercentage(100);
             return gauge;
         },
         true},
    };
    vq::RefPtr<vq::Node> root(vq::Node::create());
    std::vector<vq::Vec2> centres;
    for (size_t i = 0; i < cases.size(); ++i) {
        vq::Node* node = cases[i].make();
        ASSERT_NE(node, nullptr) << cases[i].how;
        node->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
        node->setContentSize(vq::Size(kSide, kSide));
        const vq::Vec2 centre(6.0f + 10.0f * static_cast<float>(i % 6), 6.0f + 10.0f * static_cast<float>(i / 6));
        node->setPosition(centre);
        root->addChild(node);
        centres.push_back(centre);
    }
    for (const char* overlay : {"", "over/", "", "over/"}) {
        SCOPED_TRACE(std::string("overlay \"") + overlay + "\"");
        useOverlay(overlay, root.get());
        const vq::Image frame = draw(root.get());
        for (size_t i = 0; i < cases.size(); ++i) {
            const bool alone = std::string(cases[i].how).find("without") != std::string::npos;
            const Color4B expected = alone ? kAlone : cases[i].follows && *overlay ? kOverlay : kOriginal;
            EXPECT_TRUE(vqtest::colorNear(at(frame, centres[i].x, centres[i].y), expected)) << cases[i].how;
        }
    }
}

// With the overlay as it was nothing is read again, nothing is marked to be
// drawn again and the frame stays as it is; a change draws only where a
// picture changed.
TEST_F(PictureRefreshTest, ARefreshThatChangesNothingRedrawsNothing) {
    vq::RefPtr<vq::Node> root(vq::Node::create());
    vq::Sprite* changing = vq::Sprite::create("plain.png");
    vq::Sprite* staying = vq::Sprite::create("alone.png");
    changing->setPosition(10, 10);
    staying->setPosition(50, 50);
    root->addChild(changing);
    root->addChild(staying);
    vq::Texture2D* before = changing->getTexture();
    draw(root.get());
    draw(root.get());
    vq::Director* director = vq::Director::getInstance();
    director->clearSceneDirty();

    useOverlay("", root.get());
    EXPECT_EQ(vq::SpriteFrameCache::getInstance()->followFileLookup(), 0);
    EXPECT_EQ(changing->getTexture(), before);
    EXPECT_FALSE(director->isSceneDirty());
    draw(root.get());
    EXPECT_FALSE(renderer->getLastRedraw().full);
    EXPECT_TRUE(renderer->getLastRedraw().rects.empty()) << "an unchanged frame is drawn again";

    useOverlay("over/", root.get());
    EXPECT_TRUE(director->isSceneDirty());
    const vq::Image frame = draw(root.get());
    EXPECT_TRUE(vqtest::colorNear(at(frame, 10, 10), kOverlay));
    EXPECT_TRUE(vqtest::colorNear(at(frame, 50, 50), kAlone));
    const vq::RedrawPlan& plan = renderer->getLastRedraw();
    ASSERT_FALSE(plan.full);
    ASSERT_FALSE(plan.rects.empty());
    const vq::PixelRect stayed{46, 10, kSide, kSide}; // (50, 50) in pixels, y down
    for (const vq::PixelRect& rect : plan.rects) {
        EXPECT_FALSE(rect.intersects(stayed)) << "the picture that stayed is drawn again";
    }
}

} // namespace

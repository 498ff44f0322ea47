#include "RenderTestSupport.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/LogCapture.h"

#include <cmath>

using namespace vq;
using vqtest::colorNear;
using vqtest::renderFixture;

namespace {

class SpriteTest : public vqtest::OffscreenTest {
protected:
    // A plain colour sprite of w x h.
    static Sprite* box(float w, float h, const Color3B& color) {
        Sprite* sprite = Sprite::create();
        sprite->setTextureRect(Rect(0, 0, w, h));
        sprite->setColor(color);
        return sprite;
    }
};

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

} // namespace

TEST_F(SpriteTest, PlainColourSpriteSitsByItsAnchorAndPosition) {
    // A 20 x 10 box placed at (32, 32); the anchor decides which of its points lies there.
    struct Case {
        Vec2 anchor;
        Vec2 inside;  // a point well inside the box
        Vec2 outside; // a point the box would cover with a different anchor
    };
    const Case cases[] = {
        {Vec2::ANCHOR_BOTTOM_LEFT, {42, 37}, {28, 30}},
        {Vec2::ANCHOR_MIDDLE, {32, 32}, {44, 37}},
        {Vec2::ANCHOR_TOP_RIGHT, {22, 27}, {36, 34}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        Sprite* sprite = box(20, 10, Color3B::RED);
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(32, 32);
        root->addChild(sprite);
        const Image frame = draw(root);
        EXPECT_TRUE(colorNear(at(frame, c.inside.x, c.inside.y), kRed)) << "anchor " << c.anchor.x << "," << c.anchor.y;
        EXPECT_TRUE(colorNear(at(frame, c.outside.x, c.outside.y), Color4B::BLACK))
            << "anchor " << c.anchor.x << "," << c.anchor.y;
    }
}

TEST_F(SpriteTest, HigherZOrderDrawsOnTopWhateverTheOrderOfAdding) {
    for (bool redFirst : {true, false}) {
        RefPtr<Node> root = Node::create();
        Sprite* red = box(30, 30, Color3B::RED);
        Sprite* blue = box(30, 30, Color3B::BLUE);
        red->setPosition(30, 30);
        blue->setPosition(40, 40);
        if (redFirst) {
            root->addChild(red, 5);
            root->addChild(blue, 1);
        } else {
            root->addChild(blue, 1);
            root->addChild(red, 5);
        }
        const Image frame = draw(root);
        EXPECT_TRUE(colorNear(at(frame, 35, 35), kRed)) << "red added first: " << redFirst;
        EXPECT_TRUE(colorNear(at(frame, 52, 52), kBlue));
    }
}

TEST_F(SpriteTest, OpacityAndColourCascadeIntoThePixels) {
    RefPtr<Node> root = Node::create();
    Sprite* half = box(20, 64, Color3B::WHITE);
    half->setAnchorPoint(Vec2::ZERO);
    half->setOpacity(128);
    root->addChild(half);
    // A textured sprite tinted: white parts take the tint, red parts keep only the red channel.
    Sprite* tinted = Sprite::create(renderFixture("quad.png"));
    ASSERT_NE(tinted, nullptr);
    tinted->getTexture()->setAliasTexParameters();
    tinted->setAnchorPoint(Vec2::ZERO);
    tinted->setPosition(32, 0);
    tinted->setScale(8);
    tinted->setColor(Color3B(255, 128, 0));
    root->addChild(tinted);
    const Image frame = draw(root);
    EXPECT_TRUE(colorNear(at(frame, 10, 32), Color4B(128, 128, 128, 255), 3));
    EXPECT_TRUE(colorNear(at(frame, 56, 8), Color4B(255, 128, 0, 255), 3));  // white quadrant, bottom right
    EXPECT_TRUE(colorNear(at(frame, 40, 24), Color4B(255, 0, 0, 255), 3));   // red quadrant, top left
    EXPECT_TRUE(colorNear(at(frame, 56, 24), Color4B(0, 128, 0, 255), 3));   // green quadrant, top right
}

TEST_F(SpriteTest, RotationAndFlipsTurnThePicture) {
    // The quadrant picture at 8x (32 x 32) centred in the frame: red top left,
    // green top right, blue bottom left, white bottom right.
    struct Case {
        float rotation;
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft;
    };
    const Case cases[] = {
        {0, false, false, kRed, kGreen, kBlue},
        {90, false, false, kBlue, kRed, kWhite},   // a quarter turn clockwise
        {180, false, false, kWhite, kBlue, kGreen},
        {0, true, false, kGreen, kRed, kWhite},
        {0, false, true, kBlue, kWhite, kRed},
        {90, true, false, kWhite, kGreen, kBlue},
    };
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        Sprite* sprite = Sprite::create(renderFixture("quad.png"));
        ASSERT_NE(sprite, nullptr);
        sprite->getTexture()->setAliasTexParameters();
        sprite->setPosition(32, 32);
        sprite->setScale(8);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        root->addChild(sprite);
        const Image frame = draw(root);
        const std::string what = "rotation " + std::to_string(c.rotation) + " flip " + std::to_string(c.flipX) +
                                 std::to_string(c.flipY);
        EXPECT_TRUE(colorNear(at(frame, 24, 40), c.topLeft, 4)) << what;
        EXPECT_TRUE(colorNear(at(frame, 40, 40), c.topRight, 4)) << what;
        EXPECT_TRUE(colorNear(at(frame, 24, 24), c.bottomLeft, 4)) << what;
        EXPECT_TRUE(colorNear(at(frame, 10, 32), Color4B::BLACK)) << what;
    }
}

TEST_F(SpriteTest, SkewedParentDrawsThroughTriangles) {
    // A parent scaled unevenly and a child turned inside it shear the child: no longer a rectangle.
    RefPtr<Node> root = Node::create();
    Node* squash = Node::create();
    squash->setScale(2.0f, 0.5f);
    root->addChild(squash);
    Sprite* sprite = box(16, 16, Color3B::GREEN);
    sprite->setRotation(45);
    sprite->setPosition(16, 64);
    squash->addChild(sprite);
    const Image frame = draw(root);
    // A flat diamond centred at (32, 32): 22.6 points either side, 5.7 up and down.
    EXPECT_TRUE(colorNear(at(frame, 32, 32), kGreen));
    EXPECT_TRUE(colorNear(at(frame, 14, 32), kGreen));
    EXPECT_TRUE(colorNear(at(frame, 5, 32), Color4B::BLACK));
    EXPECT_TRUE(colorNear(at(frame, 32, 40), Color4B::BLACK));
    // Inside the bounding box but outside the diamond.
    EXPECT_TRUE(colorNear(at(frame, 50, 35), Color4B::BLACK));
}

TEST_F(SpriteTest, TextureRectangleShowsOnlyThatPart) {
    RefPtr<Node> root = Node::create();
    Sprite* sprite = Sprite::create(renderFixture("quad.png"), Rect(2, 2, 2, 2)); // the white quadrant
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setScale(16);
    root->addChild(sprite);
    Image frame = draw(root);
    EXPECT_TRUE(colorNear(at(frame, 16, 16), kWhite, 4));
    sprite->setTextureRect(Rect(0, 2, 2, 2)); // blue
    frame = draw(root);
    EXPECT_TRUE(colorNear(at(frame, 16, 16), kBlue, 4));
}

TEST_F(SpriteTest, MissingPicturesAndFramesAreLoggedAndNeverCrash) {
    vqtest::LogCapture logs;
    EXPECT_EQ(Sprite::create("pictures/none.png"), nullptr);
    EXPECT_TRUE(logs.contains("pictures/none.png"));

    logs.clear();
    Sprite* fromFrame = Sprite::createWithSpriteFrameName("images/parts/none.png");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getContentSize(), Size::ZERO);
    EXPECT_EQ(fromFrame->getTexture(), nullptr);
    EXPECT_EQ(logs.count("images/parts/none.png"), 1);

    Sprite* nullFrame = Sprite::createWithSpriteFrame(nullptr);
    ASSERT_NE(nullFrame, nullptr);

    // Changing an existing sprite to something missing keeps it drawable.
    Sprite* shown = box(10, 10, Color3B::RED);
    shown->setSpriteFrame("images/parts/none.png");
    EXPECT_EQ(shown->getContentSize(), Size(10, 10));
    shown->setTexture("pictures/none.png");
    EXPECT_EQ(shown->getTexture(), nullptr);

    RefPtr<Node> root = Node::create();
    root->addChild(fromFrame);
    root->addChild(nullFrame);
    root->addChild(shown);
    const Image frame = draw(root);
    EXPECT_TRUE(colorNear(at(frame, 32, 32), Color4B::BLACK));
}

TEST_F(SpriteTest, TurnedPlainBoxesAreWholeWithoutSeams) {
    // A 20 x 20 box centred between pixels, turned: every row and column through
    // it is one unbroken run of its colour, about as long as the turned square's
    // chord there (software turning may place the picture a pixel or so off).
    for (float rotation : {90.0f, 270.0f, 180.0f, 45.0f, -30.0f})
    for (float offset : {0.5f, 0.25f, 0.8f}) {
        const float centre = 31 + offset;
        RefPtr<Node> root = Node::create();
        Sprite* sprite = box(20, 20, Color3B::RED);
        sprite->setPosition(centre, centre);
        sprite->setRotation(rotation);
        root->addChild(sprite);
        const Image frame = draw(root);
        const float radians = rotation * 3.14159265f / 180;
        auto insideSquare = [&](int px, int py) {
            // Pixel centre to design points, then turned back (clockwise rotation, y up).
            const float x = static_cast<float>(px) + 0.5f - centre;
            const float y = static_cast<float>(kSize - py) - 0.5f - centre;
            const float lx = x * std::cos(radians) - y * std::sin(radians);
            const float ly = x * std::sin(radians) + y * std::cos(radians);
            return std::fabs(lx) <= 10 && std::fabs(ly) <= 10;
        };
        const bool rightAngle = std::fmod(rotation, 90.0f) == 0;
        int rowStart[2] = {-1, -1}, rowEnd[2] = {-1, -1}; // per direction: the first line's run
        for (int line = 26; line <= 37; ++line) {
            for (bool rows : {true, false}) {
                int first = -1, last = -1, count = 0, expected = 0;
                for (int i = 0; i < kSize; ++i) {
                    const int px = rows ? i : line;
                    const int py = rows ? line : i;
                    if (frame.getPixel(px, py).r > 128) {
                        first = first < 0 ? i : first;
                        last = i;
                        ++count;
                    }
                    expected += insideSquare(px, py) ? 1 : 0;
                }
                const std::string what = "rotation " + std::to_string(rotation) + " at " + std::to_string(centre) +
                                         (rows ? " row " : " column ") + std::to_string(line);
                ASSERT_GE(first, 0) << what;
                EXPECT_EQ(count, last - first + 1) << what << ": a gap in the run";
                EXPECT_NEAR(count, expected, 3) << what;
                // Turned by a right angle it is still a rectangle: every run starts and ends alike.
                if (rightAngle) {
                    int& start = rowStart[rows ? 0 : 1];
                    int& end = rowEnd[rows ? 0 : 1];
                    if (start < 0) {
                        start = first;
                        end = last;
                    }
                    EXPECT_EQ(first, start) << what;
                    EXPECT_EQ(last, end) << what;
                }
            }
        }
    }
}

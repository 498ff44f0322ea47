/*
 * Draws radial and bar gauges offscreen and compares single pixels with the colour expected there.
 * A test builds a small node tree, renders it with draw and samples the image through at, whose
 * points have y growing upwards. The samples keep away from the edges of the filled area, so
 * rounding there does not decide a result.
 */
#include "RenderTestSupport.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

using namespace vq;
using vqtest::colorNear;
using vqtest::renderFixture;

namespace {

class ProgressTimerTest : public vqtest::OffscreenTest {};

// Quadrant centres of a 40 x 40 gauge centred at (32, 32).
constexpr Vec2 kTopRight{44, 44}, kTopLeft{20, 44}, kBottomLeft{20, 20}, kBottomRight{44, 20};

} // namespace

TEST_F(ProgressTimerTest, RadialGaugeSweepsFromTwelveOClock) {
    // The flags run clockwise from twelve o'clock, so a growing percentage fills them from the
    // left and a reversed gauge fills them from the right. At 75 percent reversed, only the top
    // right quadrant is still empty.
    struct Case {
        float percent;
        bool reverse;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    const Case cases[] = {
        {0, false, false, false, false, false},   {25, false, true, false, false, false},
        {25, true, false, false, false, true},    {50, false, true, true, false, false},
        {75, true, false, true, true, true},      {100, false, true, true, true, true},
        {150, false, true, true, true, true}, // clamped to 100
    };
    const Color4B white(255, 255, 255, 255);
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        Sprite* plain = Sprite::create();
        plain->setTextureRect(Rect(0, 0, 40, 40));
        ProgressTimer* gauge = ProgressTimer::create(plain);
        ASSERT_NE(gauge, nullptr);
        gauge->setReverseDirection(c.reverse);
        gauge->setPercentage(c.percent);
        // The 40 x 40 sprite spans 12 to 52 on both axes around this point, which puts the
        // quadrant samples 12 away from the centre lines.
        gauge->setPosition(32, 32);
        root->addChild(gauge);
        const Image frame = draw(root);
        const std::string what = std::to_string(c.percent) + (c.reverse ? "% reverse" : "%");
        // What the gauge does not cover shows the black background, so black stands for an empty
        // quadrant.
        auto expect = [&](Vec2 p, bool covered, const char* where) {
            EXPECT_TRUE(colorNear(at(frame, p.x, p.y), covered ? white : Color4B::BLACK)) << what << " " << where;
        };
        expect(kTopRight, c.topRight, "top right");
        expect(kBottomRight, c.bottomRight, "bottom right");
        expect(kBottomLeft, c.bottomLeft, "bottom left");
        expect(kTopLeft, c.topLeft, "top left");
        // Just clockwise of twelve o'clock is the first thing covered.
        expect({34, 50}, (!c.reverse && c.percent > 0) || c.percent >= 100, "just right of twelve");
    }
}

TEST_F(ProgressTimerTest, RadialGaugeShowsTheSpritesPictureAndTint) {
    RefPtr<Node> root = Node::create();
    Sprite* picture = Sprite::create(renderFixture("quad.png")); // red TL, green TR, blue BL, white BR
    ASSERT_NE(picture, nullptr);
    // Without smoothing the enlarged texels keep their plain colours; at ten times the size,
    // neighbouring colours would otherwise blend into each other.
    picture->getTexture()->setAliasTexParameters();
    picture->setColor(Color3B(255, 255, 0)); // drops blue
    ProgressTimer* gauge = ProgressTimer::create(picture);
    gauge->setScale(10);
    gauge->setPosition(32, 32);
    gauge->setPercentage(50);
    root->addChild(gauge);
    const Image frame = draw(root);
    // Half a turn covers the right side only. Green passes the yellow tint unchanged and white
    // loses its blue, while the red top left has not been swept yet and stays black.
    EXPECT_TRUE(colorNear(at(frame, kTopRight.x, kTopRight.y), Color4B(0, 255, 0, 255), 4));
    EXPECT_TRUE(colorNear(at(frame, kBottomRight.x, kBottomRight.y), Color4B(255, 255, 0, 255), 4));
    EXPECT_TRUE(colorNear(at(frame, kTopLeft.x, kTopLeft.y), Color4B::BLACK));
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpoint) {
    // The midpoint is a fraction of the sprite's size with 0, 0 at the bottom left. The rate picks
    // the axis that changes: with {1, 0} the width grows and the height stays full.
    struct Case {
        Vec2 midpoint, rate;
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {{0, 0.5f}, {1, 0}, true, false, true, false},  // grows rightwards: left half
        {{1, 0.5f}, {1, 0}, false, true, false, true},  // grows leftwards: right half
        {{0.5f, 0}, {0, 1}, false, false, true, true},  // grows upwards: lower half
    };
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        Sprite* plain = Sprite::create();
        // Centred at (32, 32), a 64 x 64 sprite spans 0 to 64, so 50 percent ends at 32 and the
        // samples at 16 and 48 lie in the middle of the quarters.
        plain->setTextureRect(Rect(0, 0, 64, 64));
        plain->setColor(Color3B::RED);
        ProgressTimer* bar = ProgressTimer::create(plain);
        // The radial tests set no type, so a gauge is radial by default and a bar has to be asked
        // for.
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(50);
        bar->setPosition(32, 32);
        root->addChild(bar);
        const Image frame = draw(root);
        const Color4B red(255, 0, 0, 255);
        auto colour = [&](bool on) { return on ? red : Color4B::BLACK; };
        const std::string what = "midpoint " + std::to_string(c.midpoint.x) + "," + std::to_string(c.midpoint.y);
        EXPECT_TRUE(colorNear(at(frame, 16, 48), colour(c.topLeft))) << what;
        EXPECT_TRUE(colorNear(at(frame, 48, 48), colour(c.topRight))) << what;
        EXPECT_TRUE(colorNear(at(frame, 16, 16), colour(c.bottomLeft))) << what;
        EXPECT_TRUE(colorNear(at(frame, 48, 16), colour(c.bottomRight))) << what;
    }
}

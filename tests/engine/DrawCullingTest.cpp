// What cannot show is not drawn: off the frame, under a clip that excludes it,
// or inside a clipping parent that shows nothing. What shows in part is drawn.

#include "RenderTestSupport.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

#include <functional>

namespace {

// Counts its draws.
class CountingNode : public vq::Node {
public:
    static CountingNode* create() { return vq::initAutoreleased(new CountingNode()); }
    void draw(vq::Renderer*, const vq::AffineTransform&) override { ++draws; }
    int draws = 0;
};

struct Placement {
    const char* name;
    vq::Vec2 spritePosition; // a 16 x 16 sprite's lower-left corner, one point a pixel on a 64 x 64 frame
    vq::Rect panel;          // a clipping panel around it (empty size: none)
    bool drawn;
};
void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class DrawCullingTest : public vqtest::OffscreenTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(DrawCullingTest, OnlyWhatCanShowReachesTheFrame) {
    const Placement& p = GetParam();
    vq::Image pixels;
    pixels.initWithRawData(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            pixels.setPixel(x, y, {250, 40, 40, 255});
        }
    }
    vq::RefPtr<vq::Node> root = vq::Node::create();
    vq::Node* parent = root.get();
    if (p.panel.size.width > 0) {
        vq::ui::Layout* panel = vq::ui::Layout::create();
        panel->setContentSize(p.panel.size);
        panel->setPosition(p.panel.origin);
        panel->setClippingEnabled(true);
        root->addChild(panel);
        parent = panel;
    }
    vq::Sprite* sprite = vq::Sprite::createWithTexture(vq::Texture2D::createWithImage(pixels));
    sprite->setAnchorPoint(vq::Vec2::ZERO);
    // Placed in frame space whatever the parent.
    sprite->setPosition(p.spritePosition - (parent == root.get() ? vq::Vec2::ZERO : p.panel.origin));
    parent->addChild(sprite);
    CountingNode* child = CountingNode::create();
    sprite->addChild(child);

    draw(root.get());
    EXPECT_EQ(renderer->getDrawCallCount() > 0, p.drawn);
    // Nothing that cannot show is even uploaded.
    EXPECT_EQ(renderer->getUploadedTextureCount() > 0, p.drawn);
    if (p.panel.size.width > 0 && !p.panel.intersectsRect(vq::Rect(0, 0, kSize, kSize))) {
        EXPECT_EQ(child->draws, 0) << "a subtree inside a panel that shows nothing is not visited";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, DrawCullingTest,
    ::testing::Values(Placement{"inside", {10, 10}, {}, true},
                      Placement{"partly_off_the_frame", {56, -8}, {}, true},
                      Placement{"left_of_the_frame", {-40, 10}, {}, false},
                      Placement{"above_the_frame", {10, 70}, {}, false},
                      Placement{"outside_its_panel", {40, 40}, {{0, 0}, {30, 30}}, false},
                      Placement{"partly_in_its_panel", {20, 20}, {{0, 0}, {30, 30}}, true},
                      Placement{"in_a_panel_off_the_frame", {100, 100}, {{90, 90}, {30, 30}}, false}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace

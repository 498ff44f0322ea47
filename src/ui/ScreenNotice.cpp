/*
 * Turns a text into a panel that fades in and out above the running scene, one at a time. A text
 * is translated and handed to a queue node, which is created on first use under the director's
 * notification node and found again there by its name, so no pointer to it is kept here. The queue
 * shows the text at once when idle; otherwise it waits until the current panel's action sequence
 * calls back for the next one. An empty _showing is the mark of an idle queue, so empty texts are
 * turned away before they get that far.
 */
#include "ui/ScreenNotice.h"

#include "engine/text/Translation.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "persistence/SaveManager.h"
#include "services/desktop/DesktopNotice.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <new>
#include <vector>

namespace {

constexpr const char* kFont = "fonts/GenJyuuGothic-Regular.ttf";
constexpr float kFontSize = 24.0f;
constexpr float kSideMargin = 24.0f;
constexpr float kMaxPanelWidth = 600.0f;
constexpr float kPaddingX = 22.0f;
constexpr float kPaddingY = 16.0f;
constexpr float kCornerRadius = 18.0f;
// Eight steps give nine points per quarter circle, so an outline has 4 * 9 = 36 points.
constexpr int kCornerSegments = 8;
const vq::Color4B kPanelColor{24, 26, 34, 225};
const vq::Color4B kTextColor{255, 255, 255, 255};
const vq::Color4B kRimColor{255, 255, 255, 70};
constexpr float kRimWidth = 1.5f;
constexpr int kNotificationZ = 1000;

// The outline of a rounded rectangle (0, 0, size) grown by `grow` on every
// side: four quarter circles joined by straight edges, counter-clockwise.
std::vector<vq::Vec2> roundedOutline(const vq::Size& size, float radius, float grow) {
    // Growing changes the arc radius but not the centres. Outlines with different `grow` therefore
    // have the same number of points in the same order, which the rim in draw needs to pair them
    // by index.
    const float r = radius + grow;
    const vq::Vec2 centres[4] = {{size.width - radius, size.height - radius},
                                 {radius, size.height - radius},
                                 {radius, radius},
                                 {size.width - radius, radius}};
    std::vector<vq::Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of the quarter are included, so the straight edges come from joining one
        // corner's last point to the next corner's first.
        for (int step = 0; step <= kCornerSegments; ++step) {
            // For corner 1, step 4 this is (1 + 0.5) * 90 = 135 degrees, the middle of the upper
            // left corner.
            const float angle = (static_cast<float>(corner) + static_cast<float>(step) / kCornerSegments) *
                                static_cast<float>(M_PI) / 2;
            points.push_back({centres[corner].x + r * std::cos(angle), centres[corner].y + r * std::sin(angle)});
        }
    }
    return points;
}

// The rounded panel behind the text, with a faint light rim so that it
// stands out on a dark scene too; drawn in the node's opacity.
class NoticePanel : public vq::Node {
public:
    static NoticePanel* create() { return vq::initAutoreleased(new (std::nothrow) NoticePanel()); }

    void draw(vq::Renderer* renderer, const vq::AffineTransform& nodeToWorld) override {
        const uint8_t opacity = getDisplayedOpacity();
        if (!renderer || opacity == 0) {
            return;
        }
        const vq::Size size = getContentSize();
        // Capped at half the shorter side so that the corner centres cannot cross: a panel 30 high
        // gets a radius of 15, not 18.
        const float radius = std::min(kCornerRadius, std::min(size.width, size.height) / 2);
        // The product is computed as int, so it does not overflow a byte: alpha 225 at opacity 128
        // gives 28800 / 255 = 112.
        const auto faded = [opacity](const vq::Color4B& c) {
            return vq::Color4B(c.r, c.g, c.b, static_cast<uint8_t>(c.a * opacity / 255));
        };
        const std::vector<vq::Vec2> inner = roundedOutline(size, radius, 0);
        const std::vector<vq::Vec2> outer = roundedOutline(size, radius, kRimWidth);
        const int n = static_cast<int>(inner.size());
        std::vector<vq::Vertex2D> vertices;
        std::vector<int> indices;
        // The body: a fan from the centre.
        vertices.push_back({nodeToWorld.apply({size.width / 2, size.height / 2}), {}, faded(kPanelColor)});
        for (const vq::Vec2& p : inner) {
            vertices.push_back({nodeToWorld.apply(p), {}, faded(kPanelColor)});
        }
        for (int i = 0; i < n; ++i) {
            // Vertex 0 is the centre, so outline point i is vertex 1 + i. The modulo closes the
            // fan: with 36 points the last triangle is 0, 36, 1.
            indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
        }
        // The rim: a strip between the outline and the same outline grown.
        const int rim = static_cast<int>(vertices.size());
        // Inner points are added a second time because a vertex carries one colour. Each pair puts
        // the inner point at an even offset from `rim` and the outer one at the odd offset after
        // it.
        for (int i = 0; i < n; ++i) {
            vertices.push_back({nodeToWorld.apply(inner[static_cast<size_t>(i)]), {}, faded(kRimColor)});
            vertices.push_back({nodeToWorld.apply(outer[static_cast<size_t>(i)]), {}, faded(kRimColor)});
        }
        for (int i = 0; i < n; ++i) {
            // With 36 points `rim` is 37; the last quad has a = 107 and b = 37, which joins the
            // strip to its start.
            const int a = rim + 2 * i;
            const int b = rim + 2 * ((i + 1) % n);
            indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
        renderer->drawTriangles(nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                static_cast<int>(indices.size()));
    }
};

// Shows the waiting notices one after the other.
class NoticeQueue : public vq::Node {
public:
    static NoticeQueue* create() { return vq::initAutoreleased(new (std::nothrow) NoticeQueue()); }

    void add(const std::string& text) {
        if (text == _showing || std::find(_waiting.begin(), _waiting.end(), text) != _waiting.end()) {
            return;
        }
        // The text on screen is not counted, so the queue holds up to nine texts in all.
        if (static_cast<int>(_waiting.size()) >= ScreenNotice::MAX_WAITING) {
            vq::log("ScreenNotice: too many notices wait; dropped: %s", text.c_str());
            return;
        }
        _waiting.push_back(text);
        // While a panel is up, its closing callback will fetch this text; starting here as well
        // would put two panels on top of each other.
        if (_showing.empty()) {
            showNext();
        }
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        if (!_showing.empty()) {
            all.push_back(_showing);
        }
        all.insert(all.end(), _waiting.begin(), _waiting.end());
        return all;
    }

private:
    void showNext() {
        // Cleared first, so that running out of texts leaves the queue idle and the same text can
        // be shown again later.
        _showing.clear();
        if (_waiting.empty()) {
            return;
        }
        _showing = _waiting.front();
        _waiting.pop_front();

        vq::Director* director = vq::Director::getInstance();
        const vq::Size visible = director->getVisibleSize();
        const vq::Vec2 origin = director->getVisibleOrigin();
        // A visible width of 640 gives a panel of 592; from 648 upwards it stays at 600.
        const float width = std::min(kMaxPanelWidth, visible.width - 2 * kSideMargin);

        // The width wraps the text and the height of 0 leaves it open; the label's resulting
        // height then sets the panel's.
        vq::Label* label = vq::Label::createWithTTF(_showing, kFont, kFontSize, vq::Size(width - 2 * kPaddingX, 0),
                                                    vq::TextHAlignment::CENTER);
        NoticePanel* panel = NoticePanel::create();
        if (!label || !panel) {
            vq::logWarning("ScreenNotice: cannot build the notice: %s", _showing.c_str());
            // The failed text is given up and the next one tried. Each call takes one text off, so
            // the recursion ends at an empty queue.
            showNext();
            return;
        }
        label->setTextColor(kTextColor);
        const float height = label->getContentSize().height + 2 * kPaddingY;
        panel->setContentSize(vq::Size(width, height));
        // Anchored at the top centre, so a notice of several lines grows downwards and keeps its
        // top margin.
        panel->setAnchorPoint(vq::Vec2(0.5f, 1.0f));
        panel->setPosition(origin.x + visible.width / 2, origin.y + visible.height - ScreenNotice::TOP_MARGIN);
        // The actions fade the panel alone; this passes its opacity on to the label.
        panel->setCascadeOpacityEnabled(true);
        label->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
        label->setPosition(width / 2, height / 2);
        panel->addChild(label);
        panel->setOpacity(0);
        addChild(panel);
        // One notice takes 0.25 + 3 + 0.4 = 3.65 s. The callback adds the next panel while this
        // one, already faded out, is still a child; RemoveSelf then takes this one away.
        panel->runAction(vq::Sequence::create(vq::FadeIn::create(ScreenNotice::FADE_IN_TIME),
                                              vq::DelayTime::create(ScreenNotice::SHOW_TIME),
                                              vq::FadeOut::create(ScreenNotice::FADE_OUT_TIME),
                                              vq::CallFunc::create([this] { showNext(); }), vq::RemoveSelf::create()));
    }

    std::string _showing;
    std::deque<std::string> _waiting;
};

} // namespace

namespace {

// Gives null for a missing overlay, a missing child or a child of another type.
NoticeQueue* queueOf(vq::Node* overlay) {
    return overlay ? dynamic_cast<NoticeQueue*>(overlay->getChildByName(ScreenNotice::NODE_NAME)) : nullptr;
}

} // namespace

std::vector<std::string> ScreenNotice::getTexts() {
    const NoticeQueue* queue = queueOf(vq::Director::getInstance()->getNotificationNode());
    return queue ? queue->texts() : std::vector<std::string>{};
}

void ScreenNotice::show(const std::string& text) {
    if (text.empty()) {
        return;
    }
    vq::Director* director = vq::Director::getInstance();
    vq::Node* overlay = director->getNotificationNode();
    if (!overlay) {
        overlay = vq::Node::create();
        director->setNotificationNode(overlay);
    }
    NoticeQueue* queue = queueOf(overlay);
    if (!queue) {
        queue = NoticeQueue::create();
        overlay->addChild(queue, kNotificationZ, NODE_NAME);
    }
    // Translated before queueing, so duplicates are compared, and getTexts answers, in the
    // translated wording.
    queue->add(vq::tr(text));
}

void ScreenNotice::listen() {
    SaveManager::setNoticeListener(&ScreenNotice::show);
    PlatformEx::setDesktopNoticeListener(&ScreenNotice::show);
}

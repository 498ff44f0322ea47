/*
 * Sends touches at known points to buttons, a slider, a check box and a menu item in a live scene,
 * and checks which events and state changes come back. Each test places its widgets by hand, so
 * the coordinates in the touches only make sense against the sizes and positions set just above
 * them. Touch phases are recorded as plain integers, which lets a whole sequence be compared with
 * one expected vector.
 */
#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Slider.h"

using namespace vq;
using namespace vq::ui;

namespace {

// These must match the integer values of TouchEventType, since record() stores the enum cast to
// int.
constexpr int kBegan = 0, kMoved = 1, kEnded = 2, kCanceled = 3;

// A 100 x 50 button whose lower-left corner is at (100, 100).
Button* makeButton(Node* parent, const std::string& name = "Button") {
    Button* button = Button::create();
    button->setName(name);
    button->setContentSize(Size(100, 50));
    // With a zero anchor the position is the lower-left corner, so the button covers 100..200 x
    // 100..150.
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(Vec2(100, 100));
    parent->addChild(button);
    return button;
}

} // namespace

using WidgetTouchTest = vqtest::UiTest;

// The cases share one button rectangle, 100..200 x 100..150. Leaving it before the release gives
// canceled and no click, moving inside it still clicks, and a touch that begins at (50, 50) stays
// unreported even when it later enters the button.
TEST_F(WidgetTouchTest, ButtonReportsTheTouchPhases) {
    struct Case {
        const char* what;
        Vec2 from, to;
        bool enabled, parentVisible, parentEnabled;
        std::vector<int> expected;
        int clicks;
    } cases[] = {
        {"tap inside", {150, 120}, {150, 120}, true, true, true, {kBegan, kEnded}, 1},
        {"slide out", {150, 120}, {300, 120}, true, true, true, {kBegan, kMoved, kCanceled}, 0},
        {"slide within", {110, 110}, {190, 140}, true, true, true, {kBegan, kMoved, kEnded}, 1},
        {"begin outside", {50, 50}, {150, 120}, true, true, true, {}, 0},
        {"disabled", {150, 120}, {150, 120}, false, true, true, {}, 0},
        {"hidden parent", {150, 120}, {150, 120}, true, false, true, {}, 0},
        {"disabled parent", {150, 120}, {150, 120}, true, true, false, {}, 0},
    };
    for (const auto& c : cases) {
        Layout* parent = Layout::create();
        parent->setContentSize(Size(640, 1136));
        scene->addChild(parent);
        Button* button = makeButton(parent);
        std::vector<int> events;
        int clicks = 0;
        record(button, events);
        button->addClickEventListener([&clicks](Ref*) { ++clicks; });
        button->setEnabled(c.enabled);
        parent->setVisible(c.parentVisible);
        parent->setEnabled(c.parentEnabled);
        touch(TouchPhase::BEGAN, c.from);
        // A move is sent only when the points differ, which is why the plain tap expects no
        // kMoved.
        if (!(c.from == c.to)) touch(TouchPhase::MOVED, c.to);
        touch(TouchPhase::ENDED, c.to);
        EXPECT_EQ(events, c.expected) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // Checked in every case, so neither a canceled touch nor a refused one may leave the
        // button lit.
        EXPECT_FALSE(button->isHighlighted()) << c.what;
        // The parent goes before the next case adds its own button on the same spot. It also takes
        // the listeners away while the locals they refer to still exist.
        parent->removeFromParent();
        frame();
    }
}

// "Above" covers 150..250 x 120..170, so the overlap is 150..200 x 120..150 and (170, 130) lies in
// both. At equal z-order the button added later gets the touch. No frame runs between the z-order
// change and the next tap, so the new order has to count at once.
TEST_F(WidgetTouchTest, TheTopMostOfTwoOverlappingButtonsWins) {
    Button* below = makeButton(scene, "Below");
    Button* above = makeButton(scene, "Above");
    above->setPosition(Vec2(150, 120)); // overlaps the right half of "Below"
    std::vector<int> belowEvents, aboveEvents;
    record(below, belowEvents);
    record(above, aboveEvents);
    tap(Vec2(170, 130));
    EXPECT_TRUE(belowEvents.empty());
    EXPECT_EQ(aboveEvents, (std::vector<int>{kBegan, kEnded}));
    // Raising the lower one by z-order makes it the top-most.
    below->setLocalZOrder(5);
    aboveEvents.clear();
    tap(Vec2(170, 130));
    EXPECT_EQ(belowEvents, (std::vector<int>{kBegan, kEnded}));
    EXPECT_TRUE(aboveEvents.empty());
    // Outside the overlap the lower one gets it.
    belowEvents.clear();
    // (110, 110) is left of x 150 and below y 120, so only "Below" covers it.
    tap(Vec2(110, 110));
    EXPECT_EQ(belowEvents, (std::vector<int>{kBegan, kEnded}));
}

// The button is removed from inside its own callback, while the release is still being dispatched.
// The dispatch must cope with that, and the second tap on the same spot must find nothing.
TEST_F(WidgetTouchTest, AHandlerMayRemoveItsOwnButton) {
    Button* button = makeButton(scene);
    int ended = 0;
    button->addTouchEventListener([&ended](Ref* sender, TouchEventType type) {
        // The listener also hears the begin, so without this check the button would be gone before
        // the release.
        if (type == TouchEventType::ENDED) {
            ++ended;
            static_cast<Node*>(sender)->removeFromParent();
        }
    });
    tap(Vec2(150, 120));
    frame();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap(Vec2(150, 120));
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetTouchTest, APartOfAnItemClippedByItsPanelTakesNoTouch) {
    Layout* panel = Layout::create();
    panel->setClippingEnabled(true);
    panel->setContentSize(Size(200, 100));
    panel->setPosition(Vec2(0, 0));
    scene->addChild(panel);
    Button* button = makeButton(panel); // 100..200 x 100..150: the panel ends at y 100
    button->setPosition(Vec2(50, 70));  // now 50..150 x 70..120: its top 20 points stick out
    std::vector<int> events;
    record(button, events);
    // (100, 110) is inside the button, 70..120 in y, but above the panel's edge at 100. The second
    // tap at (100, 80) is inside both.
    tap(Vec2(100, 110));
    EXPECT_TRUE(events.empty());
    tap(Vec2(100, 80));
    EXPECT_EQ(events, (std::vector<int>{kBegan, kEnded}));
}

// The slider spans x 100..300, so x 250 is (250 - 100) / 200 = 75 percent. The change listener is
// added after setPercent(10), so that call is not part of the count.
TEST_F(WidgetTouchTest, SliderFollowsTheDragAndReportsTheRelease) {
    Slider* slider = Slider::create();
    slider->setContentSize(Size(200, 20));
    slider->setAnchorPoint(Vec2::ZERO);
    slider->setPosition(Vec2(100, 300));
    scene->addChild(slider);
    slider->setPercent(10);
    std::vector<int> events;
    record(slider, events);
    int changes = 0;
    slider->addEventListener([&changes](Ref*, Slider::EventType type) {
        if (type == Slider::EventType::ON_PERCENTAGE_CHANGED) ++changes;
    });
    drag(Vec2(150, 310), Vec2(250, 310));
    EXPECT_EQ(slider->getPercent(), 75);
    // The 100 point drag arrives as ten moves, so more than one change shows that the value
    // follows the finger and does not just jump on release.
    EXPECT_GT(changes, 1);
    EXPECT_EQ(events.back(), kEnded);
    // Past the end: clamped, and the release still counts.
    events.clear();
    drag(Vec2(250, 310), Vec2(400, 360));
    // x 400 would be 150 percent. The point (400, 360) is also off the slider, yet the touch ends
    // with kEnded, where a button would report kCanceled.
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(events.back(), kEnded);
    slider->setPercent(-5);
    EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(WidgetTouchTest, CheckBoxTogglesOnATapInside) {
    CheckBox* box = CheckBox::create();
    box->setContentSize(Size(40, 40));
    box->setPosition(Vec2(200, 200));
    scene->addChild(box);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&events](Ref*, CheckBox::EventType type) { events.push_back(type); });
    tap(Vec2(200, 200));
    EXPECT_TRUE(box->isSelected());
    // (205, 195) lies below the box's position, so this tap counts on the box being centred on
    // (200, 200) and covering 180..220 both ways.
    tap(Vec2(205, 195));
    EXPECT_FALSE(box->isSelected());
    touch(TouchPhase::BEGAN, Vec2(200, 200));
    // Dragging off the box before the release must neither toggle it nor report an event, so the
    // list below holds just the two taps.
    touch(TouchPhase::MOVED, Vec2(400, 400));
    touch(TouchPhase::ENDED, Vec2(400, 400));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                         CheckBox::EventType::UNSELECTED}));
}

TEST_F(WidgetTouchTest, MenuItemsActivateWhenATapEndsOnThem) {
    // Two plain 100 x 40 plates, the way choices are built.
    auto plate = [] {
        Node* node = Node::create();
        node->setContentSize(Size(100, 40));
        return node;
    };
    int picked = 0;
    Node* normal = plate();
    Node* pressed = plate();
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, [&picked](Ref*) { ++picked; });
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(Vec2(320, 500)); // the item is centred there: 270..370 x 480..520
    scene->addChild(menu);

    touch(TouchPhase::BEGAN, Vec2(300, 500));
    // The pressed plate replaces the normal one as soon as the touch begins; the callback waits
    // for the release.
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    touch(TouchPhase::ENDED, Vec2(300, 500));
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(normal->isVisible());

    // The drag ends at y 700, well past the item's top edge at 520, so the count stays at 1.
    drag(Vec2(300, 500), Vec2(300, 700)); // lifted off the item
    EXPECT_EQ(picked, 1);

    item->setEnabled(false); // a locked choice
    tap(Vec2(300, 500));
    EXPECT_EQ(picked, 1);
}

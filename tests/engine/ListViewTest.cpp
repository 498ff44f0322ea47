#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"

using namespace vq;
using namespace vq::ui;

namespace {

// A 300 x 400 list at (100, 100) holding `count` rows of 300 x 100 made from
// the list-item layout, each wrapped in a plain widget the way scenes do it.
ListView* makeList(Node* parent, int count) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 400));
    list->setPosition(Vec2(100, 100));
    parent->addChild(list);
    for (int i = 0; i < count; ++i) {
        Node* item = LayoutLoader::createNode("layers/ListItem.csb");
        Widget* row = Widget::create();
        row->setContentSize(item->getContentSize());
        // A plain node in between, as a nested layout's root would be.
        Node* holder = Node::create();
        holder->addChild(item);
        row->addChild(holder);
        row->setName("Row" + std::to_string(i));
        list->pushBackCustomItem(row);
    }
    list->doLayout();
    return list;
}

Rect worldBox(Node* node) {
    const Size& s = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

} // namespace

using ListViewTest = vqtest::UiTest;

TEST_F(ListViewTest, LaysItemsOutFromTheTopWithTheMargin) {
    ListView* list = makeList(scene, 3);
    list->setItemsMargin(10);
    list->doLayout();
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 400)); // 320 of rows, never smaller than the view
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_FLOAT_EQ(worldBox(list->getItem(0)).getMaxY(), 500);
    EXPECT_FLOAT_EQ(worldBox(list->getItem(1)).getMaxY(), 390);
    EXPECT_FLOAT_EQ(worldBox(list->getItem(2)).getMaxY(), 280);
    list->insertCustomItem(Widget::create(), 0);
    list->removeItem(3);
    list->removeItem(99);
    EXPECT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getIndex(seekByName<Widget>(list, "Row0")), 1u);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
}

TEST_F(ListViewTest, JumpToItemBringsItIntoView) {
    ListView* list = makeList(scene, 10);
    const Rect view = worldBox(list);
    struct Case {
        size_t index;
        Vec2 ratio, anchor;
    } cases[] = {
        {7, {0, 0}, {0.5f, 0}},      // its bottom on the view's bottom
        {5, {0, 0.1f}, {0.5f, 0}},   // a little above the bottom
        {9, {0, 1}, {0.5f, 1}},      // asks for more than the list can scroll: clamped
        {0, {0, 0}, {0.5f, 0}},      // the first row cannot go lower than the top
    };
    for (const auto& c : cases) {
        list->jumpToItem(c.index, c.ratio, c.anchor);
        const Rect item = worldBox(list->getItem(c.index));
        EXPECT_GE(item.getMinY(), view.getMinY() - 0.01f) << c.index;
        EXPECT_LE(item.getMaxY(), view.getMaxY() + 0.01f) << c.index;
    }
    list->jumpToItem(5, Vec2(0, 0.1f), Vec2(0.5f, 0));
    EXPECT_NEAR(worldBox(list->getItem(5)).getMinY(), view.getMinY() + 40, 0.01f);
    list->jumpToBottom();
    EXPECT_NEAR(worldBox(list->getItem(9)).getMinY(), view.getMinY(), 0.01f);
    list->jumpToTop();
    EXPECT_NEAR(worldBox(list->getItem(0)).getMaxY(), view.getMaxY(), 0.01f);
}

TEST_F(ListViewTest, ItemButtonsTakeTapsButADragScrollsInstead) {
    ListView* list = makeList(scene, 10);
    auto* button = seekByName<Button>(list->getItem(1), "ButtonItem");
    ASSERT_NE(button, nullptr);
    std::vector<int> events;
    record(button, events);
    const Vec2 onButton = worldBox(button).origin + Vec2(140, 40);
    tap(onButton);
    EXPECT_EQ(events, (std::vector<int>{0, 2}));

    events.clear();
    const float before = list->getInnerContainerPosition().y;
    drag(onButton, onButton + Vec2(0, 120));
    EXPECT_EQ(events.front(), 0);
    EXPECT_EQ(events.back(), 3); // cancelled: the drag was a scroll, not a tap
    EXPECT_GT(list->getInnerContainerPosition().y, before + 100);

    // An item that lets the touch through as well scrolls the list only once per move.
    button->setSwallowTouches(false);
    list->setBounceEnabled(false);
    list->jumpToTop();
    const float top = list->getInnerContainerPosition().y;
    const Vec2 start = worldBox(button).origin + Vec2(140, 40);
    drag(start, start + Vec2(0, 100));
    EXPECT_NEAR(list->getInnerContainerPosition().y, top + 100 - ScrollView::kDragThreshold, 10.5f);
    EXPECT_LT(list->getInnerContainerPosition().y, top + 101);

    // A row scrolled out of the view takes no touch where it is hidden.
    list->jumpToTop();
    auto* last = seekByName<Button>(list->getItem(9), "ButtonItem");
    std::vector<int> hidden;
    record(last, hidden);
    tap(worldBox(last).origin + Vec2(140, 40));
    EXPECT_TRUE(hidden.empty());
}

TEST_F(ListViewTest, ScrollingGlidesAndSpringsBack) {
    ListView* list = makeList(scene, 10);
    list->jumpToTop();
    list->scrollToBottom(0.5f, true);
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_NEAR(list->getInnerContainerPosition().y, 0, 0.01f);
    // Dragged past the end, the content comes back to it.
    drag(Vec2(250, 300), Vec2(250, 400));
    EXPECT_GT(list->getInnerContainerPosition().y, 0);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR(list->getInnerContainerPosition().y, 0, 0.01f);
    // The scroll bar sits at the bottom of its track.
    list->setScrollBarEnabled(true);
    list->setScrollBarAutoHideEnabled(false);
    list->setScrollBarPositionFromCornerForVertical(Vec2(10, 10));
    list->setScrollBarWidth(8);
    const Rect bar = list->getVerticalScrollBarRect();
    EXPECT_FLOAT_EQ(bar.origin.y, 10);
    EXPECT_FLOAT_EQ(bar.origin.x, 300 - 10 - 8);
    EXPECT_NEAR(bar.size.height, 380 * 400 / 1000.0f, 0.01f);
}

TEST_F(ListViewTest, AFastFlickRunsOnAfterTheRelease) {
    ListView* list = makeList(scene, 30);
    list->jumpToTop();
    touch(TouchPhase::BEGAN, Vec2(250, 200));
    for (int i = 1; i <= 5; ++i) {
        frame();
        touch(TouchPhase::MOVED, Vec2(250, 200 + 20.0f * i)); // 1200 points per second
    }
    touch(TouchPhase::ENDED, Vec2(250, 300));
    const float released = list->getInnerContainerPosition().y;
    for (int i = 0; i < 30; ++i) frame();
    const float later = list->getInnerContainerPosition().y;
    EXPECT_GT(later, released + 50);
    for (int i = 0; i < 300; ++i) frame();
    const float settled = list->getInnerContainerPosition().y;
    frame();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, settled); // it comes to rest
    // Without inertia it stops where the finger let go.
    list->setInertiaScrollEnabled(false);
    list->jumpToTop();
    drag(Vec2(250, 200), Vec2(250, 300));
    const float stopped = list->getInnerContainerPosition().y;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, stopped);
}

TEST_F(ListViewTest, PageViewTurnsPagesWithASwipe) {
    PageView* pages = PageView::create();
    pages->setContentSize(Size(300, 200));
    pages->setPosition(Vec2(100, 100));
    scene->addChild(pages);
    for (int i = 0; i < 3; ++i) pages->addPage(Layout::create());
    int turns = 0;
    pages->addEventListener([&turns](Ref*, PageView::EventType) { ++turns; });
    frame();
    EXPECT_EQ(pages->getCurrentPageIndex(), 0u);
    drag(Vec2(350, 200), Vec2(150, 200));
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
    EXPECT_NEAR(pages->getInnerContainerPosition().x, -300, 0.01f);
    EXPECT_EQ(turns, 1);
    // A slow short nudge settles back on the same page.
    touch(TouchPhase::BEGAN, Vec2(250, 200));
    for (int x = 248; x >= 220; x -= 2) {
        frame();
        touch(TouchPhase::MOVED, Vec2(static_cast<float>(x), 200));
    }
    touch(TouchPhase::ENDED, Vec2(220, 200));
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
    EXPECT_NEAR(pages->getInnerContainerPosition().x, -300, 0.01f);
    pages->setCurrentPageIndex(7);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2u);
}

#pragma once

#include "engine/ui/Layout.h"

#include <deque>

namespace vq::ui {

// A clipping view onto a larger inner container that the player drags.
// Children added to the scroll view go into the inner container. A drag
// that starts on a widget inside (an item's button) scrolls once it has
// moved a few points, and that widget then hears CANCELED instead of ENDED.
// Releasing a fast drag lets the content run on and slow down (inertia);
// content dragged past an end springs back when bounce is on.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using ScrollCallback = std::function<void(Ref* sender, EventType type)>;

    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    Layout* getInnerContainer() const { return _inner.get(); }
    // Never smaller than the view itself.
    virtual void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // The inner container's lower-left corner in the view's space; (0, 0)
    // shows its bottom-left part, (0, view height − inner height) its top.
    virtual void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 is the top (or left), 100 the bottom (or right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Glide there over `seconds` (0: at once); attenuated slows down at the end.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    // Stops gliding and inertia.
    void stopAutoScroll();
    bool isAutoScrolling() const { return _autoScrolling; }
    bool isScrolling() const { return _dragging; }

    void setBounceEnabled(bool enabled) { _bounce = enabled; }
    bool isBounceEnabled() const { return _bounce; }
    void setInertiaScrollEnabled(bool enabled) { _inertia = enabled; }
    bool isInertiaScrollEnabled() const { return _inertia; }

    // The scroll bar: a thin bar along the right edge (vertical) or the bottom
    // edge (horizontal) whose length and place show what part is in view.
    void setScrollBarEnabled(bool enabled) { _scrollBar = enabled; }
    bool isScrollBarEnabled() const { return _scrollBar; }
    void setScrollBarAutoHideEnabled(bool enabled) { _scrollBarAutoHide = enabled; }
    bool isScrollBarAutoHideEnabled() const { return _scrollBarAutoHide; }
    void setScrollBarWidth(float width) { _scrollBarWidth = width; }
    float getScrollBarWidth() const { return _scrollBarWidth; }
    // From the bottom-right corner for the vertical bar (x from the right
    // edge, y from the bottom) and for the horizontal one (x from the left,
    // y from the bottom).
    void setScrollBarPositionFromCorner(const Vec2& offset);
    void setScrollBarPositionFromCornerForVertical(const Vec2& offset) { _barOffsetVertical = offset; }
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& offset) { _barOffsetHorizontal = offset; }
    Vec2 getScrollBarPositionFromCornerForVertical() const { return _barOffsetVertical; }
    Vec2 getScrollBarPositionFromCornerForHorizontal() const { return _barOffsetHorizontal; }
    void setScrollBarColor(const Color3B& color) { _barColor = color; }
    const Color3B& getScrollBarColor() const { return _barColor; }
    void setScrollBarOpacity(uint8_t opacity) { _barOpacity = opacity; }
    uint8_t getScrollBarOpacity() const { return _barOpacity; }
    // Where the vertical bar is drawn, in view space (empty when it is not shown); for tests.
    Rect getVerticalScrollBarRect() const;

    void addEventListener(ScrollCallback callback) { _scrollCallback = std::move(callback); }

    // Children go into the inner container.
    // (Look children up through getInnerContainer() or seekNodeByName.)
    void insertChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setContentSize(const Size& size) override;
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    // A drag shorter than this (points) is still a tap.
    static constexpr float kDragThreshold = 8;

protected:
    ScrollView() = default;

    // The lowest and highest inner positions allowed.
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clampPosition(const Vec2& position) const;
    void moveInner(const Vec2& delta, bool fromDrag);
    void startAutoScroll(const Vec2& target, float seconds, bool attenuated);
    void handlePress(Touch* touch);
    void handleMove(Touch* touch, Widget* sender);
    void handleRelease();
    void sendScrollEvent(EventType type);
    void reportEdges(const Vec2& before);
    // Subclasses lay out items before scrolling reads the inner size.
    virtual void doLayoutIfNeeded() {}
    // Called when a release ends a drag; page views snap here.
    virtual void onDragReleased(const Vec2& velocity);

    RefPtr<Layout> _inner;
    Direction _direction = Direction::VERTICAL;
    bool _bounce = true;
    bool _inertia = true;
    bool _scrollBar = true;
    bool _scrollBarAutoHide = true;
    float _scrollBarWidth = 4;
    Vec2 _barOffsetVertical{6, 6};
    Vec2 _barOffsetHorizontal{6, 6};
    Color3B _barColor{52, 65, 87};
    uint8_t _barOpacity = 100;
    float _barVisibleTime = 0;

    // Touch state.
    const Touch* _pressTouch = nullptr;
    Vec2 _lastMove;
    bool _hasLastMove = false;
    bool _dragging = false;
    struct Sample {
        Vec2 delta;
        double time;
    };
    std::deque<Sample> _samples;
    double _clock = 0;

    // Gliding (scrollTo / bounce back / page snap) and inertia.
    bool _autoScrolling = false;
    Vec2 _autoStart, _autoTarget;
    float _autoDuration = 0, _autoElapsed = 0;
    bool _autoAttenuated = true;
    Vec2 _velocity;
    bool _coasting = false;

    ScrollCallback _scrollCallback;
};

} // namespace vq::ui

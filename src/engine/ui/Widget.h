#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <functional>

namespace vq {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace vq

namespace vq::ui {

// The touch phases a widget reports to its listener; the numbers are fixed
// because game code compares them with plain ints.
enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };

// The base of every interface element: a node that can take touches.
//
// A touch-enabled widget has a one-by-one touch listener bound to it, so the
// widget drawn on top gets the touch first. A touch begins on a widget only
// when the widget and every ancestor are visible, the widget and every
// ancestor widget are enabled, the point lies inside the widget's rectangle
// and inside every clipping ancestor. The listener then hears BEGAN, MOVED
// while the finger moves, and ENDED when it lifts inside the widget or
// CANCELED when it lifts outside (or a scroll view took the drag over).
class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    // Called after ENDED (a tap that ended inside).
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    virtual void setTouchEnabled(bool enabled);
    virtual bool isTouchEnabled() const { return _touchEnabled; }
    // A disabled widget (or one under a disabled widget) takes no touch.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }
    // Bright is the normal look; not bright is the dimmed (disabled) look.
    virtual void setBright(bool bright);
    virtual bool isBright() const { return _bright; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return _highlighted; }
    // Swallowing (the default) keeps a claimed touch from the nodes below.
    virtual void setSwallowTouches(bool swallow);
    virtual bool isSwallowTouches() const { return _swallowTouches; }
    // Whether touches are shown to an enclosing scroll view, so that a drag
    // that starts on an item scrolls the list (default true).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    // Whether a world point lies inside the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether a world point lies inside every clipping ancestor.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // Visible itself and all ancestors; enabled itself and all ancestor widgets.
    bool isVisibleInHierarchy() const;
    bool isEnabledInHierarchy() const;

    // Content size that follows the widget's picture or text (true for most
    // widgets until a size is set).
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;
    // The size the picture or text would give.
    virtual Size getVirtualRendererSize() const { return getContentSize(); }

    Vec2 getTouchBeganPosition() const { return _touchBeganPosition; }
    Vec2 getTouchMovePosition() const { return _touchMovePosition; }
    Vec2 getTouchEndPosition() const { return _touchEndPosition; }

    // The nearest widget among the ancestors, or nullptr.
    Widget* getWidgetParent() const;

    // Used by scroll views: a drag beyond the threshold takes the touch from
    // the widget; its release is then reported as CANCELED.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void cancelPendingTouch();

    // Scroll views report their own scrolling so that widgets inside don't
    // take a drag as a tap; true for clipping panels.
    virtual bool isClippingEnabled() const { return false; }

    // Touch entry points, also usable by tests and by scripted input.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    Widget();
    // Hooks for subclasses; the base sends the events.
    virtual void onPressStateChanged() {}
    virtual void onEnabledChanged() {}
    virtual void onSizeChanged() {}
    // Sends to the listener, keeping this widget alive through the call.
    void sendTouchEvent(TouchEventType type);
    void sendClick();
    bool isCurrentTouch(const Touch* touch) const { return _currentTouch == touch; }

    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;
    bool _touchEnabled = false;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _ignoreSize = true;
    bool _touchCancelledByParent = false;
    const Touch* _currentTouch = nullptr;
};

} // namespace vq::ui

/*
 * Turns raw touches into press states, touch events and clicks, and settles whether a widget's
 * size is set from outside or follows its content. onTouchBegan() accepts a touch and keeps it in
 * _currentTouch until it ends or is cancelled. While propagation is on, the parent widget hears
 * each stage before this widget's own callback does, so a container can call cancelPendingTouch()
 * and take the gesture over. Changes of highlight or brightness reach subclasses through
 * onPressStateChanged().
 */
#include "engine/ui/Widget.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/base/Ref.h"

namespace vq::ui {

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's callbacks hold a bare pointer to this widget, so it must not outlive the
    // widget.
    if (_touchListener && getEventDispatcher()) {
        getEventDispatcher()->removeEventListener(_touchListener.get());
    }
}

Widget* Widget::create() { return initAutoreleased(new Widget()); }

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) {
        return;
    }
    _touchEnabled = enabled;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!dispatcher) {
        return;
    }
    if (enabled) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(_swallowTouches);
        // The callbacks go through the virtual methods, so an override such as
        // TextInput::onTouchEnded() is what runs.
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        _touchListener = listener;
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    } else if (_touchListener) {
        dispatcher->removeEventListener(_touchListener.get());
        _touchListener = nullptr;
        // Forgets a touch in progress, since its end will no longer be heard through this
        // listener.
        _currentTouch = nullptr;
    }
}

void Widget::setEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    _enabled = enabled;
    setBright(enabled);
    if (!enabled && _highlighted) {
        setHighlighted(false);
    }
    // Comes last, so that the hook finds brightness and highlight already settled.
    onEnabledChanged();
}

void Widget::setBright(bool bright) {
    _bright = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) {
        return;
    }
    _highlighted = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    // Kept for a listener that setTouchEnabled() makes later, and passed on at once if there is
    // one now.
    _swallowTouches = swallow;
    if (_touchListener) {
        _touchListener->setSwallowTouches(swallow);
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the widget's own space takes its rotation and scale into account. With a size of
    // 100 by 40, the local point (120, 10) is outside.
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        // One clipping ancestor that misses the point is enough to refuse it, so a part scrolled
        // out of a container's area cannot be pressed.
        if (widget && widget->isClippingEnabled() && !widget->hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Widget::isVisibleInHierarchy() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Widget::isEnabledInHierarchy() const {
    for (const Node* node = this; node; node = node->getParent()) {
        auto* widget = dynamic_cast<const Widget*>(node);
        // Plain nodes have no enabled state and are passed over; one disabled widget above is
        // enough to disable this one.
        if (widget && !widget->isEnabled()) {
            return false;
        }
    }
    return true;
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    if (ignore) {
        // Node's setter is used because Widget::setContentSize() would turn _ignoreSize off again.
        // It does not go through that method, so onSizeChanged() is called separately.
        Node::setContentSize(getVirtualRendererSize());
        onSizeChanged();
    }
}

void Widget::setContentSize(const Size& size) {
    // A size given from outside wins over the picture's or the text's.
    _ignoreSize = false;
    Node::setContentSize(size);
    onSizeChanged();
}

Widget* Widget::getWidgetParent() const {
    // Plain nodes in between (a nested layout's root) do not break the chain.
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            return widget;
        }
    }
    return nullptr;
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Here the event is just handed upward, and a widget on the way stops it when its own
    // _propagateTouchEvents is off.
    if (Widget* parent = getWidgetParent(); parent && _propagateTouchEvents) {
        parent->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::cancelPendingTouch() {
    // _currentTouch stays set, so the rest of the touch is still followed; its end is then
    // reported as CANCELED and gives no click.
    if (_currentTouch) {
        _touchCancelledByParent = true;
        setHighlighted(false);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Checked for each new touch, because an ancestor may have been hidden or disabled since the
    // listener was added.
    if (!_touchEnabled || !isRunning() || !isVisibleInHierarchy() || !isEnabledInHierarchy()) {
        return false;
    }
    const Vec2 location = touch->getLocation();
    if (!hitTest(location) || !isClippingParentContainsPoint(location)) {
        return false;
    }
    // The parent and the callbacks may remove this widget, so a reference keeps it alive until the
    // method returns.
    RefPtr<Widget> keep(this);
    _currentTouch = touch;
    _touchCancelledByParent = false;
    _touchBeganPosition = _touchMovePosition = location;
    // The touch state is complete before the parent is told, so a parent that cancels right away
    // has a touch to cancel.
    setHighlighted(true);
    if (Widget* parent = getWidgetParent(); parent && _propagateTouchEvents) {
        parent->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    }
    sendTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    RefPtr<Widget> keep(this);
    _touchMovePosition = touch->getLocation();
    if (Widget* parent = getWidgetParent(); parent && _propagateTouchEvents) {
        parent->interceptTouchEvent(TouchEventType::MOVED, this, touch);
    }
    // Tested after the parent has heard the move, since it may have just cancelled the touch.
    // Until then, sliding out drops the highlight and sliding back in restores it.
    if (!_touchCancelledByParent) {
        setHighlighted(hitTest(_touchMovePosition) && isClippingParentContainsPoint(_touchMovePosition));
    }
    sendTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    if (Widget* parent = getWidgetParent(); parent && _propagateTouchEvents) {
        parent->interceptTouchEvent(TouchEventType::ENDED, this, touch);
    }
    // Worked out after the parent has had its say and before the lines below clear the flags it
    // reads. It uses the highlight left by the last move, so a finger lifted after sliding off
    // gives CANCELED and no click.
    const bool inside = !_touchCancelledByParent && _highlighted && isEnabledInHierarchy();
    // Reset before the callbacks, so that a handler finds the widget already released.
    _currentTouch = nullptr;
    _touchCancelledByParent = false;
    setHighlighted(false);
    if (inside) {
        sendTouchEvent(TouchEventType::ENDED);
        sendClick();
    } else {
        sendTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    if (Widget* parent = getWidgetParent(); parent && _propagateTouchEvents) {
        parent->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
    }
    // Unlike onTouchEnded(), this never clicks, even if the finger is still inside.
    _currentTouch = nullptr;
    _touchCancelledByParent = false;
    setHighlighted(false);
    sendTouchEvent(TouchEventType::CANCELED);
}

void Widget::sendTouchEvent(TouchEventType type) {
    if (_touchCallback) {
        // A copy: the handler may replace itself or remove this widget.
        TouchCallback callback = _touchCallback;
        callback(this, type);
    }
}

void Widget::sendClick() {
    // Read after the ENDED handler has run, so a click callback replaced there already counts for
    // this click.
    if (_clickCallback) {
        ClickCallback callback = _clickCallback;
        callback(this);
    }
}

} // namespace vq::ui

/*
 * Moves one inner container, which carries the children, behind a clipped view. Its position runs
 * from minPosition, where the top and right ends show, up to zero, where the bottom and left ends
 * show. Touches arrive directly or through child widgets, and both routes meet in handlePress,
 * handleMove and handleRelease; the release may start a coast or a spring back, which update then
 * advances along with glides. Drags, jumps and glides set the position through
 * setInnerContainerPosition, which sends the SCROLLING event. Derived views hook in through
 * doLayoutIfNeeded and onDragReleased.
 */
#include "engine/ui/ScrollView.h"

#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cmath>

namespace vq::ui {

namespace {

// Inertia: the speed falls by this factor per second; below kStopSpeed it stops.
constexpr float kDeceleration = 0.05f;
// In points per second. A coast starting at 1000 falls to this in about 1.5 seconds; ten times
// this value is the speed a release must exceed to start one.
constexpr float kStopSpeed = 10;
// Only the last moments of a drag tell its speed.
constexpr double kVelocityWindow = 0.1;
constexpr float kBounceBackTime = 0.3f;
// Past an end a drag moves the content only this share of the finger's way.
constexpr float kOverscrollResistance = 0.4f;
// Counted down in update and renewed by movement; the bar fades during the last 0.2 seconds of it.
constexpr float kBarShowTime = 0.6f;

} // namespace

ScrollView* ScrollView::create() { return initAutoreleased(new ScrollView()); }

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    _inner = Layout::create();
    if (!_inner) {
        return false;
    }
    _inner->setName("InnerContainer");
    // The qualified call makes the container a child of the view itself; the override below would
    // try to put it inside itself.
    Layout::insertChild(_inner.get(), 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    // Glides, coasting and the spring back advance in update and would stand still without this.
    scheduleUpdate();
    return true;
}

// --- children go inside ---

void ScrollView::insertChild(Node* child, int localZOrder) {
    // Until init has made the container, children go to the view itself.
    if (!_inner) {
        Layout::insertChild(child, localZOrder);
        return;
    }
    _inner->addChild(child, localZOrder);
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container cannot be removed this way, because methods such as setInnerContainerSize use
    // it without a null check.
    if (child == _inner.get()) {
        return;
    }
    _inner->removeChild(child, cleanup);
}
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _inner->removeAllChildrenWithCleanup(cleanup); }

// --- geometry ---

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    if (_inner) {
        // Passing the container's own size runs the fitting again: it grows if the view is now
        // larger, and its position is brought back into the new range.
        setInnerContainerSize(_inner->getContentSize());
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // The container is at least as large as the view, so content that is too short still fills it.
    const Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    const Size old = _inner->getContentSize();
    // Keep the top edge where it was, so growing content extends downwards.
    const Vec2 pos = _inner->getPosition();
    // The size has to be set before the position, because clampPosition reads it. In a view 100
    // high, a container growing from 200 to 300 while showing its top moves from y -100 to -200
    // and still shows its top. The position is set directly, so no scroll event is sent.
    _inner->setContentSize(fitted);
    _inner->setPosition(clampPosition(Vec2(pos.x, pos.y + old.height - fitted.height)));
}

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // The position is not clamped here, which is what lets a drag go past an end. Setting the same
    // position again sends no event.
    const Vec2 before = _inner->getPosition();
    _inner->setPosition(position);
    if (!(before == position)) {
        sendScrollEvent(EventType::SCROLLING);
    }
}

const Vec2& ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    // A view of 100 by 100 over a container of 100 by 300 gives (0, -200): y -200 shows the top
    // and 0 the bottom. The cap at 0 keeps the range valid for std::clamp, which needs the low
    // bound not to exceed the high one.
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::maxPosition() const { return Vec2(0, 0); }

Vec2 ScrollView::clampPosition(const Vec2& p) const {
    const Vec2 lo = minPosition(), hi = maxPosition();
    return Vec2(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

// --- jumps and glides ---

void ScrollView::jumpToTop() {
    // A pending layout can change the container's size and with it the position of the end, so it
    // runs first. Stopping the glide keeps update from moving the content away again. The other
    // jumps follow the same order.
    doLayoutIfNeeded();
    stopAutoScroll();
    setInnerContainerPosition(Vec2(_inner->getPositionX(), minPosition().y));
}

void ScrollView::jumpToBottom() {
    doLayoutIfNeeded();
    stopAutoScroll();
    setInnerContainerPosition(Vec2(_inner->getPositionX(), maxPosition().y));
}

void ScrollView::jumpToLeft() {
    doLayoutIfNeeded();
    stopAutoScroll();
    setInnerContainerPosition(Vec2(maxPosition().x, _inner->getPositionY()));
}

void ScrollView::jumpToRight() {
    doLayoutIfNeeded();
    stopAutoScroll();
    setInnerContainerPosition(Vec2(minPosition().x, _inner->getPositionY()));
}

void ScrollView::jumpToPercentVertical(float percent) {
    doLayoutIfNeeded();
    stopAutoScroll();
    const float share = std::clamp(percent, 0.0f, 100.0f) / 100;
    // 0 percent is the top, which is the lowest y, so the share is inverted: with a minimum of
    // -200, 25 percent gives -150.
    const float y = minPosition().y * (1 - share);
    setInnerContainerPosition(Vec2(_inner->getPositionX(), y));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    doLayoutIfNeeded();
    stopAutoScroll();
    const float share = std::clamp(percent, 0.0f, 100.0f) / 100;
    // 0 percent is the left end at x 0, so the share applies directly: with a minimum of -200, 25
    // percent gives -50.
    setInnerContainerPosition(Vec2(minPosition().x * share, _inner->getPositionY()));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    doLayoutIfNeeded();
    startAutoScroll(Vec2(_inner->getPositionX(), minPosition().y), seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    doLayoutIfNeeded();
    startAutoScroll(Vec2(_inner->getPositionX(), maxPosition().y), seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    doLayoutIfNeeded();
    startAutoScroll(Vec2(maxPosition().x, _inner->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
    doLayoutIfNeeded();
    startAutoScroll(Vec2(minPosition().x, _inner->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    doLayoutIfNeeded();
    const float share = std::clamp(percent, 0.0f, 100.0f) / 100;
    startAutoScroll(Vec2(_inner->getPositionX(), minPosition().y * (1 - share)), seconds, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool attenuated) {
    _coasting = false;
    // Written as a negation so that NaN also takes this path, as do zero and negative times;
    // update divides by the duration. The end event is still sent, so a listener waiting for it is
    // served as after a real glide.
    if (!(seconds > 0)) {
        _autoScrolling = false;
        const Vec2 before = _inner->getPosition();
        setInnerContainerPosition(target);
        reportEdges(before);
        sendScrollEvent(EventType::AUTOSCROLL_ENDED);
        return;
    }
    _autoScrolling = true;
    // The glide is kept as a start, a target and a time, from which update computes the position
    // afresh.
    _autoStart = _inner->getPosition();
    _autoTarget = target;
    _autoDuration = seconds;
    _autoElapsed = 0;
    _autoAttenuated = attenuated;
    _barVisibleTime = kBarShowTime;
}

void ScrollView::stopAutoScroll() {
    _autoScrolling = false;
    _coasting = false;
    _velocity = Vec2::ZERO;
}

// --- moving ---

void ScrollView::moveInner(const Vec2& delta, bool fromDrag) {
    Vec2 d = delta;
    // Movement across the allowed direction is dropped before anything is computed, so a slanted
    // drag moves a vertical view straight.
    if (_direction == Direction::VERTICAL) d.x = 0;
    if (_direction == Direction::HORIZONTAL) d.y = 0;
    if (_direction == Direction::NONE) return;
    const Vec2 before = _inner->getPosition();
    Vec2 next = before + d;
    const Vec2 lo = minPosition(), hi = maxPosition();
    if (fromDrag && _bounce) {
        // Past an end the content follows the finger reluctantly.
        auto resist = [](float from, float to, float low, float high) {
            if ((to > high && to > from) || (to < low && to < from)) {
                return from + (to - from) * kOverscrollResistance;
            }
            return to;
        };
        // At y 0, the bottom end, a further pull of 10 moves the content by 4. Moving back is not
        // damped: from 4, a step of -3 gives 1.
        next.x = resist(before.x, next.x, lo.x, hi.x);
        next.y = resist(before.y, next.y, lo.y, hi.y);
    } else {
        // Coasting, and dragging without bounce, stop exactly at the ends.
        next = clampPosition(next);
    }
    setInnerContainerPosition(next);
    reportEdges(before);
    _barVisibleTime = kBarShowTime;
}

// An edge is reported on arrival: the old position must lie short of the end and the new one at or
// past it, so resting there sends nothing more. Callers must pass the position from before the
// move.
void ScrollView::reportEdges(const Vec2& before) {
    const Vec2 now = _inner->getPosition();
    const Vec2 lo = minPosition(), hi = maxPosition();
    if (now.y <= lo.y && before.y > lo.y) sendScrollEvent(EventType::SCROLL_TO_TOP);
    if (now.y >= hi.y && before.y < hi.y) sendScrollEvent(EventType::SCROLL_TO_BOTTOM);
    if (now.x >= hi.x && before.x < hi.x) sendScrollEvent(EventType::SCROLL_TO_LEFT);
    if (now.x <= lo.x && before.x > lo.x) sendScrollEvent(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::update(float dt) {
    // This running time stamps the drag samples from which the release speed is computed.
    _clock += dt;
    doLayoutIfNeeded();
    if (_barVisibleTime > 0) {
        _barVisibleTime = std::max(0.0f, _barVisibleTime - dt);
    }
    // The finger takes precedence over the movements below, of which at most one runs per frame: a
    // glide, else a coast, else the spring back.
    if (_dragging) {
        return;
    }
    if (_autoScrolling) {
        _autoElapsed += dt;
        float t = std::min(1.0f, _autoElapsed / _autoDuration);
        // The attenuated curve starts fast and slows down: at half the time, t 0.5 gives 1 - 0.125
        // = 0.875 of the way.
        float e = _autoAttenuated ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
        const Vec2 before = _inner->getPosition();
        setInnerContainerPosition(_autoStart + (_autoTarget - _autoStart) * e);
        reportEdges(before);
        _barVisibleTime = kBarShowTime;
        if (t >= 1) {
            // Cleared before the event, so a callback that starts a new glide does not have it
            // switched off on return.
            _autoScrolling = false;
            sendScrollEvent(EventType::AUTOSCROLL_ENDED);
        }
        return;
    }
    if (_coasting) {
        const Vec2 before = _inner->getPosition();
        moveInner(_velocity * dt, false);
        // Raising the factor to dt makes the slowdown independent of the frame rate: two half
        // steps slow the speed as much as one whole step.
        _velocity *= std::pow(kDeceleration, dt);
        const Vec2 now = _inner->getPosition();
        // At an end moveInner clamps and the position stays the same, so the coast ends although
        // there is still speed left.
        const bool stuck = now == before;
        if (_velocity.length() < kStopSpeed || stuck) {
            _coasting = false;
        }
        return;
    }
    // Let go past an end: spring back.
    const Vec2 clamped = clampPosition(_inner->getPosition());
    // This also pulls back a position set past an end through setInnerContainerPosition.
    if (!(clamped == _inner->getPosition())) {
        startAutoScroll(clamped, kBounceBackTime, true);
    }
}

// --- touches ---

void ScrollView::handlePress(Touch* touch) {
    // One touch can arrive by both routes, and a second start must not wipe the drag state of the
    // first.
    if (touch == _pressTouch) {
        return; // already heard through an item
    }
    _pressTouch = touch;
    _hasLastMove = false;
    _dragging = false;
    _samples.clear();
    // A touch stops the content where it is (and cancels a glide).
    _autoScrolling = false;
    _coasting = false;
    _velocity = Vec2::ZERO;
}

void ScrollView::handleMove(Touch* touch, Widget* sender) {
    // A touch can reach the view twice (through an item that does not
    // swallow, and through the view's own listener): one move is one move.
    if (touch != _pressTouch || (_hasLastMove && touch->getLocation() == _lastMove)) {
        return;
    }
    _lastMove = touch->getLocation();
    _hasLastMove = true;
    if (!_dragging) {
        // The way is measured from the start of the touch and along the allowed direction, so
        // moving sideways does not start a drag in a vertical view.
        Vec2 offset = touch->getLocation() - touch->getStartLocation();
        if (_direction == Direction::VERTICAL) offset.x = 0;
        if (_direction == Direction::HORIZONTAL) offset.y = 0;
        if (_direction == Direction::NONE || offset.length() < kDragThreshold) {
            return;
        }
        _dragging = true;
        // The child under the finger is told to give up its press once the touch has become a
        // drag. The view itself is left out, since it must go on receiving this touch.
        if (sender && sender != this) {
            sender->cancelPendingTouch();
        }
        sendScrollEvent(EventType::SCROLLING_BEGAN);
    }
    // Just the latest step is applied. The way covered before the threshold is not made up, so the
    // content does not jump when the drag begins.
    const Vec2 delta = touch->getDelta();
    moveInner(delta, true);
    _samples.push_back({delta, _clock});
    while (!_samples.empty() && _clock - _samples.front().time > kVelocityWindow) {
        _samples.pop_front();
    }
}

void ScrollView::handleRelease() {
    // Remembered because the state is cleared before any event goes out. A second release of the
    // same touch by the other route finds no drag and stops here.
    const bool wasDragging = _dragging;
    _dragging = false;
    _pressTouch = nullptr;
    _hasLastMove = false;
    if (!wasDragging) {
        return;
    }
    Vec2 velocity;
    if (!_samples.empty()) {
        Vec2 sum;
        for (const auto& s : _samples) sum += s.delta;
        // The extra sixtieth stands for the frame in which the oldest sample moved and keeps the
        // span above zero. Samples adding up to 30 points, the oldest 0.05 seconds ago, give 30 /
        // 0.0667 = 450 points per second. Holding still before lifting lengthens the span and so
        // lowers the speed.
        const double span = std::max(1.0 / 60, _clock - _samples.front().time + 1.0 / 60);
        velocity = sum / static_cast<float>(span);
    }
    _samples.clear();
    sendScrollEvent(EventType::SCROLLING_ENDED);
    onDragReleased(velocity);
}

void ScrollView::onDragReleased(const Vec2& velocity) {
    // Content past an end springs back however fast the finger was; inertia is considered only
    // inside the range.
    const Vec2 clamped = clampPosition(_inner->getPosition());
    if (!(clamped == _inner->getPosition())) {
        startAutoScroll(clamped, kBounceBackTime, true);
    } else if (_inertia && velocity.length() > kStopSpeed * 10) {
        _velocity = velocity;
        _coasting = true;
    }
}

// Receives the touches of child widgets, so a drag can begin on a button inside the view.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!isVisibleInHierarchy() || !isEnabledInHierarchy() || _direction == Direction::NONE) {
        return;
    }
    switch (type) {
    case TouchEventType::BEGAN:
        // A press outside the area that the clipping parents leave visible is not recorded, and
        // handleMove then ignores its moves.
        if (isClippingParentContainsPoint(touch->getLocation())) {
            handlePress(touch);
        }
        break;
    case TouchEventType::MOVED: handleMove(touch, sender); break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        if (touch == _pressTouch) handleRelease();
        break;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // Callbacks run during the touch may release the view; this reference keeps it alive until the
    // method returns. The other touch methods do the same.
    RefPtr<ScrollView> keep(this);
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    handlePress(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    RefPtr<ScrollView> keep(this);
    Widget::onTouchMoved(touch, event);
    // Passing the view as the sender keeps handleMove from cancelling the view's own touch.
    handleMove(touch, this);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    RefPtr<ScrollView> keep(this);
    Widget::onTouchEnded(touch, event);
    handleRelease();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    RefPtr<ScrollView> keep(this);
    Widget::onTouchCancelled(touch, event);
    handleRelease();
}

void ScrollView::sendScrollEvent(EventType type) {
    if (_scrollCallback) {
        // The copy lets a callback replace _scrollCallback while it runs.
        ScrollCallback callback = _scrollCallback;
        callback(this, type);
    }
}

// --- scroll bar ---

void ScrollView::setScrollBarPositionFromCorner(const Vec2& offset) {
    _barOffsetVertical = offset;
    _barOffsetHorizontal = offset;
}

Rect ScrollView::getVerticalScrollBarRect() const {
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    // The half point of tolerance keeps rounding differences from bringing up a bar. It also
    // ensures that the range divided by further down is not zero.
    if (!_scrollBar || inner.height <= view.height + 0.5f ||
        (_direction != Direction::VERTICAL && _direction != Direction::BOTH)) {
        return Rect::ZERO;
    }
    const float track = view.height - 2 * _barOffsetVertical.y;
    if (track <= 0) {
        return Rect::ZERO;
    }
    // The bar's share of the track is the view's share of the content: view 100, content 400 and
    // track 100 give 25. Very long content stops at twice the bar's width, so the bar stays
    // visible.
    const float length = std::max(_scrollBarWidth * 2, track * view.height / inner.height);
    const float range = inner.height - view.height;
    // 0 at the top of the content, 1 at the bottom.
    const float scrolled = std::clamp((_inner->getPositionY() - minPosition().y) / range, 0.0f, 1.0f);
    // The y axis points up, so the top of the content puts the bar at the upper end: in that
    // example, 75 above the lower offset.
    const float y = _barOffsetVertical.y + (track - length) * (1 - scrolled);
    return Rect(view.width - _barOffsetVertical.x - _scrollBarWidth, y, _scrollBarWidth, length);
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    // Laid out before drawing, so this frame shows current positions. The bars are drawn after the
    // base call and therefore lie over the content.
    doLayoutIfNeeded();
    Layout::visit(renderer, parentTransform);
    if (!isVisible() || !renderer || !_scrollBar) {
        return;
    }
    if (_scrollBarAutoHide && _barVisibleTime <= 0) {
        return;
    }
    // With 0.1 seconds left the bar has half its strength; without auto-hide it does not fade.
    float fade = _scrollBarAutoHide ? std::min(1.0f, _barVisibleTime / 0.2f) : 1.0f;
    const auto alpha = static_cast<uint8_t>(_barOpacity * fade * getDisplayedOpacity() / 255);
    // The view's own space, not the container's, so the bars stay in place while the content
    // moves.
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    const Color4B color(_barColor, alpha);
    const Rect vertical = getVerticalScrollBarRect();
    if (vertical.size.height > 0) {
        renderer->drawSolidRect(world * AffineTransform::translation(vertical.origin.x, vertical.origin.y),
                                vertical.size, color);
    }
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    if ((_direction == Direction::HORIZONTAL || _direction == Direction::BOTH) && inner.width > view.width + 0.5f) {
        const float track = view.width - 2 * _barOffsetHorizontal.x;
        if (track > 0) {
            const float length = std::max(_scrollBarWidth * 2, track * view.width / inner.width);
            const float range = inner.width - view.width;
            // At the left end x is 0, so the share grows with -x and needs no inversion as the
            // vertical bar does: x -50 in a range of 200 gives 0.25.
            const float scrolled = std::clamp(-_inner->getPositionX() / range, 0.0f, 1.0f);
            const float x = _barOffsetHorizontal.x + (track - length) * scrolled;
            renderer->drawSolidRect(world * AffineTransform::translation(x, _barOffsetHorizontal.y),
                                    Size(length, _scrollBarWidth), color);
        }
    }
}

} // namespace vq::ui

/*
 * Turns touches into a whole percent from 0 to 100 and draws a bar, its filled part and a ball to
 * match. The touch handlers let Widget do its part and pass the finger's place to moveTo, which
 * maps it through percentAt and reports a change to the callback. percentAt and getBallRect are
 * inverses built on the same ballInset, so the ball's centre lands under the finger; change one
 * and the other must follow.
 */
#include "engine/ui/Slider.h"

#include "engine/event/Touch.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cmath>

namespace vq::ui {

Slider* Slider::create() { return initAutoreleased(new Slider()); }

Slider* Slider::create(const std::string& bar, const std::string& ball) {
    Slider* slider = create();
    if (slider) {
        slider->loadBarTexture(bar);
        slider->loadSlidBallTextureNormal(ball);
    }
    return slider;
}

bool Slider::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& image) {
    _bar.load(image, ownerName(getName(), "Slider"));
    // The bar's picture alone sizes the slider; loading the progress or ball pictures leaves the
    // size as it is.
    if (_ignoreSize) {
        Node::setContentSize(_bar.getSize());
    }
}

void Slider::loadProgressBarTexture(const std::string& image) {
    _progress.load(image, ownerName(getName(), "Slider"));
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadSlidBallTextureNormal(normal);
    loadSlidBallTexturePressed(pressed);
    loadSlidBallTextureDisabled(disabled);
}

void Slider::loadSlidBallTextureNormal(const std::string& image) {
    _ball.load(image, ownerName(getName(), "Slider"));
}
void Slider::loadSlidBallTexturePressed(const std::string& image) {
    _ballPressed.load(image, ownerName(getName(), "Slider"));
}
void Slider::loadSlidBallTextureDisabled(const std::string& image) {
    _ballDisabled.load(image, ownerName(getName(), "Slider"));
}

void Slider::setPercent(int percent) { _percent = std::clamp(percent, 0, 100); }

// Measures along the stretch the ball's centre can travel. With a bar 200 wide and a ball 40 wide
// the inset is 20 and the stretch 160, so local x 100 gives 80 / 160, or 50 percent, while x 10
// gives -6 and is clamped to 0. A slider without width keeps its present percent, which avoids a
// division by zero.
int Slider::percentAt(const Vec2& worldPoint) const {
    const float width = getContentSize().width;
    if (width <= 0) {
        return _percent;
    }
    const float inset = ballInset();
    const float x = convertToNodeSpace(worldPoint).x - inset;
    return std::clamp(static_cast<int>(std::lround(x / (width - 2 * inset) * 100)), 0, 100);
}

float Slider::ballInset() const {
    const float half = _ball.getSize().width / 2;
    // The strict comparison keeps width - 2 * inset above zero for a bar that has width, and
    // percentAt divides by that value.
    return half > 0 && 2 * half < getContentSize().width ? half : 0;
}

Rect Slider::getBallRect() const {
    const Size& size = getContentSize();
    const Size ball = _ball.getSize();
    const float inset = ballInset();
    // With width 200, inset 20 and 25 percent the centre is 20 + 160 * 0.25 = 60, so a ball 40
    // wide starts at x 40.
    const float cx = inset + (size.width - 2 * inset) * (_percent / 100.0f);
    return Rect(cx - ball.width / 2, size.height / 2 - ball.height / 2, ball.width, ball.height);
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    // The ball usually stands out of a thin bar: it takes touches as well.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    const Size ball = _ball.getSize();
    // A ball 40 high on a bar 10 high adds 15 above and below; a ball lower than the bar adds
    // nothing. Sideways, half a ball is added at both ends.
    const float extraY = std::max(0.0f, (ball.height - size.height) / 2);
    const float extraX = ball.width / 2;
    return Rect(-extraX, -extraY, size.width + 2 * extraX, size.height + 2 * extraY).containsPoint(local);
}

void Slider::moveTo(const Vec2& worldPoint) {
    const int percent = percentAt(worldPoint);
    // Whole percents are compared, so finger moves within the same percent send no event.
    if (percent != _percent) {
        _percent = percent;
        sendSliderEvent(EventType::ON_PERCENTAGE_CHANGED);
    }
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    // A callback run from here may drop the last outside reference to the slider; this one keeps
    // it alive until the method returns. The other touch handlers do the same.
    RefPtr<Slider> keep(this);
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    // Listeners hear the ball go down before any percentage change that the same touch causes.
    sendSliderEvent(EventType::ON_SLIDEBALL_DOWN);
    moveTo(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    RefPtr<Slider> keep(this);
    Widget::onTouchMoved(touch, event);
    // A drag stays a drag wherever the finger goes.
    if (!_touchCancelledByParent) {
        setHighlighted(true);
    }
    moveTo(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    RefPtr<Slider> keep(this);
    // The percent is left where the last began or moved event put it. Widget finishes its own
    // handling before the slider's callback hears of the release.
    Widget::onTouchEnded(touch, event);
    sendSliderEvent(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    sendSliderEvent(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::sendSliderEvent(EventType type) {
    if (_sliderCallback) {
        // The copy lets the callback install another listener while it runs without destroying the
        // function being executed.
        SliderCallback callback = _sliderCallback;
        callback(this, type);
    }
}

void Slider::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    const Color4B color = toColor4B(getDisplayedColor(), getDisplayedOpacity());
    _bar.draw(renderer, nodeToWorld, Rect(0, 0, size.width, size.height), color);
    const Rect place = getBallRect();
    // The fill reaches the ball's centre.
    const float filled = std::clamp(place.getMidX(), 0.0f, size.width);
    // At 0 percent the ball's centre is still an inset away from the edge, so without this check a
    // short piece of fill would show. The width check guards the division below, whose result is
    // the share of the progress picture to draw: 100 of 200 points gives 0.5.
    if (_percent > 0 && size.width > 0) {
        _progress.drawHorizontalPart(renderer, nodeToWorld, Rect(0, 0, filled, size.height), 0, filled / size.width,
                                     color);
    }
    // The disabled picture wins over the pressed one, and a look without a picture falls back to
    // the normal ball.
    const WidgetImage* ball = &_ball;
    if (!_bright && !_ballDisabled.isEmpty()) {
        ball = &_ballDisabled;
    } else if (_highlighted && !_ballPressed.isEmpty()) {
        ball = &_ballPressed;
    }
    // The chosen picture may differ in size from the normal ball, so it is centred on the same
    // point instead of sharing its corner.
    const Size ballSize = ball->getSize();
    ball->draw(renderer, nodeToWorld,
               Rect(place.getMidX() - ballSize.width / 2, size.height / 2 - ballSize.height / 2, ballSize.width,
                    ballSize.height),
               color);
}

void Slider::refreshPictures() {
    if (WidgetImage::refreshAll({&_bar, &_progress, &_ball, &_ballPressed, &_ballDisabled})) {
        markSceneDirty();
    }
}

} // namespace vq::ui

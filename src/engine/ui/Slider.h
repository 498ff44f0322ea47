#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace vq::ui {

// A horizontal slider from 0 to 100 percent: the bar, the progress part of
// it up to the ball, and the ball. A touch on the bar moves the ball there;
// dragging moves it along. The touch listener hears ENDED whenever a drag
// that began on the slider ends, wherever the finger lifts, so a release past
// either end still counts.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using SliderCallback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();
    static Slider* create(const std::string& bar, const std::string& ball);
    bool init() override;

    virtual void loadBarTexture(const std::string& image);
    virtual void loadProgressBarTexture(const std::string& image);
    virtual void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                                      const std::string& disabled = "");
    virtual void loadSlidBallTextureNormal(const std::string& image);
    virtual void loadSlidBallTexturePressed(const std::string& image);
    virtual void loadSlidBallTextureDisabled(const std::string& image);

    // Clamped to 0..100; sends no event (the program sets it).
    virtual void setPercent(int percent);
    virtual int getPercent() const { return _percent; }
    void addEventListener(SliderCallback callback) { _sliderCallback = std::move(callback); }

    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Size getVirtualRendererSize() const override { return _bar.getSize(); }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void refreshPictures() override;

    // The percent a world point's x stands for.
    int percentAt(const Vec2& worldPoint) const;
    // Where the ball is drawn, in the slider's own space. Its centre travels
    // from half a ball in from one end of the bar to half a ball in from the
    // other, so that at 0 and 100 it sits on the bar rather than past it.
    Rect getBallRect() const;

protected:
    Slider() = default;
    void moveTo(const Vec2& worldPoint);
    void sendSliderEvent(EventType type);
    // Half the ball's width, or 0 when the bar is too short for it.
    float ballInset() const;

    WidgetImage _bar, _progress, _ball, _ballPressed, _ballDisabled;
    int _percent = 0;
    SliderCallback _sliderCallback;
};

} // namespace vq::ui

#pragma once

#include "engine/scene/LayerColor.h"

#include <functional>
#include <string>

namespace vq {
class Label;
}

namespace PlatformEx {

// The desktop's stand-in for a rewarded video ad: a full-screen panel with a
// moving picture, a countdown and a close button, over everything of the
// running scene and taking every touch and the back key from it. It reports
// like a phone host: "Showing" once it is up, then "Rewarded Closed" when the
// countdown ran out or "Closed" when the player closed it first.
//
// It runs on the director's clock (and so on the fixed steps of a headless
// run), and a tap on the close button or the back key closes it.
class RewardedVideoStandIn : public vq::LayerColor {
public:
    using Report = std::function<void(const std::string& status)>;

    static constexpr const char* NODE_NAME = "RewardedVideoStandIn";
    static constexpr float DEFAULT_SECONDS = 5.0f;

    static RewardedVideoStandIn* create(float seconds, Report report);

    // The close button's rectangle in design points (for scripted input and tests).
    vq::Rect getCloseButtonRect() const;
    // Whole seconds the countdown shows.
    int getSecondsLeft() const;

    void onEnter() override;
    // Taken away with its scene before it ended: reported as closed early.
    void onExit() override;
    void update(float dt) override;

protected:
    RewardedVideoStandIn() = default;
    bool initWithReport(float seconds, Report report);

private:
    void buildScreen();
    void refresh();
    void finish(bool rewarded);

    float _seconds = DEFAULT_SECONDS;
    float _elapsed = 0.0f;
    bool _finished = false;
    Report _report;
    vq::Rect _closeRect;
    vq::Label* _countdown = nullptr;
    vq::LayerColor* _progress = nullptr;
    vq::LayerColor* _sweep = nullptr;
    vq::Size _screenSize;
    vq::Rect _videoRect;
};

} // namespace PlatformEx

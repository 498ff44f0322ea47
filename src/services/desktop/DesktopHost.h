#pragma once

#include "services/NativeBridge.h"

#include "services/desktop/RewardedVideoStandIn.h"

#include <optional>

namespace PlatformEx {

// The host of the desktop build, so that every call of the bridge is
// something a desktop player sees: shares are kept in the writable folder
// and their text put on the clipboard, store pages open in the browser,
// rewarded videos are a stand-in panel with a countdown. No ads are shown.
// Without a display (headless runs) it does the same minus the clipboard
// and the browser.
class DesktopHost : public BridgeHost {
public:
    // The host the bridge uses on the desktop.
    static DesktopHost& getInstance();
    DesktopHost() = default;

    void setEnableAd(bool enable) override;
    void setEnableRectangleAd(bool enable) override;
    void showRewardedVideoAds() override;
    void openStorePage(const char* link) override;
    void openShareDialog(const char* text, const char* imagePath) override;

    // Length of the stand-in video (seconds).
    void setVideoSeconds(float seconds) { _videoSeconds = seconds; }
    float getVideoSeconds() const { return _videoSeconds; }

private:
    std::optional<bool> _bannerLogged;
    std::optional<bool> _rectangleLogged;
    float _videoSeconds = RewardedVideoStandIn::DEFAULT_SECONDS;
};

} // namespace PlatformEx

#pragma once

#include <functional>
#include <string>

namespace PlatformEx {

// What the host application does for each call of the bridge. The desktop
// build installs its own host; the Android build speaks to the host
// activity over JNI; tests install recorders.
class BridgeHost {
public:
    virtual ~BridgeHost() = default;
    virtual void setEnableAd(bool enable) = 0;
    virtual void setEnableRectangleAd(bool enable) = 0;
    virtual void showRewardedVideoAds() = 0;
    virtual void openStorePage(const char* link) = 0;
    virtual void openShareDialog(const char* text, const char* imagePath) = 0;
    // Whether a rectangle ad is on screen now. A host without ads says no,
    // and the loading scene then shows no panel for one.
    virtual bool isRectangleAdShown() { return false; }
};

// The core's calls to the host: all static, fire and forget, main thread only.
// A null string argument is passed on as "".
class NativeBridge {
public:
    // Banner ad shown (true) or hidden (false).
    static void setEnableAd(bool enable);
    static void setEnableRectangleAd(bool enable);
    // The host's answer: is a rectangle ad on screen now?
    static bool isRectangleAdShown();
    // Starts a rewarded video; the host reports its course through
    // reportRewardedVideo ("Showing", then "Rewarded Closed" / "Closed", or "Error").
    static void showRewardedVideoAds();
    static void openStorePage(const char* link);
    // The share sheet with the text and the picture file.
    static void openShareDialog(const char* text, const char* imagePath);

    // Replaces the host and returns the previous one; nullptr brings back the
    // platform's own. The caller keeps ownership and must restore before it
    // deletes its host.
    static BridgeHost* setHost(BridgeHost* host);
    static BridgeHost* getHost();

    // A host's report on the rewarded video, callable from any thread: the
    // report is handed to the main thread through the engine's main-thread
    // queue and reaches the listener (GameManager::callbackRewardedVideos) at the start of
    // the next frame, so the status the frame step reads never changes under it.
    static void reportRewardedVideo(const std::string& name, int value, const std::string& status);
    // Who hears those reports on the main thread: the registry installs
    // GameManager::callbackRewardedVideos (the bridge knows nothing above it).
    using RewardedVideoListener = std::function<void(const char* name, int value, const char* status)>;
    static void setRewardedVideoListener(RewardedVideoListener listener);
};

} // namespace PlatformEx

/*
 * Forwards the game's calls to whichever host is in force: an installed one if set, otherwise the
 * one chosen for the platform at compile time. Reports on rewarded videos travel the other way,
 * through the scheduler's main-thread queue to a single listener.
 */
#include "services/NativeBridge.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#if defined(__ANDROID__)
#include "services/android/NativeControllerJni.h"
#elif defined(__EMSCRIPTEN__)
#include "services/web/WebHost.h"
#else
#include "services/desktop/DesktopHost.h"
#endif

namespace PlatformEx {

namespace {

// Not owned; null means the platform's own host.
BridgeHost* installedHost = nullptr;

BridgeHost& platformHost() {
#if defined(__ANDROID__)
    static JniBridgeHost host;
    return host;
#elif defined(__EMSCRIPTEN__)
    return WebHost::getInstance();
#else
    return DesktopHost::getInstance();
#endif
}

BridgeHost& host() { return installedHost ? *installedHost : platformHost(); }

// Hosts may build a std::string from the argument, which a null pointer would break.
const char* orEmpty(const char* text) { return text ? text : ""; }

} // namespace

void NativeBridge::setEnableAd(bool enable) { host().setEnableAd(enable); }

void NativeBridge::setEnableRectangleAd(bool enable) { host().setEnableRectangleAd(enable); }

bool NativeBridge::isRectangleAdShown() { return host().isRectangleAdShown(); }

void NativeBridge::showRewardedVideoAds() { host().showRewardedVideoAds(); }

void NativeBridge::openStorePage(const char* link) { host().openStorePage(orEmpty(link)); }

void NativeBridge::openShareDialog(const char* text, const char* imagePath) {
    host().openShareDialog(orEmpty(text), orEmpty(imagePath));
}

// With nothing installed before, this returns null, and passing that null back later restores the
// platform's host.
BridgeHost* NativeBridge::setHost(BridgeHost* newHost) {
    BridgeHost* previous = installedHost;
    installedHost = newHost;
    return previous;
}

BridgeHost* NativeBridge::getHost() { return &host(); }

namespace {

NativeBridge::RewardedVideoListener& rewardedVideoListener() {
    static NativeBridge::RewardedVideoListener listener;
    return listener;
}

} // namespace

void NativeBridge::setRewardedVideoListener(RewardedVideoListener listener) {
    rewardedVideoListener() = std::move(listener);
}

// The lambda copies both strings, since the caller's may be gone when it runs. The listener is
// looked up at that moment too, and its char pointers last only for the call.
void NativeBridge::reportRewardedVideo(const std::string& name, int value, const std::string& status) {
    vq::Director::getInstance()->getScheduler()->runOnMainThread([name, value, status]() {
        if (rewardedVideoListener()) {
            rewardedVideoListener()(name.c_str(), value, status.c_str());
        }
    });
}

} // namespace PlatformEx

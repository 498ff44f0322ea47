/*
 * Answers the game's platform calls on a desktop machine: ad switches are only logged, a rewarded
 * video becomes a panel over the running scene, links go to the browser and shares to disk. What
 * the machine offers is asked of SDL and the run configuration at the time of each call. Results
 * of the video go back through NativeBridge, those of a share to the player as a notice.
 */
#include "services/desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "services/desktop/DesktopNotice.h"
#include "services/desktop/DesktopShare.h"
#include "services/desktop/RewardedVideoStandIn.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <ctime>

namespace PlatformEx {

namespace {

constexpr const char* kVideoReporter = "DesktopStandIn";

bool hasVideoSubsystem() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// A display a player looks at: not a headless run, not SDL's dummy drivers.
bool hasDisplay() {
    const vq::Application* app = vq::Application::getInstance();
    if (!app || app->getRunConfig().headless || !hasVideoSubsystem()) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

// The first call and every change are logged; the loading scene repeats the same request on every change of scene.
void logAdOnce(std::optional<bool>& logged, const char* which, bool enable) {
    // An empty optional equals neither true nor false, so the first call is logged even when it
    // hides the ad.
    if (logged == enable) {
        return;
    }
    logged = enable;
    vq::log("ads: %s ad %s (the desktop build shows no ads)", which, enable ? "asked to show" : "hidden");
}

} // namespace

DesktopHost& DesktopHost::getInstance() {
    static DesktopHost host;
    return host;
}

void DesktopHost::setEnableAd(bool enable) { logAdOnce(_bannerLogged, "banner", enable); }

void DesktopHost::setEnableRectangleAd(bool enable) { logAdOnce(_rectangleLogged, "rectangle", enable); }

void DesktopHost::showRewardedVideoAds() {
    vq::Scene* running = vq::Director::getInstance()->getRunningScene();
    // Without a scene the request is still answered, with "Error" and a count of 0, so the caller
    // is not left waiting for a report.
    if (!running) {
        vq::log("rewarded video stand-in: no scene to show it over");
        NativeBridge::reportRewardedVideo(kVideoReporter, 0, "Error");
        return;
    }
    // The panel is found by its node name among the scene's direct children. A second request
    // while it stands there adds nothing and sends no report of its own; the first panel's reports
    // still come.
    if (running->getChildByName(RewardedVideoStandIn::NODE_NAME)) {
        vq::log("rewarded video stand-in: already showing");
        return;
    }
    vq::log("rewarded video stand-in: showing for %.1f s (the desktop build has no video ads)", _videoSeconds);
    // The callback captures nothing, so it does not depend on this host or the scene staying
    // alive. Only "Rewarded Closed" carries a count of 1; "Showing" and "Closed" pass through with
    // 0.
    RewardedVideoStandIn* video = RewardedVideoStandIn::create(_videoSeconds, [](const std::string& status) {
        NativeBridge::reportRewardedVideo(kVideoReporter, status == "Rewarded Closed" ? 1 : 0, status);
    });
    // The highest possible local order puts the panel above the scene's other children.
    running->addChild(video, INT_MAX);
}

void DesktopHost::openStorePage(const char* link) {
    if (!link || !*link) {
        vq::log("store page: no link for this platform");
        return;
    }
    if (!hasDisplay()) {
        vq::log("store page %s: not opened without a display", link);
        return;
    }
    if (SDL_OpenURL(link) != 0) {
        vq::logWarning("store page %s could not be opened: %s", link, SDL_GetError());
    }
}

void DesktopHost::openShareDialog(const char* text, const char* imagePath) {
    const std::string writable = vq::FileUtils::getInstance()->getWritablePath();
    KeptShare kept;
    // The files come first: when they cannot be kept, the clipboard stays untouched and the player
    // gets a single notice.
    if (!keepShare(text, imagePath, writable, std::time(nullptr), kept)) {
        if (!kept.folderLinked) { // a linked folder has had its notice
            showDesktopNotice("シェアを保存できませんでした");
        }
        return;
    }
    bool onClipboard = false;
    // The clipboard needs only SDL's video subsystem, so this test is wider than hasDisplay(). A
    // failure here costs the clipboard line of the notice, not the kept share.
    if (hasVideoSubsystem()) {
        onClipboard = SDL_SetClipboardText(text) == 0;
        if (!onClipboard) {
            vq::logWarning("share: the text could not be put on the clipboard: %s", SDL_GetError());
        }
    }
    vq::log("share: kept %s and %s", kept.picture.empty() ? "(no picture)" : kept.picture.c_str(), kept.text.c_str());
    showDesktopNotice(describeKeptShare(kept, onClipboard));
}

} // namespace PlatformEx

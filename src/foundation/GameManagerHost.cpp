// The registry's operations that reach the host application.

#include "foundation/GameManager.h"

#include "engine/render/ScreenCapture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/text/Translation.h"
#include "services/AudioManager.h"
#include "services/NativeBridge.h"

#include <cstring>

namespace {
constexpr const char* kScreenshotFile = "screenshot.jpg";
constexpr const char* kCaptureSound = "camera";
} // namespace

void GameManager::setEnableBannerAd(bool /*enable*/) { PlatformEx::NativeBridge::setEnableAd(false); }

void GameManager::setEnableRectangleAd(bool /*enable*/) { PlatformEx::NativeBridge::setEnableRectangleAd(false); }

std::string GameManager::composeShareText(const std::string& text) const {
    // The settings' share line is an original of the catalog (data.po), sent in the player's language.
    return (text.empty() ? vq::tr(getShareContext()) : text) + getShareFooter();
}

void GameManager::openShareDialog(std::string text) {
    if (getIsCapturing()) {
        return;
    }
    if (_shareHanded) {
        const vq::Director* director = vq::Director::getInstance();
        const unsigned long long now = director->getTotalFrames();
        // Frames, not the wall clock: what counts is what the player saw, and headless runs repeat.
        const double since = now >= _shareHandedFrame
                                 ? static_cast<double>(now - _shareHandedFrame) * director->getAnimationInterval()
                                 : SHARE_SETTLE_TIME;
        if (since < SHARE_SETTLE_TIME) {
            return;
        }
        _shareHanded = false;
    }
    setIsCapturing(true);
    AudioManager::getInstance()->playSe(kCaptureSound, false);
    // The answer comes on the main thread in a later frame: the registry is
    // looked up again rather than captured, as tests may have replaced it.
    vq::utils::captureScreen(
        [text = std::move(text)](bool ok, const std::string& fullPath) {
            GameManager* gm = GameManager::getInstance();
            if (ok) {
                // The next share writes the same file: a cached texture of it would show this one.
                vq::TextureCache::getInstance()->removeTextureForKey(fullPath);
                const std::string message = gm->composeShareText(text);
                PlatformEx::NativeBridge::openShareDialog(message.c_str(), fullPath.c_str());
                gm->_shareHanded = true;
                gm->_shareHandedFrame = vq::Director::getInstance()->getTotalFrames();
            }
            gm->setIsCapturing(false);
        },
        kScreenshotFile);
}

void GameManager::callbackRewardedVideos(const char* /*name*/, int /*value*/, const char* status) {
    if (!status) {
        return;
    }
    const bool closed = std::strstr(status, "Closed") != nullptr;
    if (closed && std::strstr(status, "Rewarded")) {
        _rewardVideoStatus = RewardVideoStatus::VIDEO_REWARDED;
    } else if (closed) {
        _rewardVideoStatus = RewardVideoStatus::VIDEO_CLOSED;
    } else if (std::strstr(status, "Showing")) {
        _rewardVideoStatus = RewardVideoStatus::VIDEO_SHOWING;
    } else if (std::strstr(status, "Error")) {
        _rewardVideoStatus = RewardVideoStatus::VIDEO_ERROR;
    }
}

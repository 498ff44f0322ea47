// The registry's operations that reach the host application.

#include "foundation/GameManager.h"

#include <cstring>

void GameManager::setEnableBannerAd(bool /*enable*/) {}

void GameManager::setEnableRectangleAd(bool /*enable*/) {}

void GameManager::openShareDialog(std::string /*text*/) {}

void GameManager::callbackRewardedVideos(const char* /*name*/, int /*value*/, const char* status) {
    if (!status) {
        return;
    }
    const bool closed = std::strstr(status, "Closed") != nullptr;
    if (closed && std::strstr(status, "Rewarded")) {
        _rewardVideoStatus = 9;
    } else if (closed) {
        _rewardVideoStatus = 6;
    } else if (std::strstr(status, "Showing")) {
        _rewardVideoStatus = 5;
    } else if (std::strstr(status, "Error")) {
        _rewardVideoStatus = -1;
    }
}

/*
 * Supplies program-wide constants, the encryption key, a lazily created settings object and the
 * store link of an app. Version text and default key come from build macros, and compilation stops
 * if either is missing. The constants and the key are static and need no instance.
 */
#include "foundation/GameSettings.h"

#include "engine/platform/Application.h"

#include <cstdlib>

#ifndef VELQUOR_CRYPT_KEY_DEFAULT
#error "VELQUOR_CRYPT_KEY_DEFAULT must come from the build (cache variable VELQUOR_CRYPT_KEY)"
#endif
#ifndef VELQUOR_VERSION_STRING
#error "VELQUOR_VERSION_STRING must come from the build (the project's version)"
#endif

namespace {
std::string cryptKeyFromBuild() {
    // A non-empty environment variable wins over the build's value; an empty one counts as unset.
    // CRYPT_KEY is initialised from this once, so later changes to the environment have no effect.
    const char* overridden = std::getenv("VELQUOR_CRYPT_KEY");
    if (overridden && *overridden) {
        return overridden;
    }
    return VELQUOR_CRYPT_KEY_DEFAULT;
}

// Store links of the real apps; fill in when they are published.
constexpr const char* kAndroidPackages[] = {"jp.velquor.game", "jp.velquor.sibling"};
constexpr const char* kAppleStoreIds[] = {"1000000001", "1000000002"};
} // namespace

GameSettings* GameSettings::_instance = nullptr;

const int GameSettings::GAME_VERSION = 3;
// The project's version (CMakeLists.txt), so that the title, --version and the package agree.
const std::string GameSettings::GAME_VERSION_STR = VELQUOR_VERSION_STRING;
const int GameSettings::REWARD_VIEW_TASK = 15;
const int GameSettings::REWARD_VIEW_MINUTE = 15;
int GameSettings::TEST_MODE = 0;
const std::string GameSettings::CRYPT_KEY = cryptKeyFromBuild();

GameSettings* GameSettings::getInstance() {
    if (!_instance) {
        _instance = new GameSettings();
    }
    return _instance;
}

void GameSettings::deleteInstance() {
    delete _instance;
    // Resetting the pointer lets the next getInstance create a fresh object.
    _instance = nullptr;
}

std::string GameSettings::getOtherAppStoreURL(GAMEAPP_TYPE type) {
    // Every type other than GAMEAPP_SIBLING selects entry 0, so both link tables must keep the
    // same order.
    const int index = type == GAMEAPP_SIBLING ? 1 : 0;
    const vq::Application* app = vq::Application::getInstance();
    if (!app) {
        return "";
    }
    switch (app->getTargetPlatform()) {
    case vq::Application::Platform::ANDROID:
        return std::string("market://details?id=") + kAndroidPackages[index];
    case vq::Application::Platform::IPHONE:
    case vq::Application::Platform::IPAD:
        return std::string("itms-apps://itunes.apple.com/app/id") + kAppleStoreIds[index];
    default:
        return "";
    }
}

// The desktop window's own keys: F11 or Alt+Enter toggles full screen, F12
// writes a screenshot into the writable folder.

#include "engine/base/Log.h"
#include "engine/base/NoFollowFile.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/SdlEventHandler.h"
#include "engine/platform/desktop/WindowView.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <ctime>

namespace vq {

namespace {

// screenshots/velquor-20261224-101530.png, and -2, -3 ... within the same second.
std::string screenshotName() {
    // Both values outlive the call. The first capture of a second gets count 1 and the plain name,
    // the next two in that second get 2 and 3 and so end in -2 and -3, and a new second starts
    // again at 1.
    static std::time_t lastStamp = 0;
    static int sameSecond = 0;
    const std::time_t now = std::time(nullptr);
    sameSecond = now == lastStamp ? sameSecond + 1 : 1;
    lastStamp = now;
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("screenshots/velquor-") + stamp;
    if (sameSecond > 1) {
        name += "-" + std::to_string(sameSecond);
    }
    return name + ".png";
}

} // namespace

bool SdlEventHandler::isWindowKey(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    // Enter needs Alt, and KMOD_ALT covers the left and the right one. F11 and F12 count whatever
    // modifiers are held.
    return key == SDLK_F11 || key == SDLK_F12 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

bool SdlEventHandler::handleWindowKey(const SDL_Event& event) {
    if (!isWindowKey(event)) {
        return false;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    if (key != SDLK_F12) {
        _view->toggleFullscreen();
        Director::markSceneDirty();
        return true;
    }
    if (NoFollowFile::prepareFolder(FileUtils::getInstance()->getWritablePath() + "screenshots") ==
        NoFollowFile::FolderState::LINKED) {
        return true; // said once, with a notice; nothing is written through the link
    }
    utils::captureScreen(
        [](bool ok, const std::string& path) {
            if (ok) {
                log("screenshot: %s", path.c_str());
            } else {
                logWarning("screenshot: %s could not be written", path.c_str());
            }
        },
        screenshotName());
    Director::markSceneDirty(); // the capture waits for a drawn frame
    return true;
}

// The flag is cleared before the release is sent, so a second call sends nothing more. With no
// Ctrl held the call has no effect.
void SdlEventHandler::releaseHeldKeys() {
    if (_ctrlDown) {
        _ctrlDown = false;
        Director::getInstance()->getEventDispatcher()->dispatchKey(KeyCode::KEY_CTRL, false);
    }
}

} // namespace vq

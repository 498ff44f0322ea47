#include "engine/render/ScreenCapture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <utility>

namespace vq::utils {

void captureScreen(std::function<void(bool ok, const std::string& fullPath)> callback, const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = FileUtils::isAbsolutePath(filename) ? filename : files->getWritablePath() + filename;
    Director* director = Director::getInstance();
    // The answer always comes through the queue, so callers never see it before they return.
    auto answer = [callback = std::move(callback), fullPath](bool ok) {
        if (!callback) {
            return;
        }
        Director::getInstance()->getScheduler()->runOnMainThread([callback, fullPath, ok]() { callback(ok, fullPath); });
    };
    if (filename.empty()) {
        log("screen capture: no file name given");
        answer(false);
        return;
    }
    Renderer* renderer = director->getRenderer();
    if (!renderer) {
        log("screen capture %s: nothing is drawn (no renderer)", fullPath.c_str());
        answer(false);
        return;
    }
    // A director that draws only changed frames must still draw the one we wait for.
    Director::markSceneDirty();
    renderer->requestCapture([answer, fullPath](bool ok, Image& pixels) {
        bool saved = false;
        if (!ok) {
            log("screen capture %s: the frame could not be read", fullPath.c_str());
        } else {
            saved = pixels.saveToFile(fullPath);
        }
        // A file that was just written must be found by the next lookups.
        FileUtils::getInstance()->purgeCachedEntries();
        answer(saved);
    });
}

} // namespace vq::utils

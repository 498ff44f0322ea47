#include "ui/ScenePreparation.h"

#include "engine/platform/BackgroundWork.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <utility>

namespace ScenePreparation {

void onMainThread(std::function<void()> step) {
    if (!step) {
        return;
    }
    // Background work on the main thread (a browser page) queues its steps
    // too, so each runs at a frame of its own.
    if (vq::TextureCache::isMainThread() && !vq::isInBackgroundWork()) {
        step();
        return;
    }
    vq::Director::getInstance()->getScheduler()->runOnMainThread(std::move(step));
}

} // namespace ScenePreparation

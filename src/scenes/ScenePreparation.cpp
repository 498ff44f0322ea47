/*
 * Runs a step in place when the caller is on the main thread and otherwise queues it with the
 * scheduler; an empty step is dropped.
 */
#include "scenes/ScenePreparation.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <utility>

namespace ScenePreparation {

void onMainThread(std::function<void()> step) {
    if (!step) {
        return;
    }
    if (vq::TextureCache::isMainThread()) {
        step();
        return;
    }
    vq::Director::getInstance()->getScheduler()->runOnMainThread(std::move(step));
}

} // namespace ScenePreparation

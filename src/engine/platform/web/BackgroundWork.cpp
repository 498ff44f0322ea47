#include "engine/platform/BackgroundWork.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <memory>
#include <utility>

namespace vq {

void runInBackground(std::function<void()> work) {
    // Two hops through the main-thread queue: the frame that asked is drawn
    // (the player sees the loading screen), the next one is drawn too, then
    // the work runs at the start of the one after.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
    scheduler->runOnMainThread([scheduler, shared]() { scheduler->runOnMainThread([shared]() { (*shared)(); }); });
}

} // namespace vq

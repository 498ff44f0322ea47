#include "engine/platform/BackgroundWork.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <deque>
#include <memory>
#include <utility>

namespace vq {

namespace {
// Work given to runInBackground is running now (on the page's one thread).
int backgroundDepth = 0;

// The pieces runSlice was given, oldest first, and whether a frame is
// already asked to run the next one.
std::deque<std::function<void()>>& slices() {
    static std::deque<std::function<void()>> pieces;
    return pieces;
}
bool sliceAsked = false;

// One piece, then the next frame asked for the one after: a function the
// main-thread queue runs posts into the queue of the next frame.
void runOneSlice() {
    sliceAsked = false;
    if (slices().empty()) {
        return;
    }
    std::function<void()> piece = std::move(slices().front());
    slices().pop_front();
    if (!slices().empty()) {
        sliceAsked = true;
        Director::getInstance()->getScheduler()->runOnMainThread(runOneSlice);
    }
    piece();
}
} // namespace

void runInBackground(std::function<void()> work) {
    // Two hops through the main-thread queue: the frame that asked is drawn
    // (the player sees the loading screen), the next one is drawn too, then
    // the work runs at the start of the one after. What it hands to the
    // main thread (ScenePreparation's steps, its completion) is queued and
    // runs at the next frame, not inside this one.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
    scheduler->runOnMainThread([scheduler, shared]() {
        scheduler->runOnMainThread([shared]() {
            ++backgroundDepth;
            (*shared)();
            --backgroundDepth;
        });
    });
}

bool isInBackgroundWork() { return backgroundDepth > 0; }

void runSlice(std::function<void()> piece) {
    if (!piece) {
        return;
    }
    slices().push_back(std::move(piece));
    if (!sliceAsked) {
        sliceAsked = true;
        Director::getInstance()->getScheduler()->runOnMainThread(runOneSlice);
    }
}

} // namespace vq

/*
 * Runs work on a detached thread of its own, marked by a thread-local flag, while slices run at
 * once on the calling thread.
 */
#include "engine/platform/BackgroundWork.h"

#include <thread>
#include <utility>

namespace vq {

namespace {
thread_local bool inBackgroundWork = false;
} // namespace

void runInBackground(std::function<void()> work) {
    std::thread([work = std::move(work)]() {
        inBackgroundWork = true;
        work();
    }).detach();
}

bool isInBackgroundWork() { return inBackgroundWork; }

void runSlice(std::function<void()> piece) {
    if (piece) {
        piece();
    }
}

} // namespace vq

#include "engine/platform/BackgroundWork.h"

#include <thread>
#include <utility>

namespace vq {

void runInBackground(std::function<void()> work) { std::thread(std::move(work)).detach(); }

} // namespace vq

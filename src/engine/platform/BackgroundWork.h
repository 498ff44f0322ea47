#pragma once

#include <functional>

namespace vq {

// Runs work away from the frame that asked for it: on a thread of its own
// on the desktop; in a browser page, which has one thread, on the main thread
// at a later frame, after the frame that asked was drawn. The work must hand
// its results to the main thread through the scheduler's main-thread queue
// either way, so the caller cannot tell the two apart.
void runInBackground(std::function<void()> work);

} // namespace vq

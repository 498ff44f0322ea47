#pragma once

#include <functional>

namespace vq {

// Runs work away from the frame that asked for it: on a thread of its own
// on the desktop; in a browser page, which has one thread, on the main thread
// at a later frame, after the frame that asked was drawn. The work must hand
// its results to the main thread through the scheduler's main-thread queue
// either way, so the caller cannot tell the two apart.
void runInBackground(std::function<void()> work);

// Whether the caller runs inside work given to runInBackground. In a page
// that work runs on the main thread, so this is how a step that belongs to
// the main thread knows it should still go through the main-thread queue:
// each step queued there runs at a later frame, and the preparation is
// spread over frames instead of freezing the page for all of it at once.
bool isInBackgroundWork();

// Runs a piece of main-thread work that can wait a few frames (a sound's
// preload): at once on the desktop; in a page, at a later frame, one piece a
// frame, in the order given, so that long pieces (a preload decodes a whole
// sound on the page's one thread) never pile up in one frame. Only for work
// whose result nothing waits for: what is not ready yet is done on demand.
void runSlice(std::function<void()> piece);

} // namespace vq

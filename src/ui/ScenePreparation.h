#pragma once

#include <functional>

// The preparation step of a big scene runs on the loading scene's thread.
// The engine lets that thread read files and add sprite sheets and preload
// pictures (they join their caches through the main-thread queue), but
// widgets, listeners, actions, reference counts and the audio manager belong
// to the main thread: such steps go through here.
namespace ScenePreparation {

// Runs the step on the main thread: at once when called there, else queued,
// in order, before the loading scene hears that the preparation has ended.
void onMainThread(std::function<void()> step);

} // namespace ScenePreparation

#pragma once

#include <functional>

namespace vq {

// State of one track of the track player.
enum class AudioState {
    ERROR = -1,       // no such track (never played, stopped or finished)
    INITIALIZING = 0, // accepted, not yet sounding
    PLAYING = 1,
    PAUSED = 2,
};

// Hands a function to the main thread. The back-ends deliver finish and
// preload callbacks through one of these because the sound device reports
// from its own thread.
using MainThreadPoster = std::function<void(std::function<void()>)>;

} // namespace vq

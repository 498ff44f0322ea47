#pragma once

#include "engine/audio/AudioTypes.h"

#include <memory>

namespace vq {

class AudioBackend;
class NullAudioBackend;
class SimplePlayer;
class TrackPlayer;

// Chooses and owns the process's sound back-end.
//
// A headless run (and a test) uses the null back-end, which needs no device
// and plays nothing. The desktop opens the sound device through SDL2_mixer;
// when that fails the game goes on silently with the null back-end, logged once.
// Main thread only.
class AudioSystem {
public:
    // Replaces the current back-end by the one chosen for the run.
    static AudioBackend* start(bool headless);
    // Replaces the current back-end by a fresh null one. Callbacks go through
    // the poster (default: the director's main-thread queue).
    static NullAudioBackend* startNull(MainThreadPoster poster = nullptr);
    // Takes over a back-end made elsewhere.
    static AudioBackend* install(std::unique_ptr<AudioBackend> backend);

    // The current back-end. Made on first use: SDL2_mixer when the
    // application runs on the desktop (not headless, with its window open),
    // else the null back-end.
    static AudioBackend* getBackend();
    static TrackPlayer* getTrackPlayer();
    static SimplePlayer* getSimplePlayer();
    // The null back-end when it is the current one, else nullptr.
    static NullAudioBackend* getNullBackend();

    // Stops everything and closes the device.
    static void shutdown();

    // Posts to the director's main-thread queue.
    static MainThreadPoster mainThreadPoster();
};

} // namespace vq

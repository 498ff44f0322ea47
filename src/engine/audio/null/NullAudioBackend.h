/*
 * Bundles a silent track player and a silent simple player as members, so the pointers it hands
 * out live exactly as long as the back-end itself.
 */
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/null/NullSimplePlayer.h"
#include "engine/audio/null/NullTrackPlayer.h"

namespace vq {

// The silent back-end of headless runs and tests.
class NullAudioBackend : public AudioBackend {
public:
    // Without a poster the track player runs its callbacks directly on the calling thread.
    explicit NullAudioBackend(MainThreadPoster poster = nullptr) : _tracks(std::move(poster)) {}

    TrackPlayer* getTrackPlayer() override { return &_tracks; }
    SimplePlayer* getSimplePlayer() override { return &_simple; }
    const char* getName() const override { return "null"; }

    NullTrackPlayer& tracks() { return _tracks; }
    NullSimplePlayer& simple() { return _simple; }

private:
    NullTrackPlayer _tracks;
    NullSimplePlayer _simple;
};

} // namespace vq

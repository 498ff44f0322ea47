#pragma once

namespace vq {

class SimplePlayer;
class TrackPlayer;

// One sound back-end: the two players that share its device.
class AudioBackend {
public:
    AudioBackend() = default;
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    virtual TrackPlayer* getTrackPlayer() = 0;
    virtual SimplePlayer* getSimplePlayer() = 0;
    // "sdl" or "null".
    virtual const char* getName() const = 0;
};

} // namespace vq

#pragma once

#include "engine/audio/AudioTypes.h"

#include <functional>
#include <string>

namespace vq {

// The general player: any number of tracks at once, each with its own id,
// volume, state and finish callback. Files are looked up through FileUtils.
//
// Main thread only, except preload(), which the loading thread may call.
class TrackPlayer {
public:
    static constexpr int INVALID_ID = -1;
    // Called on the main thread when a track reaches its end by itself (not
    // when it is stopped), with the id and the file it was played with.
    using FinishCallback = std::function<void(int id, const std::string& file)>;
    using PreloadCallback = std::function<void(bool loaded)>;

    TrackPlayer() = default;
    virtual ~TrackPlayer() = default;
    TrackPlayer(const TrackPlayer&) = delete;
    TrackPlayer& operator=(const TrackPlayer&) = delete;

    // Starts a track; INVALID_ID when the file cannot be played.
    virtual int play(const std::string& file, bool loop, float volume) = 0;
    int play(const std::string& file) { return play(file, false, 1.0f); }

    virtual void setVolume(int id, float volume) = 0;
    virtual float getVolume(int id) const = 0;
    virtual AudioState getState(int id) const = 0;
    virtual bool isLoop(int id) const = 0;

    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;

    virtual void setFinishCallback(int id, FinishCallback callback) = 0;

    // Loads a file into the cache; the callback (if any) runs on the main thread.
    virtual void preload(const std::string& file, PreloadCallback callback) = 0;
    void preload(const std::string& file) { preload(file, nullptr); }
    // Drops a cached file, stopping the tracks that play it.
    virtual void uncache(const std::string& file) = 0;
    virtual void uncacheAll() = 0;
    // Stops everything and empties the cache; the player stays usable.
    virtual void end() = 0;
};

} // namespace vq

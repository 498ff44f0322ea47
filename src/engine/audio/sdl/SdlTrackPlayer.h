#pragma once

#include "engine/audio/TrackPlayer.h"
#include "engine/audio/sdl/SdlMixerDevice.h"

#include <map>
#include <string>

namespace vq {

// The track player on SDL2_mixer: every track is a decoded chunk on a mixing
// channel of its own.
class SdlTrackPlayer : public TrackPlayer, private SdlChannelOwner {
public:
    SdlTrackPlayer(SdlMixerDevice& device, MainThreadPoster poster);
    ~SdlTrackPlayer() override;

    int play(const std::string& file, bool loop, float volume) override;
    using TrackPlayer::play;
    void setVolume(int id, float volume) override;
    float getVolume(int id) const override;
    AudioState getState(int id) const override;
    bool isLoop(int id) const override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void setFinishCallback(int id, FinishCallback callback) override;
    void preload(const std::string& file, PreloadCallback callback) override;
    using TrackPlayer::preload;
    void uncache(const std::string& file) override;
    void uncacheAll() override;
    void end() override;

private:
    struct Track {
        std::string file;
        std::string key; // the cache's key of the file
        int channel = -1;
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;
        FinishCallback onFinish;
    };

    void onChannelFinished(int channel, int token) override;

    SdlMixerDevice& _device;
    MainThreadPoster _poster;
    SdlMixerDevice::ChunkCache _cache;
    std::map<int, Track> _tracks;
    int _nextId = 0;
};

// Mixer volumes are 0..128.
int toMixerVolume(float volume);

} // namespace vq

#pragma once

#include "engine/audio/TrackPlayer.h"
#include "engine/audio/sdl/SdlMixerDevice.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vq {

// The track player on SDL2_mixer: every track is a decoded chunk on a mixing
// channel of its own.
//
// A long file that is not cached yet (music) is decoded on a worker thread
// so that starting it does not stall the frame; meanwhile the track already
// counts as playing and keeps its volume and pause, and it starts sounding
// when the decoding is done. Short files (effects, voices) decode at once.
class SdlTrackPlayer : public TrackPlayer, private SdlChannelOwner {
public:
    // Files at least this big (bytes) that are not cached decode in the background.
#if defined(__EMSCRIPTEN__)
    // A browser page without cross-origin isolation has no threads: every
    // file decodes where it is played.
    static constexpr long long kBackgroundDecodeBytes = 0x7fffffffffffffffLL;
#else
    static constexpr long long kBackgroundDecodeBytes = 64 * 1024;
#endif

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

    // Tests lower it to see the background path with small files.
    void setBackgroundDecodeBytes(long long bytes) { _backgroundDecodeBytes = bytes; }

private:
    struct Track {
        std::string file;
        std::string key; // the cache's key of the file
        int channel = -1; // -1 while the file is being decoded
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;
        FinishCallback onFinish;
    };

    void onChannelFinished(int channel, int token) override;
    // Puts the track on a channel and starts it; false when that fails.
    bool start(int id, Track& track, Mix_Chunk* chunk);
    // The worker thread's decoding is done (main thread).
    void onDecoded(const std::string& key, bool ok);
    void requestDecode(const std::string& file);
    void decodeLoop();
    void stopWorker();

    SdlMixerDevice& _device;
    MainThreadPoster _poster;
    SdlMixerDevice::ChunkCache _cache;
    std::map<int, Track> _tracks;
    int _nextId = 0;
    long long _backgroundDecodeBytes = kBackgroundDecodeBytes;

    // The decoding worker, started on first need.
    std::thread _worker;
    std::mutex _workMutex;
    std::condition_variable _workReady;
    std::deque<std::string> _work;
    bool _quit = false;
    // Lets a decoding report that arrives after the player went away see that.
    std::shared_ptr<SdlTrackPlayer*> _alive;
};

// Mixer volumes are 0..128.
int toMixerVolume(float volume);

} // namespace vq

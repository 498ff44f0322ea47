#pragma once

#include "engine/audio/AudioTypes.h"

#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vq {

// Told on the main thread when a channel it was given has finished by itself.
class SdlChannelOwner {
public:
    virtual void onChannelFinished(int channel, int token) = 0;

protected:
    ~SdlChannelOwner() = default;
};

// The opened SDL2_mixer device shared by both players: it hands out mixing
// channels (more are allocated as needed) and brings the mixer's "channel
// finished" notice, which comes on the audio thread, to the main thread.
class SdlMixerDevice {
public:
    static constexpr int kMaxChannels = 256;

    // Opens the sound device; nullptr (and *error filled) when there is none.
    static std::unique_ptr<SdlMixerDevice> open(MainThreadPoster poster, std::string* error);
    ~SdlMixerDevice();
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    // A free channel now owned by owner (token comes back with the finish
    // notice), or -1 when all kMaxChannels are busy.
    int acquireChannel(SdlChannelOwner* owner, int token);
    // Stops the channel if it still sounds and makes it free; a finish notice
    // already under way for it is dropped.
    void releaseChannel(int channel);
    // Releases the channels of the sounds (records with `key` and `channel`)
    // that play the cache key, or of all of them when key is null, and
    // forgets those sounds.
    template <typename Sounds>
    void releaseSounds(Sounds& sounds, const std::string* key) {
        for (auto it = sounds.begin(); it != sounds.end();) {
            if (key == nullptr || it->second.key == *key) {
                releaseChannel(it->second.channel);
                it = sounds.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Decoded sounds by full path, shared by nobody else: each player keeps
    // its own cache. Thread-safe.
    class ChunkCache {
    public:
        ~ChunkCache();
        // The cached chunk, loading it on a miss; nullptr (logged) when the
        // file is missing or cannot be decoded.
        Mix_Chunk* get(const std::string& file);
        bool contains(const std::string& file) const;
        // Frees the chunk; the caller has stopped every channel playing it.
        void drop(const std::string& file);
        void clear();
        static std::string keyOf(const std::string& file);

    private:
        mutable std::mutex _mutex;
        std::map<std::string, Mix_Chunk*> _chunks;
    };

private:
    explicit SdlMixerDevice(MainThreadPoster poster);
    static void channelFinishedOnAudioThread(int channel);
    void channelFinishedOnMainThread(int channel, uint32_t generation);

    struct Slot {
        SdlChannelOwner* owner = nullptr;
        int token = -1;
    };

    MainThreadPoster _poster;
    // Main thread only.
    std::vector<Slot> _slots;
    int _allocated = 0;
    // Bumped each time a channel changes hands; read on the audio thread.
    std::array<std::atomic<uint32_t>, kMaxChannels> _generations{};
    // Lets a notice that arrives after the device closed find that out.
    std::shared_ptr<SdlMixerDevice*> _alive;
};

} // namespace vq

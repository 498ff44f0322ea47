/*
 * Opens the SDL2_mixer device, lends its channels to owners and carries each finish notice from
 * the audio thread to the main thread. A channel's generation number ties this together:
 * acquiring, releasing and finishing each bump it, and a posted notice counts only while the
 * number it carries still matches. The audio thread touches just the generations, the poster and
 * the liveness pointer, while the slots stay with the main thread. ChunkCache is separate from the
 * channels and guards its map with its own mutex.
 */
#include "engine/audio/sdl/SdlMixerDevice.h"

#include "engine/audio/sdl/AlsaMessages.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>

namespace vq {

namespace {
// The mixer has one global finish hook; it reaches the open device through this.
std::atomic<SdlMixerDevice*> openDevice{nullptr};
constexpr int kInitialChannels = 16;
} // namespace

// One device may be open at a time, because the finish hook finds it through a single global
// pointer. A failure undoes the steps already taken.
std::unique_ptr<SdlMixerDevice> SdlMixerDevice::open(MainThreadPoster poster, std::string* error) {
    auto fail = [error](const char* what) {
        if (error) {
            *error = std::string(what) + ": " + SDL_GetError();
        }
        return nullptr;
    };
    if (openDevice.load() != nullptr) {
        if (error) {
            *error = "the sound device is already open";
        }
        return nullptr;
    }
    routeAlsaMessagesToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return fail("SDL audio");
    }
    // Ogg Vorbis is what the game ships; the other decoders load on demand.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The error text is built before the shutdown calls, which could replace what
        // SDL_GetError() returns.
        auto result = fail("Mix_OpenAudio");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    std::unique_ptr<SdlMixerDevice> device(new SdlMixerDevice(std::move(poster)));
    // The mixer reports how many channels it really has, and that count sizes the slots.
    device->_allocated = Mix_AllocateChannels(kInitialChannels);
    device->_slots.resize(static_cast<size_t>(device->_allocated));
    // Stored before the hook is installed, so the first notice already finds the device.
    openDevice.store(device.get());
    Mix_ChannelFinished(&SdlMixerDevice::channelFinishedOnAudioThread);
    return device;
}

SdlMixerDevice::SdlMixerDevice(MainThreadPoster poster)
    : _poster(std::move(poster)), _alive(std::make_shared<SdlMixerDevice*>(this)) {}

SdlMixerDevice::~SdlMixerDevice() {
    // Unhooking takes the mixer's lock, so no notice is running once it returns.
    Mix_ChannelFinished(nullptr);
    openDevice.store(nullptr);
    *_alive = nullptr;
    // With the hook gone, halting every channel here posts no more notices.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Takes the lowest free slot. When none is free the channel count doubles (16, 32, 64, 128, 256)
// and the search runs once more, now finding the first new slot.
int SdlMixerDevice::acquireChannel(SdlChannelOwner* owner, int token) {
    for (int channel = 0; channel < _allocated; ++channel) {
        Slot& slot = _slots[static_cast<size_t>(channel)];
        if (slot.owner == nullptr) {
            slot.owner = owner;
            slot.token = token;
            _generations[static_cast<size_t>(channel)].fetch_add(1);
            return channel;
        }
    }
    if (_allocated >= kMaxChannels) {
        log("audio: all %d channels are busy", kMaxChannels);
        return -1;
    }
    const int first = _allocated;
    _allocated = Mix_AllocateChannels(std::min(kMaxChannels, _allocated * 2));
    _slots.resize(static_cast<size_t>(_allocated));
    // The mixer gave no additional channels, so searching again would never end.
    if (first >= _allocated) {
        return -1;
    }
    return acquireChannel(owner, token);
}

void SdlMixerDevice::releaseChannel(int channel) {
    // A sound without a channel carries -1, which makes this a harmless no-op for it.
    if (channel < 0 || channel >= _allocated) {
        return;
    }
    // Halting reports the channel as finished (synchronously); the bump
    // below makes that notice stale, so the owner hears nothing of it.
    Mix_HaltChannel(channel);
    // Panning stays on a channel across sounds, and playEffect sets it only when off centre, so it
    // is put back here for the next user.
    Mix_SetPanning(channel, 255, 255);
    // For example, a channel acquired at generation 5 posts its notice with 5; this makes it 6,
    // and the main thread drops the notice.
    _generations[static_cast<size_t>(channel)].fetch_add(1);
    _slots[static_cast<size_t>(channel)] = Slot{};
}

void SdlMixerDevice::channelFinishedOnAudioThread(int channel) {
    SdlMixerDevice* device = openDevice.load();
    if (device == nullptr || channel < 0 || channel >= kMaxChannels) {
        return;
    }
    const uint32_t generation = device->_generations[static_cast<size_t>(channel)].load();
    std::weak_ptr<SdlMixerDevice*> alive = device->_alive;
    // Without a poster the notice ends here and the channel stays taken until releaseChannel.
    if (!device->_poster) {
        return;
    }
    device->_poster([alive, channel, generation] {
        auto pointer = alive.lock();
        if (pointer && *pointer) {
            (*pointer)->channelFinishedOnMainThread(channel, generation);
        }
    });
}

void SdlMixerDevice::channelFinishedOnMainThread(int channel, uint32_t generation) {
    if (channel >= _allocated || _generations[static_cast<size_t>(channel)].load() != generation) {
        return;
    }
    // The slot is copied and cleared before the owner is told, so the owner can acquire a channel
    // from inside its callback, even this same one.
    Slot slot = _slots[static_cast<size_t>(channel)];
    if (slot.owner == nullptr) {
        return;
    }
    Mix_SetPanning(channel, 255, 255);
    _generations[static_cast<size_t>(channel)].fetch_add(1);
    _slots[static_cast<size_t>(channel)] = Slot{};
    slot.owner->onChannelFinished(channel, slot.token);
}

// --- ChunkCache ---

SdlMixerDevice::ChunkCache::~ChunkCache() { clear(); }

// Names that resolve to the same full path share one entry; an unresolved name serves as its own
// key.
std::string SdlMixerDevice::ChunkCache::keyOf(const std::string& file) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    return full.empty() ? file : full;
}

Mix_Chunk* SdlMixerDevice::ChunkCache::get(const std::string& file) {
    const std::string key = keyOf(file);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _chunks.find(key);
        if (it != _chunks.end()) {
            return it->second;
        }
    }
    // Decode outside the lock: the loading thread preloads while the main thread plays.
    std::vector<uint8_t> data;
    if (file.empty() || !FileUtils::getInstance()->getContents(file, data) || data.empty()) {
        logWarning("audio: %s is not found or read faild.", file.c_str());
        return nullptr;
    }
    // The stream only points into data. That is enough here, since the chunk is decoded into
    // memory of its own before data goes away; the 1 below makes the loader close the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) {
        logWarning("audio: cannot decode %s: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    // If two threads decode the same file, the first to insert wins and both return its chunk.
    auto [it, inserted] = _chunks.emplace(key, chunk);
    if (!inserted) {
        Mix_FreeChunk(chunk); // another thread loaded it meanwhile
    }
    return it->second;
}

bool SdlMixerDevice::ChunkCache::contains(const std::string& file) const {
    const std::string key = keyOf(file);
    std::lock_guard<std::mutex> lock(_mutex);
    return _chunks.count(key) != 0;
}

void SdlMixerDevice::ChunkCache::drop(const std::string& file) {
    const std::string key = keyOf(file);
    Mix_Chunk* chunk = nullptr;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _chunks.find(key);
        if (it == _chunks.end()) {
            return;
        }
        chunk = it->second;
        _chunks.erase(it);
    }
    // The entry is already out of the map, so the chunk is freed without holding the lock.
    Mix_FreeChunk(chunk);
}

void SdlMixerDevice::ChunkCache::clear() {
    std::map<std::string, Mix_Chunk*> chunks;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        chunks.swap(_chunks);
    }
    for (auto& entry : chunks) {
        Mix_FreeChunk(entry.second);
    }
}

} // namespace vq

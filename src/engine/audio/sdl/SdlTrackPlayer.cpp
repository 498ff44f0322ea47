/*
 * Plays each track as a decoded chunk on its own channel, keyed by an id that is also the
 * channel's token. play() starts cached or small files at once; a large one is stored without a
 * channel and queued for the worker, which fills the cache and posts onDecoded() to start the
 * waiting tracks. _tracks belongs to the main thread, while the worker shares only the locked
 * queue and the cache. A natural end arrives through onChannelFinished(), whereas stopping or
 * uncaching releases the channel and so silences its notice.
 */
#include "engine/audio/sdl/SdlTrackPlayer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vq {

int toMixerVolume(float volume) {
    // Written as a negation because comparisons with NaN are false. Above zero, 0.5 gives 64, and
    // 1.5 is capped to 128.
    if (!(volume > 0.0f)) {
        return 0; // also NaN
    }
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

SdlTrackPlayer::SdlTrackPlayer(SdlMixerDevice& device, MainThreadPoster poster)
    : _device(device), _poster(std::move(poster)), _alive(std::make_shared<SdlTrackPlayer*>(this)) {}

SdlTrackPlayer::~SdlTrackPlayer() {
    *_alive = nullptr;
    // The worker is joined before end() empties the cache, so it cannot put a chunk back
    // afterwards.
    stopWorker();
    end();
}

// On failure the track keeps channel -1 and the caller has to discard it; a channel already taken
// is given back here.
bool SdlTrackPlayer::start(int id, Track& track, Mix_Chunk* chunk) {
    const int channel = _device.acquireChannel(this, id);
    if (channel < 0) {
        return false;
    }
    Mix_Volume(channel, toMixerVolume(track.volume));
    if (Mix_PlayChannel(channel, chunk, track.loop ? -1 : 0) < 0) {
        _device.releaseChannel(channel);
        return false;
    }
    track.channel = channel;
    return true;
}

int SdlTrackPlayer::play(const std::string& file, bool loop, float volume) {
    Track track;
    track.file = file;
    track.key = SdlMixerDevice::ChunkCache::keyOf(file);
    track.loop = loop;
    track.volume = volume;
    const bool cached = _cache.contains(file);
    // With the default limit a file of 65536 bytes goes to the worker and one of 65535 is decoded
    // here. Without a poster the worker could not report to the main thread, so every file is
    // decoded here.
    if (!cached && _poster && FileUtils::getFileSize(track.key) >= _backgroundDecodeBytes) {
        // Sounds once the worker has decoded it; until then it waits without a channel.
        const int id = _nextId++;
        // Stored before the request, so that the report finds the track.
        _tracks[id] = std::move(track);
        requestDecode(file);
        return id;
    }
    Mix_Chunk* chunk = _cache.get(file);
    if (chunk == nullptr) {
        return INVALID_ID;
    }
    const int id = _nextId++;
    if (!start(id, track, chunk)) {
        return INVALID_ID;
    }
    _tracks[id] = std::move(track);
    return id;
}

void SdlTrackPlayer::requestDecode(const std::string& file) {
    {
        std::lock_guard<std::mutex> lock(_workMutex);
        _work.push_back(file);
        // The thread is created with the first request and then reused for later ones.
        if (!_worker.joinable()) {
            _quit = false;
            _worker = std::thread(&SdlTrackPlayer::decodeLoop, this);
        }
    }
    _workReady.notify_one();
}

void SdlTrackPlayer::decodeLoop() {
    // The posted report holds this weak pointer instead of the player, since it may run after the
    // player is destroyed.
    std::weak_ptr<SdlTrackPlayer*> alive = _alive;
    for (;;) {
        std::string file;
        {
            std::unique_lock<std::mutex> lock(_workMutex);
            _workReady.wait(lock, [this] { return _quit || !_work.empty(); });
            // Quitting comes before remaining work, so queued files are abandoned at shutdown.
            if (_quit) {
                return;
            }
            file = std::move(_work.front());
            _work.pop_front();
        }
        // Only success is passed on; the chunk waits in the cache. A file queued twice is found
        // there the second time and simply reported again.
        const bool ok = _cache.get(file) != nullptr;
        const std::string key = SdlMixerDevice::ChunkCache::keyOf(file);
        _poster([alive, key, ok] {
            auto player = alive.lock();
            if (player && *player) {
                (*player)->onDecoded(key, ok);
            }
        });
    }
}

void SdlTrackPlayer::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(_workMutex);
        _quit = true;
        _work.clear();
    }
    _workReady.notify_all();
    // The join waits for a file that is being decoded at this moment; decoding is not interrupted.
    if (_worker.joinable()) {
        _worker.join();
    }
}

// Several tracks may wait for the same file, so all of them are visited. Those that already have a
// channel are left alone, which makes a repeated report harmless, and paused ones wait for
// resume().
void SdlTrackPlayer::onDecoded(const std::string& key, bool ok) {
    for (auto it = _tracks.begin(); it != _tracks.end();) {
        Track& track = it->second;
        if (track.key != key || track.channel >= 0 || track.paused) {
            ++it;
            continue;
        }
        Mix_Chunk* chunk = ok ? _cache.get(track.file) : nullptr;
        if (chunk == nullptr || !start(it->first, track, chunk)) {
            it = _tracks.erase(it); // it cannot play after all
        } else {
            ++it;
        }
    }
}

void SdlTrackPlayer::setVolume(int id, float volume) {
    auto it = _tracks.find(id);
    if (it == _tracks.end()) {
        return;
    }
    // Stored as given, so getVolume() returns 1.5 for 1.5 although the mixer plays at full level.
    // A track without a channel gets the value in start().
    it->second.volume = volume;
    // Channel -1 would mean every channel to the mixer.
    if (it->second.channel >= 0) {
        Mix_Volume(it->second.channel, toMixerVolume(volume));
    }
}

float SdlTrackPlayer::getVolume(int id) const {
    auto it = _tracks.find(id);
    return it == _tracks.end() ? 0.0f : it->second.volume;
}

AudioState SdlTrackPlayer::getState(int id) const {
    auto it = _tracks.find(id);
    // A finished or stopped track has no record any more, so it reads as ERROR, like an id that
    // never existed.
    if (it == _tracks.end()) {
        return AudioState::ERROR;
    }
    return it->second.paused ? AudioState::PAUSED : AudioState::PLAYING;
}

bool SdlTrackPlayer::isLoop(int id) const {
    auto it = _tracks.find(id);
    return it != _tracks.end() && it->second.loop;
}

void SdlTrackPlayer::pause(int id) {
    auto it = _tracks.find(id);
    if (it != _tracks.end() && !it->second.paused) {
        it->second.paused = true;
        if (it->second.channel >= 0) {
            // A track without a channel has only the flag set, and onDecoded() passes it over
            // because of that flag.
            Mix_Pause(it->second.channel);
        }
    }
}

void SdlTrackPlayer::resume(int id) {
    auto it = _tracks.find(id);
    if (it == _tracks.end() || !it->second.paused) {
        return;
    }
    Track& track = it->second;
    track.paused = false;
    if (track.channel >= 0) {
        Mix_Resume(track.channel);
    } else if (_cache.contains(track.file)) {
        // Decoded while paused: it starts now.
        onDecoded(track.key, true);
    }
}

void SdlTrackPlayer::stop(int id) {
    auto it = _tracks.find(id);
    if (it != _tracks.end()) {
        // The release makes a pending finish notice stale, so a stopped track does not call its
        // finish callback.
        _device.releaseChannel(it->second.channel);
        _tracks.erase(it);
    }
}

void SdlTrackPlayer::stopAll() { _device.releaseSounds(_tracks, nullptr); }

void SdlTrackPlayer::pauseAll() {
    // pause() changes records but removes none, so the map can be walked directly, unlike in
    // resumeAll().
    for (auto& entry : _tracks) {
        pause(entry.first);
    }
}

void SdlTrackPlayer::resumeAll() {
    // The ids are copied first because erasing a track during the walk could invalidate the
    // iterator.
    std::vector<int> ids;
    for (auto& entry : _tracks) {
        ids.push_back(entry.first);
    }
    // resume() may start tracks (and drop ones that cannot play).
    for (int id : ids) {
        resume(id);
    }
}

void SdlTrackPlayer::setFinishCallback(int id, FinishCallback callback) {
    auto it = _tracks.find(id);
    if (it != _tracks.end()) {
        it->second.onFinish = std::move(callback);
    }
}

void SdlTrackPlayer::preload(const std::string& file, PreloadCallback callback) {
    // Decodes on the calling thread, whatever the file size; only the callback goes through the
    // poster.
    const bool loaded = _cache.get(file) != nullptr;
    if (!callback) {
        return;
    }
    if (_poster) {
        _poster([callback = std::move(callback), loaded] { callback(loaded); });
    } else {
        callback(loaded);
    }
}

void SdlTrackPlayer::uncache(const std::string& file) {
    // Free no chunk that a channel still reads.
    const std::string key = SdlMixerDevice::ChunkCache::keyOf(file);
    // This also drops tracks of the file that still wait for decoding; their channel -1 is ignored
    // by the device.
    _device.releaseSounds(_tracks, &key);
    _cache.drop(file);
}

void SdlTrackPlayer::uncacheAll() {
    stopAll();
    _cache.clear();
}

void SdlTrackPlayer::end() { uncacheAll(); }

void SdlTrackPlayer::onChannelFinished(int /*channel*/, int token) {
    auto it = _tracks.find(token);
    if (it == _tracks.end()) {
        return;
    }
    // The track is moved out and erased before its callback runs, so the callback can play or stop
    // tracks freely and already sees this id as gone.
    Track track = std::move(it->second);
    _tracks.erase(it);
    // Already on the main thread (the device brought the notice here).
    if (track.onFinish) {
        track.onFinish(token, track.file);
    }
}

} // namespace vq

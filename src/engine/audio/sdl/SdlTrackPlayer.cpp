#include "engine/audio/sdl/SdlTrackPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vq {

int toMixerVolume(float volume) {
    if (!(volume > 0.0f)) {
        return 0; // also NaN
    }
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

SdlTrackPlayer::SdlTrackPlayer(SdlMixerDevice& device, MainThreadPoster poster)
    : _device(device), _poster(std::move(poster)) {}

SdlTrackPlayer::~SdlTrackPlayer() { end(); }

int SdlTrackPlayer::play(const std::string& file, bool loop, float volume) {
    Mix_Chunk* chunk = _cache.get(file);
    if (chunk == nullptr) {
        return INVALID_ID;
    }
    const int id = _nextId++;
    const int channel = _device.acquireChannel(this, id);
    if (channel < 0) {
        return INVALID_ID;
    }
    Mix_Volume(channel, toMixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        _device.releaseChannel(channel);
        return INVALID_ID;
    }
    Track track;
    track.file = file;
    track.key = SdlMixerDevice::ChunkCache::keyOf(file);
    track.channel = channel;
    track.loop = loop;
    track.volume = volume;
    _tracks[id] = std::move(track);
    return id;
}

void SdlTrackPlayer::setVolume(int id, float volume) {
    auto it = _tracks.find(id);
    if (it != _tracks.end()) {
        it->second.volume = volume;
        Mix_Volume(it->second.channel, toMixerVolume(volume));
    }
}

float SdlTrackPlayer::getVolume(int id) const {
    auto it = _tracks.find(id);
    return it == _tracks.end() ? 0.0f : it->second.volume;
}

AudioState SdlTrackPlayer::getState(int id) const {
    auto it = _tracks.find(id);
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
        Mix_Pause(it->second.channel);
    }
}

void SdlTrackPlayer::resume(int id) {
    auto it = _tracks.find(id);
    if (it != _tracks.end() && it->second.paused) {
        it->second.paused = false;
        Mix_Resume(it->second.channel);
    }
}

void SdlTrackPlayer::stop(int id) {
    auto it = _tracks.find(id);
    if (it != _tracks.end()) {
        _device.releaseChannel(it->second.channel);
        _tracks.erase(it);
    }
}

void SdlTrackPlayer::stopAll() { _device.releaseSounds(_tracks, nullptr); }

void SdlTrackPlayer::pauseAll() {
    for (auto& entry : _tracks) {
        pause(entry.first);
    }
}

void SdlTrackPlayer::resumeAll() {
    for (auto& entry : _tracks) {
        resume(entry.first);
    }
}

void SdlTrackPlayer::setFinishCallback(int id, FinishCallback callback) {
    auto it = _tracks.find(id);
    if (it != _tracks.end()) {
        it->second.onFinish = std::move(callback);
    }
}

void SdlTrackPlayer::preload(const std::string& file, PreloadCallback callback) {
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
    Track track = std::move(it->second);
    _tracks.erase(it);
    // Already on the main thread (the device brought the notice here).
    if (track.onFinish) {
        track.onFinish(token, track.file);
    }
}

} // namespace vq

/*
 * Plays one piece of background music through the mixer's music stream and any number of effects
 * on channels borrowed from the device. An effect's id doubles as the channel token, so a finish
 * notice leads straight back to its record in _effects. Music bytes and effect chunks belong to
 * this player, and whatever sounds from them is stopped before they are freed.
 */
#include "engine/audio/sdl/SdlSimplePlayer.h"

#include "engine/audio/sdl/SdlTrackPlayer.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace vq {

SdlSimplePlayer::SdlSimplePlayer(SdlMixerDevice& device) : _device(device) {}

SdlSimplePlayer::~SdlSimplePlayer() { end(); }

// Music that is already loaded under the same key is kept, so playing after a preload does not
// read the file again. Otherwise the old music goes first, and a failure leaves none loaded.
bool SdlSimplePlayer::loadMusic(const std::string& file) {
    const std::string key = SdlMixerDevice::ChunkCache::keyOf(file);
    if (_music != nullptr && key == _musicKey) {
        return true;
    }
    // Must come before the read below, which overwrites the bytes the old music streams from.
    freeMusic();
    if (file.empty() || !FileUtils::getInstance()->getContents(file, _musicData) || _musicData.empty()) {
        logWarning("audio: %s is not found or read faild.", file.c_str());
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(_musicData.data(), static_cast<int>(_musicData.size()));
    _music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (_music == nullptr) {
        logWarning("audio: cannot decode %s: %s", file.c_str(), Mix_GetError());
        _musicData.clear();
        return false;
    }
    _musicKey = key;
    return true;
}

// The music is freed before its bytes, because it reads from them for as long as it exists.
void SdlSimplePlayer::freeMusic() {
    if (_music != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(_music);
        _music = nullptr;
    }
    _musicData.clear();
    _musicKey.clear();
}

void SdlSimplePlayer::preloadBackgroundMusic(const std::string& file) { loadMusic(file); }

void SdlSimplePlayer::playBackgroundMusic(const std::string& file, bool loop) {
    if (!loadMusic(file)) {
        return;
    }
    Mix_VolumeMusic(toMixerVolume(_musicVolume));
    // For music the count is the number of plays, so 1 plays it once; for channels, as in
    // playEffect, it is the number of repeats and 0 plays once.
    Mix_PlayMusic(_music, loop ? -1 : 1);
}

// Without release the music stays loaded, ready for the next play of the same file.
void SdlSimplePlayer::stopBackgroundMusic(bool release) {
    Mix_HaltMusic();
    if (release) {
        freeMusic();
    }
}

void SdlSimplePlayer::pauseBackgroundMusic() { Mix_PauseMusic(); }

void SdlSimplePlayer::resumeBackgroundMusic() { Mix_ResumeMusic(); }

// The mixer still reports paused music as playing, hence the separate pause check.
bool SdlSimplePlayer::isBackgroundMusicPlaying() const { return _music != nullptr && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlSimplePlayer::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(toMixerVolume(_musicVolume));
}

int SdlSimplePlayer::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    Mix_Chunk* chunk = _cache.get(file);
    if (chunk == nullptr) {
        return INVALID_ID;
    }
    const int id = _nextId++;
    const int channel = _device.acquireChannel(this, id);
    if (channel < 0) {
        return INVALID_ID;
    }
    Mix_Volume(channel, toMixerVolume(_effectsVolume * gain));
    // Equal-power pan: the centre keeps both sides at full level.
    const float p = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    // The far side is turned down and the near side stays full: p = 0.5 gives left 128 and right
    // 255. A NaN or infinite pan was already taken as centre, and a centred sound needs no call
    // since released channels have their panning reset.
    if (p != 0.0f) {
        const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
        const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
        Mix_SetPanning(channel, left, right);
    }
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        // Nothing started, so no finish notice would ever free the channel.
        _device.releaseChannel(channel);
        return INVALID_ID;
    }
    // The gain is kept so that setEffectsVolume can work out this effect's volume again.
    _effects[id] = Effect{SdlMixerDevice::ChunkCache::keyOf(file), channel, gain};
    return id;
}

// An id that has finished or was never given out is ignored, as in pauseEffect and resumeEffect.
void SdlSimplePlayer::stopEffect(int id) {
    auto it = _effects.find(id);
    if (it != _effects.end()) {
        _device.releaseChannel(it->second.channel);
        _effects.erase(it);
    }
}

void SdlSimplePlayer::pauseEffect(int id) {
    auto it = _effects.find(id);
    if (it != _effects.end()) {
        Mix_Pause(it->second.channel);
    }
}

void SdlSimplePlayer::resumeEffect(int id) {
    auto it = _effects.find(id);
    if (it != _effects.end()) {
        Mix_Resume(it->second.channel);
    }
}

void SdlSimplePlayer::stopAllEffects() { _device.releaseSounds(_effects, nullptr); }

void SdlSimplePlayer::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (auto& entry : _effects) {
        Mix_Volume(entry.second.channel, toMixerVolume(_effectsVolume * entry.second.gain));
    }
}

void SdlSimplePlayer::preloadEffect(const std::string& file) { _cache.get(file); }

void SdlSimplePlayer::unloadEffect(const std::string& file) {
    const std::string key = SdlMixerDevice::ChunkCache::keyOf(file);
    // Channels playing the chunk must be stopped before drop frees it.
    _device.releaseSounds(_effects, &key);
    _cache.drop(file);
}

// Effects stop before their chunks are freed. Calling it again is harmless, as everything is empty
// by then.
void SdlSimplePlayer::end() {
    stopAllEffects();
    _cache.clear();
    freeMusic();
}

// The device has already freed the channel, so only the record is left to remove.
void SdlSimplePlayer::onChannelFinished(int /*channel*/, int token) { _effects.erase(token); }

} // namespace vq

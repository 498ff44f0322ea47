/*
 * Stands in for a sound player by logging the calls that act on it and changing only bookkeeping.
 * Starting music or an effect checks that the file exists, but nothing is opened and no time
 * passes, so an effect counts as playing until it is stopped, its file is unloaded or the player
 * ends. The set of loaded files has its own mutex because preloading may come from another thread;
 * the music and effect state is left to the main thread.
 */
#include "engine/audio/null/NullSimplePlayer.h"

#include "engine/platform/FileUtils.h"

namespace vq {

void NullSimplePlayer::preloadBackgroundMusic(const std::string& file) { _log.add("preloadBackgroundMusic", -1, file); }

void NullSimplePlayer::playBackgroundMusic(const std::string& file, bool loop) {
    _log.add("playBackgroundMusic", -1, file, loop);
    _music = file;
    _musicPlaying = !file.empty() && FileUtils::getInstance()->isFileExist(file);
}

void NullSimplePlayer::stopBackgroundMusic(bool release) {
    // Logged before the name is cleared, so the entry still tells which music was stopped.
    _log.add("stopBackgroundMusic", -1, _music, release);
    _musicPlaying = false;
    if (release) {
        _music.clear();
    }
}

void NullSimplePlayer::pauseBackgroundMusic() {
    _log.add("pauseBackgroundMusic", -1, _music);
    _musicPlaying = false;
}

void NullSimplePlayer::resumeBackgroundMusic() {
    _log.add("resumeBackgroundMusic", -1, _music);
    _musicPlaying = !_music.empty();
}

bool NullSimplePlayer::isBackgroundMusicPlaying() const { return _musicPlaying; }

void NullSimplePlayer::setBackgroundMusicVolume(float volume) {
    _log.add("setBackgroundMusicVolume", -1, std::string(), false, volume);
    _musicVolume = volume;
}

int NullSimplePlayer::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const bool exists = !file.empty() && FileUtils::getInstance()->isFileExist(file);
    // A missing file uses up no id: after effect 0, a failed call gives -1 and the next good one
    // gives 1.
    const int id = exists ? _nextId++ : INVALID_ID;
    AudioCall call;
    call.op = "playEffect";
    call.id = id;
    call.file = file;
    call.flag = loop;
    call.volume = gain;
    call.pitch = pitch;
    call.pan = pan;
    _log.add(std::move(call));
    if (exists) {
        _effects[id] = file;
        std::lock_guard<std::mutex> lock(_loadedMutex);
        _loaded.insert(file);
    }
    return id;
}

void NullSimplePlayer::stopEffect(int id) {
    _log.add("stopEffect", id);
    _effects.erase(id);
}

// Pausing leaves the effect in _effects, so isEffectPlaying() stays true for it.
void NullSimplePlayer::pauseEffect(int id) { _log.add("pauseEffect", id); }

void NullSimplePlayer::resumeEffect(int id) { _log.add("resumeEffect", id); }

void NullSimplePlayer::stopAllEffects() {
    _log.add("stopAllEffects", -1);
    _effects.clear();
}

void NullSimplePlayer::setEffectsVolume(float volume) {
    _log.add("setEffectsVolume", -1, std::string(), false, volume);
    _effectsVolume = volume;
}

void NullSimplePlayer::preloadEffect(const std::string& file) {
    _log.add("preloadEffect", -1, file);
    if (!file.empty() && FileUtils::getInstance()->isFileExist(file)) {
        std::lock_guard<std::mutex> lock(_loadedMutex);
        _loaded.insert(file);
    }
}

void NullSimplePlayer::unloadEffect(const std::string& file) {
    _log.add("unloadEffect", -1, file);
    for (auto it = _effects.begin(); it != _effects.end();) {
        // erase() hands back the next valid iterator; stepping on from an erased one would be
        // undefined.
        it = it->second == file ? _effects.erase(it) : std::next(it);
    }
    std::lock_guard<std::mutex> lock(_loadedMutex);
    _loaded.erase(file);
}

void NullSimplePlayer::end() {
    // The volumes and _nextId are kept, so effects started after end() go on with new ids.
    _log.add("end", -1);
    _effects.clear();
    _music.clear();
    _musicPlaying = false;
    std::lock_guard<std::mutex> lock(_loadedMutex);
    _loaded.clear();
}

bool NullSimplePlayer::isLoaded(const std::string& file) const {
    std::lock_guard<std::mutex> lock(_loadedMutex);
    return _loaded.count(file) != 0;
}

} // namespace vq

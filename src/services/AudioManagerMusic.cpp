// Background music: play, stop, pause and resume, each with a fade that the
// per-frame update steps.

#include "services/AudioManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/TrackPlayer.h"

#include <memory>

float AudioManager::appliedBgmVolume() const {
    vq::TrackPlayer* player = trackPlayer();
    if (_bgmId != INVALID_AUDIO_ID && player->getState(_bgmId) != vq::AudioState::ERROR) {
        return player->getVolume(_bgmId);
    }
    return _bgmVolume;
}

void AudioManager::restartWhenFinished(int id, const std::string& name, float volume) {
    std::weak_ptr<AudioManager*> alive = _alive;
    trackPlayer()->setFinishCallback(id, [alive, name, volume](int finishedId, const std::string& path) {
        auto manager = alive.lock();
        if (!manager || *manager == nullptr || (*manager)->_bgmId != finishedId) {
            return; // the manager is gone or has other music by now
        }
        AudioManager* self = *manager;
        self->stopBgmEngine(false);
        const int again = self->playBgm(path, 0.0f, true, volume);
        if (again != INVALID_AUDIO_ID) {
            // Keep the key, so that asking for the same music again does not restart it.
            self->_bgmName = name;
            self->restartWhenFinished(again, name, volume);
        }
    });
}

int AudioManager::playBgm(const std::string& name, float fadeTime, bool loop) {
    return playBgm(name, fadeTime, loop, _bgmVolume);
}

int AudioManager::playBgm(const std::string& name, float fadeTime, bool loop, float volume) {
    const std::string file = getFileName(AudioType::BGM, name);
    if (file.empty()) {
        return INVALID_AUDIO_ID;
    }
    vq::TrackPlayer* player = trackPlayer();
    if (_bgmName == name && player->getState(_bgmId) == vq::AudioState::PLAYING) {
        if (_fadeState == FADE_OUT_PAUSE) {
            // Still playing on its way to a pause: it is wanted after all. It
            // goes back up from where the fade left it and keeps its place.
            keepFadingMusic(fadeTime, volume);
            return _bgmId;
        }
        // Music fading to a stop is let go: keeping it would let the fade
        // silence the music that was just asked for.
        if (_fadeState != FADE_OUT_STOP) {
            return _bgmId;
        }
    }
    stopBgm(0.0f, true);
    if (fadeTime == 0.0f) {
        _fadeState = FADE_NONE;
        _currentVolume = volume;
    } else {
        _fadeStartVolume = 0.0f;
        _fadeTime = fadeTime;
        _fadeState = FADE_IN_PLAY;
        _currentVolume = 0.0f;
    }
    _fadeTargetVolume = volume;
    // A fade-in starts silent: at the target volume the first frames would
    // sound at full level before the first fade step.
    _bgmId = player->play(file, loop, _currentVolume);
    if (loop && _bgmId != INVALID_AUDIO_ID) {
        restartWhenFinished(_bgmId, name, volume);
    }
    _bgmName = name;
    if (_bgmId != INVALID_AUDIO_ID && musicStartedListener() && _bgmTable.count(name) != 0) {
        musicStartedListener()(name);
    }
    return _bgmId;
}

AudioManager::MusicStartedListener& AudioManager::musicStartedListener() {
    static MusicStartedListener listener;
    return listener;
}

void AudioManager::setMusicStartedListener(MusicStartedListener listener) { musicStartedListener() = std::move(listener); }

void AudioManager::keepFadingMusic(float fadeTime, float volume) {
    _fadeTargetVolume = volume;
    if (fadeTime == 0.0f) {
        _fadeState = FADE_NONE;
        _currentVolume = volume;
        setBgmVolume(_currentVolume, false);
        return;
    }
    _fadeState = FADE_IN_PLAY;
    _fadeTime = fadeTime;
    _fadeStartVolume = _currentVolume = appliedBgmVolume();
}

void AudioManager::stopBgm(float fadeTime, bool release) {
    _fadeTargetVolume = 0.0f;
    if (fadeTime != 0.0f) {
        _fadeState = FADE_OUT_STOP;
        _fadeTime = fadeTime;
        // From where the music is now, so that a stop during a fade-in does
        // not jump up to the stored volume first.
        _fadeStartVolume = _currentVolume = appliedBgmVolume();
        _releaseOnStop = release;
    } else {
        _currentVolume = 0.0f;
        _fadeState = FADE_NONE;
        stopBgmEngine(release);
    }
}

void AudioManager::stopBgmEngine(bool release) {
    if (_bgmId != INVALID_AUDIO_ID) {
        trackPlayer()->stop(_bgmId);
    }
    if (release) {
        releaseBgm();
        _bgmId = INVALID_AUDIO_ID;
        _bgmName.clear();
    }
}

void AudioManager::pauseBgm(float fadeTime) {
    _fadeTargetVolume = 0.0f;
    if (fadeTime != 0.0f) {
        _fadeState = FADE_OUT_PAUSE;
        _fadeTime = fadeTime;
        _fadeStartVolume = _currentVolume = appliedBgmVolume();
    } else {
        _currentVolume = 0.0f;
        _fadeState = FADE_NONE;
        pauseBgmEngine();
    }
}

void AudioManager::pauseBgmEngine() {
    if (_bgmId != INVALID_AUDIO_ID) {
        trackPlayer()->pause(_bgmId);
    }
}

void AudioManager::resumeBgm(float fadeTime) {
    if (fadeTime != 0.0f) {
        _fadeStartVolume = 0.0f;
        _fadeTime = fadeTime;
        _fadeState = FADE_IN_RESUME;
        _currentVolume = 0.0f;
    } else {
        _fadeState = FADE_NONE;
        _currentVolume = _bgmVolume;
    }
    _fadeTargetVolume = _bgmVolume;
    if (_bgmId == INVALID_AUDIO_ID) {
        return;
    }
    // A pause that faded out left the track at volume 0: resuming at once
    // must bring the volume back, and a fade-in starts from silence.
    setBgmVolume(_currentVolume, false);
    trackPlayer()->resume(_bgmId);
}

bool AudioManager::isPlayingBgm() const {
    return _bgmId != INVALID_AUDIO_ID && trackPlayer()->getState(_bgmId) == vq::AudioState::PLAYING;
}

void AudioManager::update(float dt) {
    if (_fadeState < FADE_IN_PLAY || _fadeState > FADE_OUT_PAUSE) {
        return;
    }
    if (_fadeTime == 0.0f) {
        _fadeTime = 0.01f;
    }
    const float v = _currentVolume + dt * (_fadeTargetVolume - _fadeStartVolume) / _fadeTime;
    if (_fadeState == FADE_IN_PLAY || _fadeState == FADE_IN_RESUME) {
        if (v >= _fadeTargetVolume) {
            _currentVolume = _fadeStartVolume = _fadeTargetVolume;
            _fadeState = FADE_NONE;
        } else {
            _currentVolume = v;
        }
    } else {
        if (v <= _fadeTargetVolume) {
            _currentVolume = _fadeStartVolume = _fadeTargetVolume;
            const int state = _fadeState;
            _fadeState = FADE_NONE;
            if (state == FADE_OUT_STOP) {
                stopBgm(0.0f, _releaseOnStop);
            } else {
                pauseBgm(0.0f);
            }
        } else {
            _currentVolume = v;
        }
    }
    setBgmVolume(_currentVolume, false);
}

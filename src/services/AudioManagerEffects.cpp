// Sound effects and voices, on the eight numbered channels or free.

#include "services/AudioManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SimplePlayer.h"
#include "engine/audio/TrackPlayer.h"

int AudioManager::playSe(const std::string& name, int channel) { return playSe(name, channel, false, _seVolume); }

int AudioManager::playSe(const std::string& name, bool loop, float volume) { return playSe(name, -1, loop, volume); }

int AudioManager::playSe(const std::string& name, bool loop) { return playSe(name, loop, _seVolume); }

int AudioManager::playSe(const std::string& name, int channel, bool loop, float volume) {
    const std::string file = getFileName(AudioType::SE, name);
    // A key that resolves to nothing ends here, before the channel is touched, so an effect
    // already playing there goes on.
    if (file.empty()) {
        return INVALID_AUDIO_ID;
    }
    const bool onChannel = channel >= 0 && channel < SE_CHANNEL_COUNT;
    if (onChannel) {
        // The old effect has to stop before its id is overwritten below. A slot holding
        // INVALID_AUDIO_ID is simply skipped by stopSe.
        stopSe(_seChannels[static_cast<size_t>(channel)]);
    }
    int id = INVALID_AUDIO_ID;
    if (isSimpleAudioEngine(AudioType::SE, file)) {
        // The simple player's effects volume applies, not the argument.
        id = simplePlayer()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    } else {
        id = trackPlayer()->play(file, loop, volume);
    }
    // Channel 8 or -1 leaves no record here, so the caller needs the returned id to stop that
    // effect.
    if (onChannel) {
        _seChannels[static_cast<size_t>(channel)] = id;
    }
    return id;
}

void AudioManager::stopSe(int id) {
    if (id == INVALID_AUDIO_ID) {
        return;
    }
    // Nothing records which player made an id, so outside mobile devices both are told to stop it.
    trackPlayer()->stop(id);
    if (!isMobileDevice()) {
        simplePlayer()->stopEffect(id);
    }
}

#pragma once

#include "engine/audio/SimplePlayer.h"
#include "engine/audio/sdl/SdlMixerDevice.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vq {

// The simple player on SDL2_mixer: the music is the mixer's streamed music,
// effects are chunks on channels shared with the track player.
// Pitch is not supported by the mixer and is ignored.
class SdlSimplePlayer : public SimplePlayer, private SdlChannelOwner {
public:
    explicit SdlSimplePlayer(SdlMixerDevice& device);
    ~SdlSimplePlayer() override;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool release) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }
    void setBackgroundMusicVolume(float volume) override;

    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void pauseEffect(int id) override;
    void resumeEffect(int id) override;
    void stopAllEffects() override;
    float getEffectsVolume() const override { return _effectsVolume; }
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void end() override;

private:
    struct Effect {
        std::string key;
        int channel = -1;
        float gain = 1.0f;
    };

    void onChannelFinished(int channel, int token) override;
    bool loadMusic(const std::string& file);
    void freeMusic();

    SdlMixerDevice& _device;
    SdlMixerDevice::ChunkCache _cache;
    std::map<int, Effect> _effects;
    int _nextId = 0;
    float _effectsVolume = 1.0f;
    float _musicVolume = 1.0f;
    std::string _musicKey;
    std::vector<uint8_t> _musicData; // the mixer streams from it while the music lives
    Mix_Music* _music = nullptr;
};

} // namespace vq

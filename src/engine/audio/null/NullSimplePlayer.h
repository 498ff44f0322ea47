#pragma once

#include "engine/audio/SimplePlayer.h"
#include "engine/audio/null/AudioCallLog.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace vq {

// A simple player that plays nothing and records every call, keeping the
// state a real one would (effect ids, the volumes, the loaded files).
class NullSimplePlayer : public SimplePlayer {
public:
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

    const AudioCallLog& getLog() const { return _log; }
    AudioCallLog& getLog() { return _log; }
    // Effects that were started and not stopped (there is no time here).
    bool isEffectPlaying(int id) const { return _effects.count(id) != 0; }
    bool isLoaded(const std::string& file) const;

private:

    AudioCallLog _log;
    std::string _music;
    bool _musicPlaying = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    std::map<int, std::string> _effects;
    int _nextId = 0;
    mutable std::mutex _loadedMutex;
    std::set<std::string> _loaded;
};

} // namespace vq

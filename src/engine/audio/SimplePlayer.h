#pragma once

#include <string>

namespace vq {

// The simple player: one background music and fire-and-forget effects that
// share one effects volume. Files are looked up through FileUtils.
//
// Main thread only, except preloadEffect(), which the loading thread may call.
class SimplePlayer {
public:
    static constexpr int INVALID_ID = -1;

    SimplePlayer() = default;
    virtual ~SimplePlayer() = default;
    SimplePlayer(const SimplePlayer&) = delete;
    SimplePlayer& operator=(const SimplePlayer&) = delete;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic(bool release) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // pitch 1.0 is the recorded pitch, pan -1 (left) .. 1 (right), gain 0..1
    // on top of the effects volume. Returns the effect's id or INVALID_ID.
    virtual int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void pauseEffect(int id) = 0;
    virtual void resumeEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;

    // Stops everything and frees the loaded sounds; the player stays usable.
    virtual void end() = 0;
};

} // namespace vq

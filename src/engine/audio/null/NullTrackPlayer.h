#pragma once

#include "engine/audio/TrackPlayer.h"
#include "engine/audio/null/AudioCallLog.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vq {

// A track player that plays nothing and records every call. It keeps the
// state a real player would (ids, volumes, pause, the cache), refuses files
// that do not exist, and lets time pass on the tracks so that finish
// callbacks happen: finishTrack() ends one track now, advance() ends the
// non-looping tracks whose duration has passed.
class NullTrackPlayer : public TrackPlayer {
public:
    // Callbacks go through the poster; without one they run at once.
    explicit NullTrackPlayer(MainThreadPoster poster = nullptr);

    int play(const std::string& file, bool loop, float volume) override;
    using TrackPlayer::play;
    void setVolume(int id, float volume) override;
    float getVolume(int id) const override;
    AudioState getState(int id) const override;
    bool isLoop(int id) const override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void setFinishCallback(int id, FinishCallback callback) override;
    void preload(const std::string& file, PreloadCallback callback) override;
    using TrackPlayer::preload;
    void uncache(const std::string& file) override;
    void uncacheAll() override;
    void end() override;

    // As if the track had reached its end (looping or not): it goes away and
    // its finish callback is delivered. False when there is no such track.
    bool finishTrack(int id);
    // Lets time pass on the playing tracks.
    void advance(float dt);
    // Duration of a file's tracks; files without one last defaultDuration
    // (0: until stopped or finished by finishTrack).
    void setDuration(const std::string& file, float seconds);
    void setDefaultDuration(float seconds);

    const AudioCallLog& getLog() const { return _log; }
    AudioCallLog& getLog() { return _log; }
    // Ids of the tracks that exist (playing or paused), in order of play.
    std::vector<int> getTrackIds() const;
    // The file a track plays ("" for no such track).
    std::string getFile(int id) const;
    bool isCached(const std::string& file) const;

private:
    struct Track {
        std::string file;
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;
        float elapsed = 0.0f;
        FinishCallback onFinish;
    };

    float durationOf(const std::string& file) const;
    void deliver(std::function<void()> fn) const;

    MainThreadPoster _poster;
    AudioCallLog _log;
    std::map<int, Track> _tracks;
    int _nextId = 0;
    mutable std::mutex _cacheMutex;
    std::set<std::string> _cache;
    std::map<std::string, float> _durations;
    float _defaultDuration = 0.0f;
};

} // namespace vq

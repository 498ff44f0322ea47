/*
 * Plays tracks without sound: a track is an entry in _tracks from play() until it is stopped,
 * dropped with its file, or finished. Time moves only through advance(), which finds the tracks
 * that have run out and hands them to finishTrack(), the one place that sends a finish callback.
 * Callbacks leave through deliver(), so the poster decides when and on which thread they run. The
 * cache has its own mutex since preload() may run on the loading thread, while the tracks belong
 * to the main thread.
 */
#include "engine/audio/null/NullTrackPlayer.h"

#include "engine/platform/FileUtils.h"

#include <utility>

namespace vq {

NullTrackPlayer::NullTrackPlayer(MainThreadPoster poster) : _poster(std::move(poster)) {}

// With no poster the function runs before deliver() returns, so callers must have their own state
// settled first.
void NullTrackPlayer::deliver(std::function<void()> fn) const {
    if (_poster) {
        _poster(std::move(fn));
    } else {
        fn();
    }
}

int NullTrackPlayer::play(const std::string& file, bool loop, float volume) {
    // A real player cannot open what is not there; neither does this one.
    if (file.empty() || !FileUtils::getInstance()->isFileExist(file)) {
        _log.add("play", INVALID_ID, file, loop, volume);
        return INVALID_ID;
    }
    {
        std::lock_guard<std::mutex> lock(_cacheMutex);
        _cache.insert(file);
    }
    // Ids count up and are not handed out again when a track ends, so a stale id does not reach a
    // newer track.
    const int id = _nextId++;
    Track track;
    track.file = file;
    track.loop = loop;
    track.volume = volume;
    _tracks[id] = std::move(track);
    _log.add("play", id, file, loop, volume);
    return id;
}

void NullTrackPlayer::setVolume(int id, float volume) {
    _log.add("setVolume", id, std::string(), false, volume);
    auto it = _tracks.find(id);
    if (it != _tracks.end()) {
        it->second.volume = volume;
    }
}

float NullTrackPlayer::getVolume(int id) const {
    auto it = _tracks.find(id);
    return it == _tracks.end() ? 0.0f : it->second.volume;
}

AudioState NullTrackPlayer::getState(int id) const {
    auto it = _tracks.find(id);
    if (it == _tracks.end()) {
        return AudioState::ERROR;
    }
    return it->second.paused ? AudioState::PAUSED : AudioState::PLAYING;
}

bool NullTrackPlayer::isLoop(int id) const {
    auto it = _tracks.find(id);
    return it != _tracks.end() && it->second.loop;
}

void NullTrackPlayer::pause(int id) {
    _log.add("pause", id);
    auto it = _tracks.find(id);
    if (it != _tracks.end()) {
        it->second.paused = true;
    }
}

void NullTrackPlayer::resume(int id) {
    _log.add("resume", id);
    auto it = _tracks.find(id);
    if (it != _tracks.end()) {
        it->second.paused = false;
    }
}

void NullTrackPlayer::stop(int id) {
    _log.add("stop", id);
    _tracks.erase(id);
}

void NullTrackPlayer::stopAll() {
    _log.add("stopAll", INVALID_ID);
    _tracks.clear();
}

void NullTrackPlayer::pauseAll() {
    _log.add("pauseAll", INVALID_ID);
    for (auto& entry : _tracks) {
        entry.second.paused = true;
    }
}

void NullTrackPlayer::resumeAll() {
    _log.add("resumeAll", INVALID_ID);
    for (auto& entry : _tracks) {
        entry.second.paused = false;
    }
}

void NullTrackPlayer::setFinishCallback(int id, FinishCallback callback) {
    _log.add("setFinishCallback", id);
    auto it = _tracks.find(id);
    if (it != _tracks.end()) {
        it->second.onFinish = std::move(callback);
    }
}

void NullTrackPlayer::preload(const std::string& file, PreloadCallback callback) {
    const bool exists = !file.empty() && FileUtils::getInstance()->isFileExist(file);
    if (exists) {
        std::lock_guard<std::mutex> lock(_cacheMutex);
        _cache.insert(file);
    }
    _log.add("preload", INVALID_ID, file, exists);
    if (callback) {
        // The callback is told of a missing file too, and it holds its own copy of the result as
        // it may run after preload() has returned.
        deliver([callback = std::move(callback), exists] { callback(exists); });
    }
}

void NullTrackPlayer::uncache(const std::string& file) {
    _log.add("uncache", INVALID_ID, file);
    {
        std::lock_guard<std::mutex> lock(_cacheMutex);
        _cache.erase(file);
    }
    // Tracks erased here do not run their finish callbacks, as they did not reach their end.
    for (auto it = _tracks.begin(); it != _tracks.end();) {
        it = it->second.file == file ? _tracks.erase(it) : std::next(it);
    }
}

void NullTrackPlayer::uncacheAll() {
    _log.add("uncacheAll", INVALID_ID);
    {
        std::lock_guard<std::mutex> lock(_cacheMutex);
        _cache.clear();
    }
    _tracks.clear();
}

void NullTrackPlayer::end() {
    _log.add("end", INVALID_ID);
    std::lock_guard<std::mutex> lock(_cacheMutex);
    _cache.clear();
    _tracks.clear();
}

// Ends paused and looping tracks as well; false means that the id is no longer, or never was, a
// track.
bool NullTrackPlayer::finishTrack(int id) {
    auto it = _tracks.find(id);
    if (it == _tracks.end()) {
        return false;
    }
    // The track is moved out and erased before its callback is delivered, so a callback that runs
    // at once already gets ERROR for this id and can start or stop other tracks.
    Track track = std::move(it->second);
    _tracks.erase(it);
    _log.add("finished", id, track.file, track.loop);
    if (track.onFinish) {
        deliver([onFinish = std::move(track.onFinish), id, file = track.file] { onFinish(id, file); });
    }
    return true;
}

float NullTrackPlayer::durationOf(const std::string& file) const {
    auto it = _durations.find(file);
    return it == _durations.end() ? _defaultDuration : it->second;
}

void NullTrackPlayer::advance(float dt) {
    std::vector<int> finished;
    for (auto& [id, track] : _tracks) {
        // Looked up on each step, so a changed duration also affects tracks already playing; with
        // zero or less a track does not end by itself.
        const float duration = durationOf(track.file);
        if (track.paused || duration <= 0.0f) {
            continue;
        }
        track.elapsed += dt;
        if (track.elapsed < duration) {
            continue;
        }
        // A looping track starts over by itself; only the others end.
        if (track.loop) {
            // Carries the overshoot into the next pass: 2.5 seconds elapsed on a 1 second file
            // becomes 0.5.
            while (track.elapsed >= duration) {
                track.elapsed -= duration;
            }
        } else {
            finished.push_back(id);
        }
    }
    // Finishing waits until the walk is over, since it erases from _tracks and a callback run at
    // once may change them too. If such a callback stops a track later in this list, finishTrack()
    // finds no entry and does nothing.
    for (int id : finished) {
        finishTrack(id);
    }
}

void NullTrackPlayer::setDuration(const std::string& file, float seconds) { _durations[file] = seconds; }

void NullTrackPlayer::setDefaultDuration(float seconds) { _defaultDuration = seconds; }

std::vector<int> NullTrackPlayer::getTrackIds() const {
    std::vector<int> ids;
    for (const auto& entry : _tracks) {
        // The ids are copied, so the caller can stop tracks while going through them.
        ids.push_back(entry.first);
    }
    return ids;
}

std::string NullTrackPlayer::getFile(int id) const {
    auto it = _tracks.find(id);
    return it == _tracks.end() ? std::string() : it->second.file;
}

bool NullTrackPlayer::isCached(const std::string& file) const {
    std::lock_guard<std::mutex> lock(_cacheMutex);
    return _cache.count(file) != 0;
}

} // namespace vq

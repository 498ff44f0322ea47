#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace vq {

// One call made on a null player, with its arguments.
struct AudioCall {
    std::string op;     // the method's name: "play", "stop", "setVolume", ...
    int id = -1;        // the track or effect the call is about (for play: the id handed out)
    std::string file;
    bool flag = false;  // loop for the play calls, release for stopBackgroundMusic
    float volume = 0.0f; // volume, or gain for playEffect
    float pitch = 0.0f;
    float pan = 0.0f;
};

// The record of a null player. Bounded, so that a long headless run does not
// grow without end: past the limit the oldest calls are dropped.
// Thread-safe (preloads come from the loading thread).
class AudioCallLog {
public:
    static constexpr std::size_t kMaxCalls = 10000;

    void add(AudioCall call);
    void add(const std::string& op, int id, const std::string& file = std::string(), bool flag = false,
             float volume = 0.0f);
    std::vector<AudioCall> getCalls() const;
    // The calls of one method, in order.
    std::vector<AudioCall> getCalls(const std::string& op) const;
    int count(const std::string& op) const;
    // The calls as text, one "op id file" per call, for failure messages.
    std::string dump() const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::deque<AudioCall> _calls;
};

} // namespace vq

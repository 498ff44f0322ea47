/*
 * Keeps a bounded record of calls in a deque that several threads may fill. Both ways of adding
 * end in the same locked push, and readers get copies, counts or text made under that lock.
 */
#include "engine/audio/null/AudioCallLog.h"

#include <cstdio>

namespace vq {

void AudioCallLog::add(AudioCall call) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Making room before the push keeps the size at kMaxCalls or below: call 10001 pushes out call
    // 1.
    if (_calls.size() >= kMaxCalls) {
        _calls.pop_front();
    }
    _calls.push_back(std::move(call));
}

void AudioCallLog::add(const std::string& op, int id, const std::string& file, bool flag, float volume) {
    AudioCall call;
    call.op = op;
    call.id = id;
    call.file = file;
    call.flag = flag;
    call.volume = volume;
    // No lock is taken here: the other add() locks the mutex, which is not recursive.
    add(std::move(call));
}

std::vector<AudioCall> AudioCallLog::getCalls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return {_calls.begin(), _calls.end()};
}

std::vector<AudioCall> AudioCallLog::getCalls(const std::string& op) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<AudioCall> result;
    for (const AudioCall& call : _calls) {
        if (call.op == op) {
            result.push_back(call);
        }
    }
    return result;
}

int AudioCallLog::count(const std::string& op) const {
    std::lock_guard<std::mutex> lock(_mutex);
    int n = 0;
    for (const AudioCall& call : _calls) {
        n += call.op == op ? 1 : 0;
    }
    return n;
}

std::string AudioCallLog::dump() const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string text;
    for (const AudioCall& call : _calls) {
        // Wide enough for the extremes: the longest int and float bring the text to 74 characters
        // plus the terminator.
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, " id=%d flag=%d volume=%.3f", call.id, call.flag ? 1 : 0,
                      static_cast<double>(call.volume));
        text += call.op + numbers + " " + call.file + "\n";
    }
    return text;
}

void AudioCallLog::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.clear();
}

} // namespace vq

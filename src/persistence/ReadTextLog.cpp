/*
 * Keeps the read events of each scene as sorted runs that neither overlap nor touch. markRange
 * upholds that order, isRead relies on it for its binary search, and parseScene feeds stored text
 * back through markRange, so a loaded log obeys the same limits as a live one. formatRuns writes
 * the text that parseScene reads.
 */
#include "persistence/ReadTextLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

bool validIndex(long n) { return n >= 0 && n < ReadTextLog::MAX_EVENT_INDEX; }

// A non-negative decimal at text[pos]; advances pos. -1 when there is none.
long readNumber(const std::string& text, size_t& pos) {
    const size_t start = pos;
    // Stops after nine digits, which fit a 32-bit long. The tenth digit of a longer number is then
    // no separator, so parseScene rejects the run.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 9) {
        ++pos;
    }
    if (pos == start) {
        return -1;
    }
    return std::strtol(text.c_str() + start, nullptr, 10);
}

} // namespace

bool ReadTextLog::isRead(int sceneNo, int eventIndex) const {
    const auto it = _scenes.find(sceneNo);
    if (it == _scenes.end()) {
        return false;
    }
    const std::vector<Run>& runs = it->second;
    // The first run that ends at or after the index.
    const auto run = std::lower_bound(runs.begin(), runs.end(), eventIndex,
                                      [](const Run& r, int index) { return r.second < index; });
    // With runs 0-12 and 20-31, index 15 finds 20-31, which starts after it, so it is unread.
    return run != runs.end() && run->first <= eventIndex;
}

bool ReadTextLog::markRange(int sceneNo, int first, int last) {
    if (!validIndex(first) || !validIndex(last) || last < first) {
        return false;
    }
    auto it = _scenes.find(sceneNo);
    if (it == _scenes.end()) {
        if (static_cast<int>(_scenes.size()) >= MAX_SCENES) {
            return false;
        }
        it = _scenes.emplace(sceneNo, std::vector<Run>{}).first;
    }
    std::vector<Run>& runs = it->second;
    // The runs that touch or overlap [first, last] melt into one.
    auto from = std::lower_bound(runs.begin(), runs.end(), first,
                                 [](const Run& r, int index) { return r.second + 1 < index; });
    auto to = from;
    Run merged(first, last);
    // The + 1 makes neighbours join: marking 13-19 between 0-12 and 20-31 leaves the single run
    // 0-31.
    while (to != runs.end() && to->first <= last + 1) {
        merged.first = std::min(merged.first, to->first);
        merged.second = std::max(merged.second, to->second);
        ++to;
    }
    // Only a run that stands alone adds to the count; one that merges is accepted even at the
    // limit.
    if (from == to && static_cast<int>(runs.size()) >= MAX_RUNS_PER_SCENE) {
        return false;
    }
    const auto at = runs.erase(from, to);
    runs.insert(at, merged);
    return true;
}

const std::vector<ReadTextLog::Run>* ReadTextLog::runsOf(int sceneNo) const {
    const auto it = _scenes.find(sceneNo);
    return it == _scenes.end() ? nullptr : &it->second;
}

std::string ReadTextLog::formatRuns(const std::vector<Run>& runs) {
    std::string text;
    for (const Run& run : runs) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(run.first);
        if (run.second != run.first) {
            text += '-' + std::to_string(run.second);
        }
    }
    return text;
}

// Adds to the runs the scene already has. Each pass ends behind the next comma or at the end of
// the text, so the loop finishes on any input. "5-3,7" drops 5-3, keeps 7 and returns false.
bool ReadTextLog::parseScene(int sceneNo, const std::string& text) {
    bool clean = true;
    size_t pos = 0;
    while (pos < text.size()) {
        const long first = readNumber(text, pos);
        long last = first;
        if (pos < text.size() && text[pos] == '-') {
            ++pos;
            last = readNumber(text, pos);
        }
        const bool separated = pos == text.size() || text[pos] == ',';
        if (!separated || !validIndex(first) || !validIndex(last) || last < first) {
            clean = false;
            // Resynchronise at the next comma.
            while (pos < text.size() && text[pos] != ',') {
                ++pos;
            }
        } else if (!markRange(sceneNo, static_cast<int>(first), static_cast<int>(last))) {
            clean = false;
        }
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
        }
    }
    return clean;
}

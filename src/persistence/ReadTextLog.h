#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Which events of each scene script the player has already seen, kept as
// sorted runs of event indices so a scene read from start to end costs one
// run. It lives in the common save, so it is bounded: past the limits new
// events are simply not recorded (they stay "unread", which only makes a
// read-only skip stop earlier, never skip something new).
class ReadTextLog {
public:
    static constexpr int MAX_SCENES = 4096;
    static constexpr int MAX_RUNS_PER_SCENE = 2048;
    static constexpr int MAX_EVENT_INDEX = 1 << 20;

    using Run = std::pair<int, int>; // first and last index, both included

    bool isRead(int sceneNo, int eventIndex) const;
    // False when the event was not recorded (out of range or past the limits).
    bool markRead(int sceneNo, int eventIndex) { return markRange(sceneNo, eventIndex, eventIndex); }
    bool markRange(int sceneNo, int first, int last);
    void clear() { _scenes.clear(); }
    bool empty() const { return _scenes.empty(); }
    size_t sceneCount() const { return _scenes.size(); }
    const std::vector<Run>* runsOf(int sceneNo) const;

    // "0-12,15,20-31": the stored form of one scene.
    static std::string formatRuns(const std::vector<Run>& runs);
    // Reads the stored form; runs that are malformed, out of range or beyond
    // the limits are left out (false when anything was left out).
    bool parseScene(int sceneNo, const std::string& text);
    const std::map<int, std::vector<Run>>& getScenes() const { return _scenes; }

private:
    std::map<int, std::vector<Run>> _scenes;
};

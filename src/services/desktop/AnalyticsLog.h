#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace PlatformEx {

// One analytics record: a session start, a screen view or an event.
struct AnalyticsRecord {
    const char* type = "event"; // "session", "screen" or "event"
    int64_t time = 0;           // seconds since the epoch
    std::string session;
    std::string screen;
    std::string category;
    std::string action;
    std::string label;
    int value = 0;
};

// The analytics client of the desktop build: records as JSON lines in one
// file, appended, with the previous file kept as "<name>.1.jsonl" once the
// file would grow past its size limit.
//
// Each record is one write() of one whole line to a file opened for
// appending, so a second running game or a crash never interleaves or
// truncates another record; a line torn by a crash (no final line feed) is
// ended before the next one. Errors are logged and the record dropped.
class AnalyticsLog {
public:
    static constexpr size_t DEFAULT_LIMIT = 1024 * 1024;

    AnalyticsLog(std::string path, size_t limitBytes = DEFAULT_LIMIT);

    bool append(const AnalyticsRecord& record);

    const std::string& getPath() const { return _path; }
    // The file the previous records went to when the limit was reached.
    std::string getRotatedPath() const;

    // The record as one line of JSON with its line feed. Strings that are not
    // valid UTF-8 have each bad byte replaced by U+FFFD.
    static std::string formatLine(const AnalyticsRecord& record);

private:
    bool rotate();

    std::string _path;
    size_t _limit;
    bool _failureLogged = false;
};

} // namespace PlatformEx

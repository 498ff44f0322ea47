/*
 * Turns analytics records into JSON lines and appends them to one size-limited log file. append()
 * formats the record first, opens the file afresh for each call, and either writes the line or
 * moves a full file aside and tries once more. The descriptor never outlives the call, so the
 * state kept between records is just the path, the limit and the flag that mutes repeated
 * warnings.
 */
#include "services/desktop/AnalyticsLog.h"

#include "engine/base/Log.h"
#include "engine/base/NoFollowFile.h"
#include "engine/base/StringUtils.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace PlatformEx {

namespace {

// Bad bytes become U+FFFD, so that every line stays valid JSON.
std::string validUtf8(const std::string& text) {
    return vq::StringUtils::utf16ToUtf8(vq::StringUtils::utf8ToUtf16(text));
}

// A write may take only part of the data, so the loop goes on from the bytes already done. An
// interrupted write is repeated; a write of zero bytes counts as failure, or the loop might never
// end.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// An empty file or a failed read counts as not torn, because last starts as a line feed. pread
// leaves the file offset alone.
bool endsTorn(int fd, off_t size) {
    char last = '\n';
    return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

} // namespace

AnalyticsLog::AnalyticsLog(std::string path, size_t limitBytes) : _path(std::move(path)), _limit(limitBytes) {}

// The number goes before the extension: "a.jsonl" gives "a.1.jsonl", while "a.log" gives
// "a.log.1". A path that is nothing but ".jsonl" has no stem and takes the second form.
std::string AnalyticsLog::getRotatedPath() const {
    const std::string suffix = ".jsonl";
    if (_path.size() > suffix.size() && _path.compare(_path.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return _path.substr(0, _path.size() - suffix.size()) + ".1" + suffix;
    }
    return _path + ".1";
}

std::string AnalyticsLog::formatLine(const AnalyticsRecord& record) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    auto text = [&writer](const char* key, const std::string& value) {
        writer.Key(key);
        const std::string clean = validUtf8(value);
        // The length is passed along, so a zero byte inside the text does not cut it short. The
        // writer escapes line feeds, which keeps one record on one line.
        writer.String(clean.data(), static_cast<rapidjson::SizeType>(clean.size()));
    };
    writer.StartObject();
    writer.Key("time");
    writer.Int64(record.time);
    text("session", record.session);
    text("type", record.type ? record.type : "event");
    text("screen", record.screen);
    text("category", record.category);
    text("action", record.action);
    text("label", record.label);
    writer.Key("value");
    writer.Int(record.value);
    writer.EndObject();
    std::string line(buffer.GetString(), buffer.GetSize());
    line.push_back('\n');
    return line;
}

bool AnalyticsLog::rotate() {
    const std::string old = getRotatedPath();
    // The rename replaces an older rotated file, so one earlier generation is kept. A missing
    // source counts as success: there is nothing left to move, and append() can start a new file.
    if (std::rename(_path.c_str(), old.c_str()) != 0 && errno != ENOENT) {
        vq::logWarning("analytics: cannot move %s to %s: %s", _path.c_str(), old.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool AnalyticsLog::append(const AnalyticsRecord& record) {
    std::string line = formatLine(record);
    int error = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Never through a link planted at the name: records go to our own file only.
        const int fd = vq::NoFollowFile::openAppend(_path, true, &error);
        if (fd < 0) {
            break;
        }
        struct stat info {};
        const off_t size = ::fstat(fd, &info) == 0 ? info.st_size : 0;
        // With a limit of 100, 70 bytes plus a line of 30 still fit, while 80 plus 30 rotate
        // first. An empty file, or the second attempt, takes the line whatever its length, so one
        // oversized record cannot rotate for ever.
        if (attempt == 0 && size > 0 && static_cast<size_t>(size) + line.size() > _limit) {
            ::close(fd);
            if (!rotate()) {
                break;
            }
            continue;
        }
        const bool ok = writeAll(fd, endsTorn(fd, size) ? "\n" + line : line);
        // Saved before close(), which may change errno.
        error = errno;
        ::close(fd);
        if (!ok) {
            break;
        }
        _failureLogged = false;
        return true;
    }
    if (!_failureLogged) {
        // One line per run of failures: a full disk would otherwise flood the log.
        vq::logWarning("analytics: cannot write %s: %s", _path.c_str(), std::strerror(error));
        _failureLogged = true;
    }
    return false;
}

} // namespace PlatformEx

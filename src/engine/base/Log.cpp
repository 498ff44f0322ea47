/*
 * Turns printf-style calls into lines and sends each one either to an installed sink or to the log
 * file and stderr. The level functions format their arguments and meet in logAt, which does the
 * routing under one mutex that also guards the settings. The file is size-limited: once a write
 * reaches the limit, it is closed, the older files shift by one number and a new one is opened.
 * The helpers that touch the file expect the mutex to be held and must not log themselves.
 */
#include "engine/base/Log.h"

#include "engine/base/LogText.h"
#include "engine/base/NoFollowFile.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace vq {

namespace {

// A null file means no file logging, either because none was set or because opening it failed.
// fileBytes tracks the size of the open file, so no stat call is needed per line.
struct LogState {
    std::mutex mutex;
    LogSink sink;
    bool quiet = false;
    LogLevel consoleLevel = LogLevel::DEBUG;
    std::string filePath;
    std::FILE* file = nullptr;
    size_t fileBytes = 0;
    size_t maxFileBytes = 0;
    int keepFiles = 0;
    unsigned long errorLines = 0;
};

// Never destroyed: a line logged while the process winds down still has somewhere to go.
LogState& state() {
    static LogState* s = new LogState();
    return *s;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::WARNING:
        return "warning";
    case LogLevel::ERROR:
        return "error";
    case LogLevel::DEBUG:
        break;
    }
    return "debug";
}

// Formats twice: once to measure, once to write. The first pass uses up its va_list, hence the
// copy. With "%d%%" and 50 the length is 3, the buffer holds 4 with the terminating zero, and the
// line gets 3. An empty result or a format error gives an empty line.
__attribute__((format(printf, 1, 0))) std::string format(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    return line;
}

// FILE -> FILE.1 -> ... -> FILE.keep; the oldest is dropped.
void rotate(const std::string& path, int keep) {
    namespace fs = std::filesystem;
    // The error code keeps these calls from throwing; a missing file in the chain is just skipped.
    std::error_code ec;
    if (keep <= 0) {
        fs::remove(path, ec);
        return;
    }
    fs::remove(path + "." + std::to_string(keep), ec);
    // Runs from the highest number down so that no file is overwritten before it has moved. With
    // keep = 3: .3 is removed, .2 becomes .3, .1 becomes .2, and the file itself becomes .1.
    for (int i = keep - 1; i >= 1; --i) {
        fs::rename(path + "." + std::to_string(i), path + "." + std::to_string(i + 1), ec);
    }
    fs::rename(path, path + ".1", ec);
}

// Called with the mutex held. The folder and the file are never followed
// through a link: a linked folder leaves the log without its file (the caller
// says so; it cannot log here), a link at the file's name is replaced.
bool openFile(LogState& s) {
    namespace fs = std::filesystem;
    const fs::path path(s.filePath);
    if (path.has_parent_path() &&
        NoFollowFile::prepareFolder(path.parent_path().string(), false) != NoFollowFile::FolderState::READY) {
        return false;
    }
    struct stat info {};
    // A regular file left full by an earlier run is rotated before it is appended to.
    if (::lstat(s.filePath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<size_t>(info.st_size) >= s.maxFileBytes) {
        rotate(s.filePath, s.keepFiles);
    }
    const int fd = NoFollowFile::openAppend(s.filePath);
    if (fd < 0) {
        return false;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it has to be
    // closed by hand.
    s.file = ::fdopen(fd, "a");
    if (!s.file) {
        ::close(fd);
        return false;
    }
    // Appending continues an existing file, so the count starts at its present size.
    s.fileBytes = ::fstat(fd, &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
    return true;
}

// Called with the mutex held.
void writeToFile(LogState& s, LogLevel level, const std::string& line) {
    if (!s.file) {
        return;
    }
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) {
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    }
    const int written = std::fprintf(s.file, "%s [%s] %s\n", stamp, levelName(level), line.c_str());
    // Flushed line by line, so that the last lines before a crash are not left in the buffer.
    std::fflush(s.file);
    s.fileBytes += written > 0 ? static_cast<size_t>(written) : 0;
    // Checked after the write, so lines are never split and a file may pass the limit by part of
    // its last line: at 90 of 100 bytes, a 20-byte line makes 110 and then rotates. If reopening
    // fails, later lines skip the file.
    if (s.fileBytes >= s.maxFileBytes) {
        std::fclose(s.file);
        s.file = nullptr;
        rotate(s.filePath, s.keepFiles);
        openFile(s);
    }
}

} // namespace

// Errors are counted first, so they count even when a sink takes the line or the console is quiet.
// The sink gets the raw line in place of both outputs. It runs with the mutex held, so it must not
// log or call the setters here, which would deadlock.
void logAt(LogLevel level, const std::string& line) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.errorLines += level == LogLevel::ERROR ? 1 : 0;
    if (s.sink) {
        s.sink(line);
        return;
    }
    // Whatever a line repeats (an argument, a file name, a script's text)
    // must not steer the terminal nor pose as a line of its own.
    const std::string safe = terminalSafeLine(line);
    writeToFile(s, level, safe);
    // Quiet and the console level apply to stderr alone; the file receives every level.
    if (!s.quiet && level >= s.consoleLevel) {
        std::fprintf(stderr, "%s\n", safe.c_str());
    }
}

namespace {
__attribute__((format(printf, 2, 0))) void logFormatted(LogLevel level, const char* fmt, va_list args) { logAt(level, format(fmt, args)); }
} // namespace

// clang-format off
void log(const char* fmt, ...) { va_list args; va_start(args, fmt); logFormatted(LogLevel::DEBUG, fmt, args); va_end(args); }
void logWarning(const char* fmt, ...) { va_list args; va_start(args, fmt); logFormatted(LogLevel::WARNING, fmt, args); va_end(args); }
void logError(const char* fmt, ...) { va_list args; va_start(args, fmt); logFormatted(LogLevel::ERROR, fmt, args); va_end(args); }
// clang-format on

unsigned long errorLineCount() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.errorLines;
}

// Returns the former sink so that the caller can put it back; an empty sink restores the file and
// stderr.
LogSink setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    LogSink previous = std::move(s.sink);
    s.sink = std::move(sink);
    return previous;
}

void setLogQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
}

void setConsoleLogLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.consoleLevel = level;
}

// Closes the current file before switching. An empty path turns file logging off and counts as
// success; false means the new file could not be opened, and lines then go to stderr alone.
bool setLogFile(const std::string& path, size_t maxBytes, int keep) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.filePath = path;
    // With a limit of 1 every written line triggers a rotation, while an existing empty file is
    // still used as it is.
    s.maxFileBytes = maxBytes == 0 ? 1 : maxBytes;
    s.keepFiles = keep;
    if (path.empty()) {
        return true;
    }
    return openFile(s);
}

} // namespace vq

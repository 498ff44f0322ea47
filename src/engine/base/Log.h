#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vq {

enum class LogLevel { DEBUG = 0, WARNING = 1, ERROR = 2 };

// The printf-style log. `log` writes a debug line, `logWarning` and
// `logError` lines a player or author should see on the console.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const std::string& line);

// How many error lines were logged since the process began (a caller can
// tell whether a failure it saw was already explained).
unsigned long errorLineCount();

// A sink receives every line of every level, in place of the console and the
// log file; tests install one (see LogCapture) to assert on what was logged.
using LogSink = std::function<void(const std::string& line)>;

// Replaces the sink and returns the previous one; an empty sink restores the console.
LogSink setLogSink(LogSink sink);

// Silences the console (the sink and the log file still receive lines); headless tools use it.
void setLogQuiet(bool quiet);

// The lowest level the console (standard error) shows. Everything by default;
// the game shows warnings and errors unless asked to be verbose.
void setConsoleLogLevel(LogLevel level);

// Every line also goes to this file, each with its time and level. When the
// file grows past `maxBytes` it becomes FILE.1 (FILE.1 becomes FILE.2, ...,
// up to `keep` old files) and a new one is begun; an old file is rotated so
// when opened too. Missing folders are made. "" closes the file. False when
// the file cannot be opened (the log goes on without it).
bool setLogFile(const std::string& path, size_t maxBytes = size_t{1} << 20, int keep = 3);

} // namespace vq

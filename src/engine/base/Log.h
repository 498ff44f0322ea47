#pragma once

#include <functional>
#include <string>

namespace vq {

// The printf-style debug log. Lines go to standard error unless a sink is
// installed; tests install one (see LogCapture) to assert on what was logged.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;

// Replaces the sink and returns the previous one; an empty sink restores standard error.
LogSink setLogSink(LogSink sink);

// Silences standard error (the sink still receives lines); headless tools use it.
void setLogQuiet(bool quiet);

} // namespace vq

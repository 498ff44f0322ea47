#pragma once

#include "engine/base/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace vqtest {

// Collects every log line while it lives; the previous sink comes back after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some line contains the text.
    bool contains(const std::string& text) const;
    // How many lines contain the text.
    int count(const std::string& text) const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    vq::LogSink _previous;
};

} // namespace vqtest

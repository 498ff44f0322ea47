/*
 * Gathers log lines through a replaced sink, under one mutex so that other threads may log while a
 * test reads.
 */
#include "support/LogCapture.h"

namespace vqtest {

LogCapture::LogCapture() {
    // The sink keeps a bare this, so nested captures must end in reverse order of their start.
    _previous = vq::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back(line);
    });
}

LogCapture::~LogCapture() { vq::setLogSink(std::move(_previous)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

// Takes no lock here: count locks, and std::mutex is not recursive.
bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

int LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(_mutex);
    int n = 0;
    for (const std::string& line : _lines) {
        if (line.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

} // namespace vqtest

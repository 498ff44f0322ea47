#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace vq {

namespace {
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}
LogSink& sinkSlot() {
    static LogSink sink;
    return sink;
}
bool quietFlag = false;
} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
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
    va_end(args);

    std::lock_guard<std::mutex> lock(logMutex());
    if (sinkSlot()) {
        sinkSlot()(line);
    } else if (!quietFlag) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink previous = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return previous;
}

void setLogQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(logMutex());
    quietFlag = quiet;
}

} // namespace vq

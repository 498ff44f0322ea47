#include "engine/audio/sdl/AlsaMessages.h"

#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace vq {

#if defined(__linux__)

namespace {

// alsa-lib's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

__attribute__((format(printf, 5, 6))) void alsaMessage(const char* file, int line, const char* function, int err,
                                                       const char* fmt, ...) {
    char text[512] = "";
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    log("audio: ALSA: %s (%s:%d %s, error %d)", text, file ? file : "?", line, function ? function : "?", err);
}

} // namespace

void routeAlsaMessagesToLog() {
    // Kept open for the life of the process: SDL loads the same library and
    // the handler must outlive every call into it.
    static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        return;
    }
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
        set(&alsaMessage);
    }
}

#else

void routeAlsaMessagesToLog() {}

#endif

} // namespace vq

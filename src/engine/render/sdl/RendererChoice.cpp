/*
 * Decides whether a window is drawn by SDL's software or accelerated renderer, and recognises an
 * OpenGL driver that is itself a software rasteriser. Explicit settings are asked in a fixed order
 * before the machine is probed, and the first that applies wins. softwareGlName serves as a second
 * check once a renderer exists, because the driver's name can be read only then.
 */
#include "engine/render/sdl/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace vq {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? lower(value) : std::string();
}

// A render node or card the process may open: a GPU the driver can use.
bool hasGpuDevice() {
    std::error_code ec;
    // With the error code given, a missing directory yields an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) != 0 && name.rfind("card", 0) != 0) {
            continue;
        }
        // Opening the node tests the permission as well: a card that exists but may not be opened
        // does not count.
        const int fd = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

} // namespace

RendererChoice chooseWindowRenderer() {
    // Values other than these two fall through to the next settings.
    const std::string asked = environment("VELQUOR_RENDERER");
    if (asked == "software") {
        return {true, "VELQUOR_RENDERER=software"};
    }
    if (asked == "accelerated") {
        return {false, "VELQUOR_RENDERER=accelerated", false};
    }
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && *driver) {
        const bool software = lower(driver) == "software";
        return {software, std::string("SDL_RENDER_DRIVER=") + driver, false};
    }
    // Unset, empty and "0" all mean not forced.
    if (const std::string forced = environment("LIBGL_ALWAYS_SOFTWARE"); !forced.empty() && forced != "0") {
        return {true, "LIBGL_ALWAYS_SOFTWARE is set"};
    }
    if (!hasGpuDevice()) {
        return {true, "no GPU device in /dev/dri: OpenGL would be a software rasteriser"};
    }
    return {false, "a GPU device is present"};
}

std::string softwareGlName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string(info.name).rfind("opengl", 0) != 0) {
        return "";
    }
    using GetString = const unsigned char* (*)(unsigned int);
    // Fetched at run time through SDL, so this code needs no OpenGL header or link. glGetString
    // answers for the current context.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) {
        return "";
    }
    const std::string text = reinterpret_cast<const char*>(name);
    const std::string low = lower(text);
    for (const char* mark : {"llvmpipe", "softpipe", "swrast", "software"}) {
        // The search uses the lowered text, but the driver's own spelling is returned for the log.
        if (low.find(mark) != std::string::npos) {
            return text;
        }
    }
    return "";
}

} // namespace vq

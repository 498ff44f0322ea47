/*
 * Builds the version report as one string: the program and its compiler, then the libraries in
 * turn. Where a library can tell, the running version comes from a call into it and the built one
 * from a macro in its header, so the two differ when another shared library is loaded. The rest
 * show a compile-time version alone. SDL2_ttf is started and shut down again on the way, just to
 * ask for FreeType's version.
 */
#include "app/VersionText.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <pugixml.hpp>
#include <rapidjson/rapidjson.h>
#include <zlib.h>

#include <string>

// Set by the build: the project's version, and minizip's as its pkg-config
// file gives it (the library itself does not tell).
#ifndef VELQUOR_VERSION
#define VELQUOR_VERSION "unknown"
#endif
#ifndef VELQUOR_MINIZIP_VERSION
#define VELQUOR_MINIZIP_VERSION "unknown"
#endif

namespace {

std::string dotted(int major, int minor, int patch) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::string dotted(const SDL_version& v) { return dotted(v.major, v.minor, v.patch); }

std::string line(const char* library, const std::string& running, const std::string& built) {
    return std::string(library) + " " + running + " (built with " + built + ")\n";
}

std::string compiler() {
#if defined(__clang__)
    return "clang " + dotted(__clang_major__, __clang_minor__, __clang_patchlevel__);
#elif defined(__GNUC__)
    return "gcc " + dotted(__GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
#else
    return "an unknown compiler";
#endif
}

// pugixml counts 1.13 as 1130.
std::string pugixmlVersion() {
    // 1130 gives 1130 / 1000 = 1 and 1130 % 1000 / 10 = 13, so "1.13". The last digit is the
    // patch, shown when it is not zero: 1141 gives "1.14.1".
    const int v = PUGIXML_VERSION;
    std::string text = std::to_string(v / 1000) + "." + std::to_string(v % 1000 / 10);
    return v % 10 ? text + "." + std::to_string(v % 10) : text;
}

} // namespace

std::string versionText() {
    std::string text = "velquor " VELQUOR_VERSION " (built with " + compiler() + ")\n";

    SDL_version built;
    SDL_version running;
    // The macro fills in the header's numbers. Each library's macro below overwrites `built`, so a
    // line has to be added to the text before the next macro runs.
    SDL_VERSION(&built);
    SDL_GetVersion(&running);
    text += line("SDL2", dotted(running), dotted(built));

    SDL_IMAGE_VERSION(&built);
    text += line("SDL2_image", dotted(*IMG_Linked_Version()), dotted(built));

    SDL_TTF_VERSION(&built);
    text += line("SDL2_ttf", dotted(*TTF_Linked_Version()), dotted(built));
    // FreeType tells its version only once SDL2_ttf has started it.
    int major = 0, minor = 0, patch = 0;
    if (TTF_Init() == 0) {
        TTF_GetFreeTypeVersion(&major, &minor, &patch);
        TTF_Quit();
        text += "  FreeType " + dotted(major, minor, patch) + "\n";
    } else {
        text += "  FreeType: cannot be started (" + std::string(TTF_GetError()) + ")\n";
    }
    // Overwrites the FreeType numbers; three zeros mean SDL2_ttf was built without HarfBuzz.
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    text += "  HarfBuzz " + (major || minor || patch ? dotted(major, minor, patch) : std::string("none")) +
            " (that SDL2_ttf was built with)\n";

    SDL_MIXER_VERSION(&built);
    text += line("SDL2_mixer", dotted(*Mix_Linked_Version()), dotted(built));

    text += line("zlib", zlibVersion(), ZLIB_VERSION);
    text += "minizip built with " VELQUOR_MINIZIP_VERSION "\n";
    text += "pugixml built with " + pugixmlVersion() + "\n";
    text += "RapidJSON " RAPIDJSON_VERSION_STRING " (built in)\n";
    return text;
}

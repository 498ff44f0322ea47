/*
 * Turns the window's place, size and full-screen state into one line of text and back, and adapts
 * it to the displays at hand. readFrom loads the file and passes its text to parse, which refuses
 * values outside the bounds below; writeTo stores what format produces. fittedTo is a separate
 * step on a copy, so a placement that was read still has to go through it before a window is
 * opened with it.
 */
#include "engine/platform/desktop/WindowPlacement.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace vq {

namespace {
// The same bounds the command line's --frame accepts, and the window's least size.
constexpr int kMaxSide = 8192;
constexpr int kMinWidth = 90;
constexpr int kMinHeight = 160;
// Coordinates beyond this are no desktop's.
constexpr int kMaxCoordinate = 1 << 16;

// The left and top edges belong to the rectangle, the right and bottom ones do not. Of two
// 1920-wide displays side by side, x = 1920 is therefore on the second one alone.
bool contains(const Rect& r, int x, int y) {
    return static_cast<float>(x) >= r.origin.x && static_cast<float>(x) < r.origin.x + r.size.width &&
           static_cast<float>(y) >= r.origin.y && static_cast<float>(y) < r.origin.y + r.size.height;
}
} // namespace

std::optional<WindowPlacement> WindowPlacement::parse(const std::string& text) {
    std::istringstream in(text);
    std::string tag;
    WindowPlacement p;
    int fullscreen = 0;
    // The fields are read in the order format writes them. A missing or non-numeric field fails
    // the whole line, while text after the sixth field is ignored.
    if (!(in >> tag >> p.x >> p.y >> p.width >> p.height >> fullscreen) || tag != "window") {
        return std::nullopt;
    }
    if (p.width < kMinWidth || p.height < kMinHeight || p.width > kMaxSide || p.height > kMaxSide ||
        std::abs(p.x) > kMaxCoordinate || std::abs(p.y) > kMaxCoordinate || (fullscreen != 0 && fullscreen != 1)) {
        return std::nullopt;
    }
    p.fullscreen = fullscreen == 1;
    return p;
}

std::string WindowPlacement::format() const {
    char line[96];
    // The longest line is 57 characters, with four numbers of 11 characters each, so it fits the
    // buffer with its terminator.
    std::snprintf(line, sizeof line, "window %d %d %d %d %d\n", x, y, width, height, fullscreen ? 1 : 0);
    return line;
}

WindowPlacement WindowPlacement::fittedTo(const std::vector<Rect>& displays, bool& centred) const {
    WindowPlacement p = *this;
    centred = false;
    // With no display known there is nothing to fit to, and the placement comes back unchanged and
    // not centred.
    if (displays.empty()) {
        return p;
    }
    const Rect* home = nullptr;
    for (const Rect& d : displays) {
        if (contains(d, p.x, p.y)) {
            home = &d;
            break;
        }
    }
    if (!home) {
        home = &displays.front();
        centred = true;
    }
    // The outer max lets the least size win over a display smaller than it. Width and height are
    // cut separately, so the shape can change: 540 x 960 on a 1280 x 720 area becomes 540 x 720.
    p.width = std::max(kMinWidth, std::min(p.width, static_cast<int>(home->size.width)));
    p.height = std::max(kMinHeight, std::min(p.height, static_cast<int>(home->size.height)));
    if (centred) {
        // Uses the size after shrinking: 540 wide on a 1920-wide display at 0 gives x = (1920 -
        // 540) / 2 = 690.
        p.x = static_cast<int>(home->origin.x + (home->size.width - static_cast<float>(p.width)) / 2);
        p.y = static_cast<int>(home->origin.y + (home->size.height - static_cast<float>(p.height)) / 2);
    }
    return p;
}

std::optional<WindowPlacement> WindowPlacement::readFrom(const std::string& folder) {
    const std::string path = folder + FILE_NAME;
    FileUtils* files = FileUtils::getInstance();
    // The path is a plain joining of the two strings, so the folder has to end with its separator.
    if (folder.empty() || !files->isFileExist(path)) {
        return std::nullopt;
    }
    std::optional<WindowPlacement> p = parse(files->getStringFromFile(path));
    if (!p) {
        log("window: %s cannot be read; the window opens at its default size", path.c_str());
    }
    return p;
}

bool WindowPlacement::writeTo(const std::string& folder) const {
    if (folder.empty()) {
        return false;
    }
    const bool ok = FileUtils::getInstance()->writeStringToFile(format(), folder + FILE_NAME);
    if (!ok) {
        log("window: %s%s cannot be written; the next run opens at the default size", folder.c_str(), FILE_NAME);
    }
    return ok;
}

} // namespace vq

#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace vq {

// Where the desktop window was and how big, kept in the writable folder
// between runs as one line of text: "window X Y WIDTH HEIGHT FULLSCREEN".
struct WindowPlacement {
    static constexpr const char* FILE_NAME = "window.txt";

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    // Nothing for a missing or unreadable file, or one with sizes no window can have.
    static std::optional<WindowPlacement> parse(const std::string& text);
    std::string format() const;

    // The placement as it may be used on these displays (usable areas): a
    // window larger than the display it lands on shrinks to it, one whose
    // top-left corner is on no display at all (a screen since unplugged)
    // keeps its size and is centred on the first display (centred = true).
    WindowPlacement fittedTo(const std::vector<Rect>& displays, bool& centred) const;

    static std::optional<WindowPlacement> readFrom(const std::string& folder);
    bool writeTo(const std::string& folder) const;
};

} // namespace vq

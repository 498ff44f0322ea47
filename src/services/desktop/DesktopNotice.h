#pragma once

#include <string>

namespace PlatformEx {

// The one place the desktop host tells the player something on screen.
void showDesktopNotice(const std::string& text);

} // namespace PlatformEx

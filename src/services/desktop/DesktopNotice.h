#pragma once

#include <functional>
#include <string>

namespace PlatformEx {

// The one place the desktop host tells the player something on screen: it
// logs the text and hands it to the listener, the interface layer's notice
// (the host's layer draws nothing itself).
void showDesktopNotice(const std::string& text);
void setDesktopNoticeListener(std::function<void(const std::string& text)> listener);

// What the player reads when a folder the game writes into is a link.
std::string linkedFolderNotice(const std::string& folder);
// From here on, a folder refused as a link (engine/base/NoFollowFile.h) is
// told on screen at the start of the next frame, also one refused before.
void installLinkedFolderNotices();

} // namespace PlatformEx

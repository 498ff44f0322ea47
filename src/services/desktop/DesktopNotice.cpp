#include "services/desktop/DesktopNotice.h"

#include "engine/base/Log.h"
#include "ui/ScreenNotice.h"

namespace PlatformEx {

void showDesktopNotice(const std::string& text) {
    // Also in the log: a headless run has no one looking at the screen.
    vq::log("notice: %s", text.c_str());
    ScreenNotice::show(text);
}

} // namespace PlatformEx

#include "services/desktop/DesktopNotice.h"

#include "engine/base/Log.h"

namespace PlatformEx {

// Stand-in: the on-screen notice (ScreenNotice) is not in this build yet, so
// the text only reaches the log; this body becomes ScreenNotice::show(text).
void showDesktopNotice(const std::string& text) {
    vq::log("notice (stand-in, not shown on screen yet): %s", text.c_str());
}

} // namespace PlatformEx

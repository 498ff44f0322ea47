#pragma once

#include "services/desktop/DesktopHost.h"

namespace PlatformEx {

// The host of the browser build. Ads and the rewarded-video stand-in are the
// desktop's (no ads are shown; the stand-in panel counts down in the
// canvas). A share goes to the browser's share sheet (Web Share API, with
// the picture as a file) where the browser has one, else the picture is
// downloaded and the text copied to the clipboard. A store page opens in a
// new tab; only http and https links are opened.
class WebHost : public DesktopHost {
public:
    static WebHost& getInstance();

    void openStorePage(const char* link) override;
    void openShareDialog(const char* text, const char* imagePath) override;

    // Whether the page may open the link: an http or https address without
    // spaces or control characters (a script may not run through it).
    static bool isOpenableLink(const char* link);
};

} // namespace PlatformEx

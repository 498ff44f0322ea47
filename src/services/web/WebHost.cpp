#include "services/web/WebHost.h"

#include "engine/base/Log.h"

#include <emscripten.h>

#include <cstring>
#include <string>

namespace PlatformEx {

WebHost& WebHost::getInstance() {
    static WebHost host;
    return host;
}

bool WebHost::isOpenableLink(const char* link) {
    if (!link) {
        return false;
    }
    const std::string text(link);
    if (text.rfind("https://", 0) != 0 && text.rfind("http://", 0) != 0) {
        return false;
    }
    for (const unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

void WebHost::openStorePage(const char* link) {
    if (!link || !*link) {
        vq::log("store page: no link for this platform");
        return;
    }
    if (!isOpenableLink(link)) {
        vq::log("store page %s: not an http or https address; not opened", link);
        return;
    }
    // noopener: the store's page gets no handle on the game's tab.
    const int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") ? 1 : 0; }, link);
    // With noopener the browser answers null even when the tab opened.
    vq::log("store page %s asked to open in a new tab%s", link, opened ? "" : " (the browser gives no answer)");
}

void WebHost::openShareDialog(const char* text, const char* imagePath) {
    // The page does the sharing (it may ask the player); the picture is read
    // from the file system the game wrote it to.
    EM_ASM(
        {
            var text = UTF8ToString($0);
            var path = UTF8ToString($1);
            var bytes = null;
            if (path) {
                try {
                    bytes = FS.readFile(path);
                } catch (e) {
                    console.warn("share: the picture " + path + " cannot be read");
                }
            }
            if (Module.velquorShare) Module.velquorShare(text, bytes, path.split("/").pop() || "velquor.jpg");
        },
        text ? text : "", imagePath ? imagePath : "");
    vq::log("share: handed to the page (%s)", imagePath && *imagePath ? imagePath : "no picture");
}

} // namespace PlatformEx

#include "services/desktop/DesktopNotice.h"

#include "engine/base/Log.h"
#include "engine/base/NoFollowFile.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "ui/ScreenNotice.h"

#include <filesystem>

namespace PlatformEx {

void showDesktopNotice(const std::string& text) {
    // Also in the log: a headless run has no one looking at the screen.
    vq::log("notice: %s", text.c_str());
    ScreenNotice::show(text);
}

std::string linkedFolderNotice(const std::string& folder) {
    const std::string name = std::filesystem::path(folder).filename().string();
    return "フォルダ「" + name + "/」がリンクになっているため、\nそこには何も書き込みません。";
}

void installLinkedFolderNotices() {
    vq::NoFollowFile::setLinkedFolderHandler([](const std::string& folder) {
        // The log line is already written; the notice waits for a frame to be shown in.
        const std::string text = linkedFolderNotice(folder);
        vq::Director::getInstance()->getScheduler()->runOnMainThread([text] { ScreenNotice::show(text); });
    });
}

} // namespace PlatformEx

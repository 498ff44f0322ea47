#include "services/desktop/DesktopNotice.h"

#include "engine/base/Log.h"
#include "engine/base/NoFollowFile.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/text/Translation.h"

#include <filesystem>

namespace PlatformEx {

namespace {

std::function<void(const std::string&)>& noticeListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

void tellPlayer(const std::string& text) {
    if (noticeListener()) {
        noticeListener()(text);
    }
}

} // namespace

void setDesktopNoticeListener(std::function<void(const std::string& text)> listener) {
    noticeListener() = std::move(listener);
}

void showDesktopNotice(const std::string& text) {
    // Also in the log: a headless run has no one looking at the screen.
    vq::log("notice: %s", text.c_str());
    tellPlayer(text);
}

std::string linkedFolderNotice(const std::string& folder) {
    const std::string name = std::filesystem::path(folder).filename().string();
    return vq::tr("フォルダ「") + name + vq::tr("/」がリンクになっているため、\nそこには何も書き込みません。");
}

void installLinkedFolderNotices() {
    vq::NoFollowFile::setLinkedFolderHandler([](const std::string& folder) {
        // The log line is already written; the notice waits for a frame to be shown in.
        const std::string text = linkedFolderNotice(folder);
        vq::Director::getInstance()->getScheduler()->runOnMainThread([text] { tellPlayer(text); });
    });
}

} // namespace PlatformEx

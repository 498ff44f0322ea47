// The message history. The entries are kept for the save point already; the
// viewer is a stand-in that only logs until the backlog layout is built.

#include "story/NovelScene.h"

#include "engine/base/Log.h"
#include "services/AudioManager.h"

#include <algorithm>

void NovelScene::addBacklog(const std::string& text) {
    std::string entry = text;
    entry.erase(std::remove(entry.begin(), entry.end(), '\r'), entry.end());
    _backLogList.push_back(std::move(entry));
    while (static_cast<int>(_backLogList.size()) > BACKLOG_LIMIT) {
        _backLogList.erase(_backLogList.begin());
    }
}

void NovelScene::onTouchButtonLog(vq::Ref* /*sender*/, vq::ui::TouchEventType type) {
    if (type != vq::ui::TouchEventType::ENDED) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    vq::log("backlog viewer stand-in: %zu entries kept, the viewer is not built yet", _backLogList.size());
}

// The message history: the entries the story adds, and the viewer that lists them.

#include "story/NovelScene.h"

#include "services/AudioManager.h"
#include "story/BackLogLayer.h"

#include <algorithm>

void NovelScene::addBacklog(const std::string& text) {
    std::string entry = text;
    entry.erase(std::remove(entry.begin(), entry.end(), '\r'), entry.end());
    _backLogList.push_back(std::move(entry));
    // The history keeps its newest BACKLOG_LIMIT entries. A save restored with
    // more keeps them all until the next entry trims it.
    if (static_cast<int>(_backLogList.size()) > BACKLOG_LIMIT) {
        _backLogList.erase(_backLogList.begin(), _backLogList.end() - BACKLOG_LIMIT);
    }
}

void NovelScene::onTouchButtonLog(vq::Ref* /*sender*/, vq::ui::TouchEventType type) {
    if (type != vq::ui::TouchEventType::ENDED || getChildByName(BackLogLayer::LAYER_NAME)) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    BackLogLayer::open(this, _backLogList, LOG_TEXT_HEIGHT_FACTOR);
}

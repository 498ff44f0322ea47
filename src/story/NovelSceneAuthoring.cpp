// The authors' tools inside the story: the warp to a label at start-up
// (velquor --scene N --label NAME) and the reload of the scene script (F5)
// that replays the new script to the event on screen.

#include "story/NovelScene.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "foundation/GameManager.h"
#include "story/BackLogLayer.h"
#include "story/CommandMap.h"
#include "story/SceneData.h"

#include <algorithm>

namespace {

std::string& warpLabel() {
    static std::string label;
    return label;
}

} // namespace

void NovelScene::setWarpLabel(const std::string& label) { warpLabel() = label; }

// Called from init once the labels are known: the warp, if one was asked.
void NovelScene::applyWarp() {
    std::string label;
    label.swap(warpLabel());
    if (label.empty()) {
        return;
    }
    const auto it = _labelMap.find(label);
    if (it == _labelMap.end()) {
        vq::log("warp: scene %d has no label \"%s\"; it starts from its beginning", getSceneNo(), label.c_str());
        return;
    }
    vq::log("warp: scene %d starts at label \"%s\" (event %d)", getSceneNo(), label.c_str(), it->second);
    _resumePoint.clear();
    // The messages before the label are not played, so a save made after the
    // warp cannot tell a resume how many lie before its point.
    _isMessageCountKnown = false;
    setEventNum(it->second);
}

bool NovelScene::reloadSceneScript() {
    if (getIsLoadSkip() || isDialogOpen()) {
        vq::log("reload: not now (a replay or a dialog is running); press F5 again when it is done");
        return false;
    }
    vq::FileUtils::getInstance()->purgeCachedEntries();
    SceneData* script = SceneData::create(getSceneNo());
    if (!script) {
        vq::logWarning("reload: %s cannot be read; the story goes on with the script it had",
                SceneData::getFileName(getSceneNo()).c_str());
        return false;
    }
    const int target = getEventNum();
    BackLogLayer::close(this);
    setIsAutoPlay(false);
    _isHoldSkip = false;
    if (getIsSelectView() && _nodes.panelCenter) {
        _nodes.panelCenter->removeAllChildren();
    }
    setIsSelectView(false);
    if (vq::Node* root = getMainNode()) {
        root->stopAllActions();
    }
    if (vq::Label* label = getLabelMessage()) {
        label->stopAllActions();
    }
    for (vq::Node* panel : {_nodes.panelCharacter, _nodes.panelPicture}) {
        if (panel) {
            panel->removeAllChildren();
        }
    }
    setInitialBackground(script->getInitBg());
    setEventList(script->getEvents());
    _isHeldAtLoop = false;
    _labelMap = getCommandMap("label", _eventList);
    _condSelectList = getCondSelectList();
    const int last = static_cast<int>(_eventList.size()) - 1;
    _replayToEvent = std::min(target, last);
    vq::log("reload: scene %d read again; replaying to event %d", getSceneNo(), _replayToEvent);
    setTextProcess(TEXT_NONE);
    // The new script replays from its first event with the variables the scene
    // was entered with, as a resume does.
    _messageCount = 0;
    _resumeMessageCount = -1;
    if (_entryVerts) {
        GameManager::getInstance()->_vertsList = *_entryVerts;
    }
    setIsSkip(true);
    setIsLoadSkip(true);
    setIsTouchEnable(false);
    if (vq::Sprite* cover = getLoadingSprite()) {
        cover->stopAllActions();
        cover->setOpacity(255);
    }
    viewLoadingAnimation();
    if (_replayToEvent <= 0) {
        finishReload(0);
    } else {
        stepNextEvent(0);
    }
    return true;
}

bool NovelScene::isReloadTarget(int index) {
    if (_replayToEvent < 0) {
        return false;
    }
    if (!getIsLoadSkip()) {
        // The replay ended on its own first (at a choice it cannot answer).
        _replayToEvent = -1;
        return false;
    }
    if (index != _replayToEvent) {
        return false;
    }
    finishReload(index);
    return true;
}

void NovelScene::finishReload(int index) {
    _replayToEvent = -1;
    // The replay ends just before the event, which plays once the cover is gone.
    setEventNum(index - 1);
    endReplay(true);
}

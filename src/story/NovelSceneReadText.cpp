// What the player has read, and the skips that lean on it: the skip button
// and Ctrl stop at the first unread message when "skip unread text" is off.
// Also the authors' tools: the warp to a label at start-up and the reload of
// the scene script (F5) that replays the new script to the event on screen.

#include "story/NovelScene.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "persistence/SaveManager.h"
#include "story/BackLogLayer.h"
#include "story/CommandMap.h"
#include "story/SceneData.h"

namespace {

// Newly read messages between writes of the common save: few enough that a
// sudden quit loses little, many enough that reading writes no file a message.
constexpr int kReadsPerWrite = 8;
int s_unwrittenReads = 0;

std::string& warpLabel() {
    static std::string label;
    return label;
}

} // namespace

void NovelScene::noteMessageShown(const std::string& voice) {
    _lastVoice = voice == "-" ? std::string() : voice;
    SaveManager* saves = SaveManager::getInstance();
    SaveCommonData* common = saves->getSaveCommonData();
    if (!common || getIsLoadSkip()) {
        return;
    }
    ReadTextLog& read = common->ReadTextList;
    const bool seen = read.isRead(getSceneNo(), getEventNum());
    if (getIsSkip() && !seen && !common->PlayOptionList.skipUnread) {
        vq::log("NovelScene: the skip stops at the first unread message (scene %d, event %d)", getSceneNo(),
                getEventNum());
        endSkipMode();
    }
    if (!seen && read.markRead(getSceneNo(), getEventNum()) && ++s_unwrittenReads >= kReadsPerWrite) {
        s_unwrittenReads = 0;
        saves->writeCommonData();
    }
}

void NovelScene::endSkipMode() {
    setIsSkip(false);
    _isHoldSkip = false;
    setIsTouchEnable(true);
    setEnableMenu(true);
}

void NovelScene::setIsHoldSkip(bool holdSkip) {
    if (holdSkip == _isHoldSkip) {
        return;
    }
    if (holdSkip) {
        // Only from the player's own turn: not over a dialog, a choice, the
        // history, a replay, or a skip already running.
        if (getIsSkip() || getIsLoadSkip() || getIsSelectView() || !getIsTouchEnable() || isDialogOpen() ||
            getChildByName(BackLogLayer::LAYER_NAME)) {
            return;
        }
        _isHoldSkip = true;
        startSkipMode();
        return;
    }
    _isHoldSkip = false;
    if (getIsSkip() && !getIsLoadSkip()) {
        endSkipMode();
    }
}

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
        vq::log("reload: %s cannot be read; the story goes on with the script it had",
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
    _labelMap = getCommandMap("label", _eventList);
    _condSelectList = getCondSelectList();
    const int last = static_cast<int>(_eventList.size()) - 1;
    _replayToEvent = std::min(target, last);
    vq::log("reload: scene %d read again; replaying to event %d", getSceneNo(), _replayToEvent);
    setTextProcess(TEXT_NONE);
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

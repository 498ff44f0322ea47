// What the player has read, and the skips that lean on it: the skip button
// and Ctrl stop at the first unread message when "skip unread text" is off.

#include "story/NovelScene.h"

#include "engine/base/Log.h"
#include "persistence/SaveManager.h"
#include "story/BackLogLayer.h"

namespace {

// Newly read messages between writes of the common save: few enough that a
// sudden quit loses little, many enough that reading writes no file a message.
constexpr int kReadsPerWrite = 8;
int s_unwrittenReads = 0;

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

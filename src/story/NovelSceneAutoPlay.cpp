// Auto-advance: a fully shown message (or a tap-wait point) steps on by
// itself after a pause that grows with the length of the text, at the
// player's auto-advance speed. Everything that waits for the player's own
// decision holds it: a choice, a dialog, the history, a hidden window, and
// times when taps are off (a pause or an abort of the script).

#include "story/NovelScene.h"

#include "engine/platform/PointerCursor.h"
#include "engine/scene/Label.h"
#include "persistence/SaveManager.h"
#include "story/BackLogLayer.h"
#include "ui/DialogManager.h"

namespace {

// The voice of a message is a blip per letter: the pause leaves the last
// blip this long to die away before the next message starts one.
constexpr float kVoiceTail = 0.4f;

const PlayOptions& currentOptions() {
    static const PlayOptions defaults;
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    return common ? common->PlayOptionList : defaults;
}

} // namespace

void NovelScene::setIsAutoPlay(bool autoPlay) {
    _isAutoPlay = autoPlay;
    _autoPlayWait = 0;
    setCursorHidden(autoPlay);
    if (_autoButton) {
        _autoButton->setHighlighted(autoPlay);
        _autoButton->setColor(autoPlay ? vq::Color3B(255, 213, 138) : vq::Color3B::WHITE);
    }
}

bool NovelScene::isDialogOpen() const {
    for (const char* name : {DialogManager::DIALOG_LAYER, DialogManager::CONFIG_LAYER, DialogManager::HELP_LAYER,
                             DialogManager::AWARD_LAYER, SaveLoadLayer::LAYER_NAME}) {
        if (getChildByName(name)) {
            return true;
        }
    }
    return false;
}

bool NovelScene::isAutoPlayHeld() const {
    return getIsSelectView() || getIsHideWindow() || !getIsTouchEnable() || getIsSkip() || getIsLoadSkip() ||
           isDialogOpen() || getChildByName(BackLogLayer::LAYER_NAME) != nullptr;
}

void NovelScene::setCursorHidden(bool hidden) { vq::PointerCursor::setHidden(hidden); }

void NovelScene::updateDesktopPlay(float dt) {
    const TextProcessType state = getTextProcess();
    if (!_isAutoPlay || isAutoPlayHeld() || (state != TEXT_DONE && state != TEXT_TAP_WAIT)) {
        _autoPlayWait = 0;
        return;
    }
    _autoPlayWait += dt;
    const vq::Label* label = getLabelMessage();
    const int letters = state == TEXT_TAP_WAIT ? getTapWaitPos() : (label ? label->getStringLength() : 0);
    float delay = PlayOptions::autoAdvanceDelay(letters, currentOptions().autoSpeed);
    if (!_lastVoice.empty()) {
        delay += kVoiceTail;
    }
    if (_autoPlayWait >= delay) {
        _autoPlayWait = 0;
        onTouchStage();
    }
}

float NovelScene::scaledLetterTime(float scriptSpeed) {
    return scriptSpeed * PlayOptions::letterTimeFactor(currentOptions().textSpeed);
}

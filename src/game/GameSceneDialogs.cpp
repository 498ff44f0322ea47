// The message boxes of the development part.
//
// Stand-in until the dialog manager is on this branch: no box is shown.
// A confirmation is taken as given and an OK box as read, each with a log
// line carrying its text, so every flow behind them runs as it will with
// the real boxes.
#include "game/GameScene.h"

#include "engine/base/Log.h"
#include "services/AudioManager.h"

void GameScene::openConfirmDialog(const std::string& text, const vq::Size& /*size*/, std::function<void()> onOK) {
    vq::log("GameScene: stand-in: no dialog manager yet; confirming \"%s\".", text.c_str());
    if (onOK) {
        onOK();
    }
}

void GameScene::openOKDialog(const std::string& /*image*/, const std::string& text, const vq::Size& /*size*/,
                             std::function<void()> onOK) {
    vq::log("GameScene: stand-in: no dialog manager yet; message \"%s\".", text.c_str());
    AudioManager::getInstance()->playSe("ui_ok", false);
    if (onOK) {
        onOK();
    }
}

void GameScene::closeOpenDialog() {}

void GameScene::disableDialogButtons() {}

void GameScene::closeNonConfirmDialog() {}

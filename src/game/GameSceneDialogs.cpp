// The message boxes of the development part, opened on this layer.
#include "game/GameScene.h"

#include "services/AudioManager.h"
#include "ui/DialogManager.h"

using vq::ui::TouchEventType;

void GameScene::openConfirmDialog(const std::string& text, const vq::Size& size, std::function<void()> onOK) {
    // Cancel closes the box by itself; OK leaves closing to the caller, for
    // some flows keep the box open while they wait.
    DialogManager::getInstance()->createConfirmDialog(
        this, text,
        [onOK = std::move(onOK)](vq::Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED && onOK) {
                onOK();
            }
        },
        DialogManager::DIALOG_THEME_0, size);
}

void GameScene::openOKDialog(const std::string& image, const std::string& text, const vq::Size& size,
                             std::function<void()> onOK) {
    DialogManager::getInstance()->createOKDialog(
        this, image, text,
        [this, onOK = std::move(onOK)](vq::Ref*, TouchEventType type) {
            if (type != TouchEventType::ENDED) {
                return;
            }
            AudioManager::getInstance()->playSe("ui_ok", false);
            DialogManager::getInstance()->closeDialog(this);
            if (onOK) {
                onOK();
            }
        },
        DialogManager::DIALOG_THEME_0, size);
}

void GameScene::closeOpenDialog() { DialogManager::getInstance()->closeDialog(this); }

void GameScene::disableDialogButtons() {
    DialogManager::getInstance()->setEnableButton(this, "ButtonOK", false);
    DialogManager::getInstance()->setEnableButton(this, "ButtonCancel", false);
}

void GameScene::closeNonConfirmDialog() { DialogManager::getInstance()->closeNonConfirmDialog(this); }

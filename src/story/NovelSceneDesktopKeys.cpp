// The story at a desktop: Enter and Space advance like a tap, A turns
// auto-advance on and off (as does the menu's auto button), Ctrl held skips,
// the mouse wheel opens and closes the history, F5 reloads the scene script.
// The phone game never sees these keys, so it plays exactly as before.

#include "story/NovelScene.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/MouseScroll.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/SeekNode.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/BackLogLayer.h"

namespace {

constexpr const char* kAutoButtonPicture = "images/parts/novel/btn_auto.png";
// Left of the share button, at the menu's spacing.
constexpr float kAutoButtonX = -30;
constexpr float kAutoButtonY = 34;

} // namespace

void NovelScene::wireDesktopPlay() {
    auto* keys = vq::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](vq::KeyCode code, vq::Event*) { onDesktopKey(code, true); };
    keys->onKeyReleased = [this](vq::KeyCode code, vq::Event*) { onDesktopKey(code, false); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    auto* wheel = vq::EventListenerCustom::create(vq::MouseScroll::EVENT_NAME, [this](vq::EventCustom* event) {
        if (const auto* scroll = static_cast<const vq::MouseScroll*>(event->getUserData())) {
            onMouseWheel(scroll->notches);
        }
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, this);

    auto* changed = vq::EventListenerCustom::create(PlayOptions::EVENT_CHANGED, [this](vq::EventCustom*) {
        applyPlayOptions();
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(changed, this);

    if (_nodes.panelMenu && getSceneNo() != SCENE_NO_WITHOUT_MENU) {
        vq::ui::Button* button = vq::ui::Button::create(kAutoButtonPicture);
        if (!button || button->getContentSize().width <= 0) {
            button = vq::ui::Button::create();
            button->setTitleFontName(MESSAGE_FONT);
            button->setTitleFontSize(20);
            button->setTitleText("AUTO");
        }
        button->setName("ButtonAuto");
        button->setPosition(vq::Vec2(kAutoButtonX, kAutoButtonY));
        button->addTouchEventListener([this](vq::Ref*, vq::ui::TouchEventType type) {
            if (type == vq::ui::TouchEventType::ENDED) {
                AudioManager::getInstance()->playSe("ui_ok", false);
                setIsAutoPlay(!getIsAutoPlay());
            }
        });
        _nodes.panelMenu->addChild(button);
        _autoButton = button;
    }
    wireSlotButtons();
    applyPlayOptions();
}

void NovelScene::onDesktopKey(vq::KeyCode keyCode, bool pressed) {
    // Keys typed into a text field (the hero's name) are letters, not commands.
    if (pressed && vq::IMEDispatcher::getInstance()->hasFocus()) {
        return;
    }
    if (keyCode == vq::KeyCode::KEY_CTRL) {
        setIsHoldSkip(pressed && !isDialogOpen());
        return;
    }
    if (!pressed) {
        return;
    }
    switch (keyCode) {
    case vq::KeyCode::KEY_RETURN:
    case vq::KeyCode::KEY_SPACE:
        advanceByKey();
        break;
    case vq::KeyCode::KEY_A:
        if (!isDialogOpen()) {
            setIsAutoPlay(!getIsAutoPlay());
        }
        break;
    case vq::KeyCode::KEY_F5:
        reloadSceneScript();
        break;
    case vq::KeyCode::KEY_F6:
        quickSave();
        break;
    case vq::KeyCode::KEY_F9:
        quickLoad();
        break;
    case vq::KeyCode::KEY_PG_UP:
        rollBack();
        break;
    case vq::KeyCode::KEY_PG_DOWN:
        rollForward();
        break;
    case vq::KeyCode::KEY_L:
        if (!isDialogOpen() && !getChildByName(BackLogLayer::LAYER_NAME) && !getIsSelectView() && _nodes.buttonLog &&
            _nodes.buttonLog->isEnabled()) {
            onTouchButtonLog(_nodes.buttonLog, vq::ui::TouchEventType::ENDED);
        }
        break;
    default:
        break;
    }
}

void NovelScene::advanceByKey() {
    // A dialog or the history has the keys to itself.
    if (isDialogOpen() || getChildByName(BackLogLayer::LAYER_NAME)) {
        return;
    }
    onTouchStage();
}

void NovelScene::onMouseWheel(float notches) {
    vq::Node* backlog = getChildByName(BackLogLayer::LAYER_NAME);
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    if (!backlog && (!common || common->PlayOptionList.rollback)) {
        // With rollback on, the wheel steps through the story itself; the
        // history opens by its button or the L key.
        if (notches > 0) {
            rollBack();
        } else if (notches < 0) {
            rollForward();
        }
        return;
    }
    if (!backlog) {
        if (notches > 0 && !isDialogOpen() && !getIsSelectView() && _nodes.buttonLog && _nodes.buttonLog->isEnabled()) {
            onTouchButtonLog(_nodes.buttonLog, vq::ui::TouchEventType::ENDED);
        }
        _historyWheelY = 0; // it opens on its newest entry
        return;
    }
    // Down past the newest entry closes the history; above it, the list
    // scrolls. The list may have moved for this very turn already, so the
    // history closes only when it stood at its newest entry before it too.
    auto* list = vq::ui::seekByName<vq::ui::ListView>(backlog, "ListViewLog");
    const float y = list ? list->getInnerContainerPosition().y : 0;
    const bool wasAtNewest = _historyWheelY >= -0.5f;
    _historyWheelY = y;
    if (notches < 0 && wasAtNewest && y >= -0.5f) {
        BackLogLayer::close(this);
    }
}

void NovelScene::applyPlayOptions() {
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    const float opacity = common ? common->PlayOptionList.windowOpacity : 1.0f;
    for (vq::Node* node : {_nodes.spriteMsgBg, _nodes.spriteMsgBgSk}) {
        if (node) {
            node->setOpacity(static_cast<uint8_t>(opacity * 255.0f + 0.5f));
        }
    }
}

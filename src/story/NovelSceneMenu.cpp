// The preparation step, the menu buttons (share, options, skip, history,
// chapter), hiding the window and the device back key.

#include "story/NovelScene.h"

#include "engine/text/Translation.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveCommonData.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"
#include "ui/ScenePreparation.h"
#include "story/CommandMap.h"
#include "story/ScenePictures.h"
#include "story/ShareLine.h"

namespace {
constexpr float kNextBobHeight = 10;
constexpr float kNextBobTime = 0.25f;
constexpr uint8_t kDimmedOpacity = 128;
} // namespace

void NovelScene::asyncLoadScenes() {
    // The loading scene calls this on its preparation thread: only the sprite
    // sheet is read here; nodes, listeners, actions and sounds belong to the
    // main thread and are wired there, before the loading scene moves on.
    // In a page the pictures the script will show are decoded here too (one
    // a frame), so that the frame that first shows one does not decode it.
    preloadSprite();
    ScenePictures::prepare(_initBg, _eventList);
    ScenePreparation::onMainThread([this] { wireScene(); });
}

void NovelScene::wireScene() {
    setMessageWindowVisible(false);
    if (vq::Sprite* cover = getLoadingSprite()) {
        cover->setColor(getLoadingColor());
    }
    if (_isPrepared) {
        return;
    }
    _isPrepared = true;

    auto onEnded = [](auto handler) {
        return [handler](vq::Ref*, vq::ui::TouchEventType type) {
            if (type == vq::ui::TouchEventType::ENDED) {
                handler();
            }
        };
    };
    if (_nodes.buttonShare) {
        _nodes.buttonShare->addTouchEventListener(onEnded([this] {
            GameManager* game = GameManager::getInstance();
            // The analytics labels stay the same in every language, so that the figures add up.
            const std::string chapterNo = std::to_string(game->getChapterNo()) + "章";
            AnalyticsHelper::sendAnalyticsEvent(LAYER_NAME, chapterNo, "シェア", chapterNo, 0);
            std::string part;
            if (auto* text = vq::ui::seekByName<vq::ui::Text>(_nodes.panelHeader, "TextPart")) {
                part = text->getString();
            }
            ChapterData* chapter = game->getChapterData();
            const std::string route = game->getChapterPartNo() == 1 ? vq::tr("Bルート") : "";
game->openShareDialog(storyShareLine(chapter ? chapter->name : std::string(), route, part,
                                                 chapter ? chapter->title : std::string()));
        }));
    }
    if (_nodes.buttonConfig) {
        _nodes.buttonConfig->addTouchEventListener(onEnded([this] {
            AudioManager::getInstance()->playSe("ui_ok", false);
            viewConfigDialog();
        }));
    }
    if (_nodes.buttonSkip) {
        _nodes.buttonSkip->addTouchEventListener(
            [this](vq::Ref* sender, vq::ui::TouchEventType type) { onTouchButtonSkip(sender, type); });
    }
    if (_nodes.buttonHide) {
        _nodes.buttonHide->addTouchEventListener(onEnded([this] {
            AudioManager::getInstance()->playSe("ui_ok", false);
            setIsHideWindow(true);
            for (vq::Node* node : {_nodes.panelMenu, _nodes.panelMessage, _nodes.panelCenter}) {
                if (node) {
                    node->setVisible(false);
                }
            }
        }));
    }
    if (_nodes.buttonLog) {
        _nodes.buttonLog->addTouchEventListener(
            [this](vq::Ref* sender, vq::ui::TouchEventType type) { onTouchButtonLog(sender, type); });
    }
    if (_nodes.buttonChapter) {
        _nodes.buttonChapter->addTouchEventListener(
            [this](vq::Ref* sender, vq::ui::TouchEventType type) { onTouchButtonChapter(sender, type); });
        if (!GameSettings::TEST_MODE) {
            setWidgetEnabled(_nodes.buttonChapter, isClearedChapter());
        }
    }
    if (getSceneNo() == SCENE_NO_WITHOUT_MENU) {
        for (vq::Node* node : {_nodes.panelHeader, _nodes.panelMenu}) {
            if (node) {
                node->setVisible(false);
            }
        }
    }
    if (auto* next = dynamic_cast<vq::Sprite*>(vq::ui::seekNodeByName(_nodes.panelMessage, "SpriteNext"))) {
        setNextSprite(next);
        next->setVisible(false);
        next->runAction(vq::RepeatForever::create(
            vq::Sequence::create(vq::MoveBy::create(kNextBobTime, vq::Vec2(0, kNextBobHeight)),
                                 vq::MoveBy::create(kNextBobTime, vq::Vec2(0, -kNextBobHeight)))));
    } else {
        vq::logWarning("%s: SpriteNext is not found.", LAYOUT_FILE);
    }

    auto* touch = vq::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](vq::Touch* t, vq::Event*) {
        _touchStart = t->getLocation();
        return true;
    };
    touch->onTouchEnded = [this](vq::Touch* t, vq::Event*) {
        if (!onStageSwipe(t->getLocation() - _touchStart)) {
            onTouchStage();
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    preloadSound();
    wireDesktopPlay();
    listenForTextSettings();
}

// Loads a fixed set of effects plus the sounds named by the script's "playbgm" and "playse"
// events. The event list must be filled before this runs, or the script's own sounds are left out.
void NovelScene::preloadSound() {
    AudioManager* audio = AudioManager::getInstance();
    for (const char* se : {"ui_ok", "ui_cancel", "girl01", "boy01", "kiduki", "ginen", "hirameki", "bomb", "damage",
                           "damage2"}) {
        audio->preloadSe(se);
    }
    for (const auto& entry : getCommandMap("playbgm", _eventList)) {
        audio->preloadBgm(entry.first);
    }
    for (const auto& entry : getCommandMap("playse", _eventList)) {
        audio->preloadSe(entry.first);
    }
}

void NovelScene::preloadSprite() {
    constexpr const char* kSheet = "images/parts/CommonPlist.plist";
    // The shared sheet is optional: every common picture is also a file of its own.
    if (vq::FileUtils::getInstance()->isFileExist(kSheet)) {
        vq::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    }
}

// Keeps touch state, bright look and opacity together, so a disabled button also looks disabled. A
// null widget is ignored.
void NovelScene::setWidgetEnabled(vq::ui::Widget* widget, bool enable) {
    if (!widget) {
        return;
    }
    widget->setEnabled(enable);
    widget->setBright(enable);
    widget->setOpacity(enable ? 255 : kDimmedOpacity);
}

void NovelScene::setEnableMenu(bool enable) {
    const bool free = enable && !getIsSkip();
    setWidgetEnabled(_nodes.buttonConfig, free);
    setWidgetEnabled(_nodes.buttonSkip, free);
    setWidgetEnabled(_nodes.buttonLog, free);
    setWidgetEnabled(_saveButton, free);
    setWidgetEnabled(_loadButton, free);
    setWidgetEnabled(_nodes.buttonChapter, enable && (GameSettings::TEST_MODE || isClearedChapter()));
}

// Unlike setEnableMenu, this does not look at the skip flag.
void NovelScene::setEnableSkipButton(bool enable) { setWidgetEnabled(_nodes.buttonSkip, enable); }

bool NovelScene::isClearedChapter() const {
    GameManager* game = GameManager::getInstance();
    ChapterData* chapter = game->getChapterData();
    if (!chapter) {
        return false;
    }
    auto& released = game->_chapterUnlockedList;
    switch (game->getSceneType()) {
    case 2:
        return SaveCommonData::releaseOf(released[chapter->getFirstNo()]) == SaveCommonData::ReleaseType::RELEASE_CLEARED;
    case 3:
        return SaveCommonData::releaseOf(released[chapter->getSecondNo()]) == SaveCommonData::ReleaseType::RELEASE_CLEARED;
    default:
        return false;
    }
}

void NovelScene::onTouchButtonSkip(vq::Ref* /*sender*/, vq::ui::TouchEventType type) {
    // Under a replay the story is not the player's yet (its variables are
    // those of the replay, not of the point).
    if (type != vq::ui::TouchEventType::ENDED || getIsLoadSkip()) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    viewSkipConfirmDialog();
}

// Turns taps and menu off, finishes a message still being typed, and steps on if the story was
// waiting for the player. The step comes last because it runs events inside the call, and one of
// them may already end the skip; flags set after it would undo that.
void NovelScene::startSkipMode() {
    // With taps off a timed event (a wait, a fade, the credits) is running and
    // steps on by itself when it ends; stepping here too would run the story
    // ahead underneath it.
    const bool waitingForTap = getIsTouchEnable();
    setIsSkip(true);
    setIsTouchEnable(false);
    setEnableMenu(false);
    if (getTextProcess() == TEXT_TYPING) {
        setTextProcess(TEXT_FINISH_NOW);
        setEscapementEffect(0, "");
    }
    if (waitingForTap) {
        stepNextEvent();
    }
}

void NovelScene::onTouchButtonChapter(vq::Ref* /*sender*/, vq::ui::TouchEventType type) {
    // Under a replay the story is not the player's yet (its variables are
    // those of the replay, not of the point).
    if (type != vq::ui::TouchEventType::ENDED || getIsLoadSkip()) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    viewChapterConfirmDialog();
}

// Leaves at once, without the delay and award check of execEnd. The status is reset before the
// scene change starts.
void NovelScene::returnToChapterSelect() {
    AudioManager::getInstance()->stopBgm(0, true);
    resetSceneStatus();
    changeToNextScene(1, 1.5f, 1, 0);
}

// One press does one thing, from the top layer down: close the history, else close a dialog, else
// ask about leaving.
void NovelScene::onKeyReleased(vq::KeyCode keyCode, vq::Event* /*event*/) {
    if (keyCode != vq::KeyCode::KEY_BACK) {
        return;
    }
    if (vq::Node* backlog = getChildByName("BackLogLayer")) {
        AudioManager::getInstance()->playSe("ui_cancel", false);
        backlog->removeFromParent();
        return;
    }
    if (closeNonConfirmDialog()) {
        return;
    }
    // With the chapter button disabled, as in a chapter not yet cleared, the back key does nothing
    // here. The ENDED type is passed because the handler ignores the other phases.
    if (_nodes.buttonChapter && _nodes.buttonChapter->isEnabled()) {
        onTouchButtonChapter(_nodes.buttonChapter, vq::ui::TouchEventType::ENDED);
    }
}

// Leaving the title: the start, the three buttons and the back key.

#include "scenes/TitleScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveManager.h"
#include "scenes/ExtrasLayer.h"
#include "scenes/LanguageButton.h"
#include "scenes/LoadingScene.h"
#include "scenes/SlotStart.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"

#include <algorithm>

namespace {
constexpr int kFirstSceneNo = 101;
constexpr int kFirstChapter = 1;
const vq::Size kQuitSize(540, 300);
} // namespace

// Picks the destination from the scene type stored in the play slot and, when there is none, first
// fills the slot for a new game. The slot has to be complete and written before changeScene,
// because the next scene is created from there on.
void TitleScene::changeNextScene(float fadeTime) {
    SaveManager* saves = SaveManager::getInstance();
    SaveData* slot = saves->getSaveData();
    // A missing slot is treated like one that has never been played.
    const int saved = slot ? slot->getEndSceneType() : SaveData::SCENE_NONE;
    // Novel is the fallback: every stored value not tested below, SCENE_NOVEL_FIRST among them,
    // leads to the story.
    LoadingScene::NextSceneType next = SceneKind::Novel;
    if (saved == SaveData::SCENE_CHAPTER) {
        next = SceneKind::Chapter;
    } else if (saved == SaveData::SCENE_GAME) {
        next = SceneKind::Game;
    } else if (saved == SaveData::SCENE_NONE) {
        // With TEST_MODE at 1 the slot stays as it was, so the next start takes this branch again.
        if (GameSettings::TEST_MODE == 1) {
            next = SceneKind::Chapter;
        } else {
            // A new game: the first story scene of chapter 1.
            if (!slot) {
                // The slot is fetched again after being set, so the setters below work on the
                // object the manager holds.
                saves->setSaveData(SaveData::create());
                slot = saves->getSaveData();
            }
            slot->setPlayingNovelSceneNo(kFirstSceneNo);
            slot->setPlayingChapter(kFirstChapter);
            slot->setEndSceneType(SaveData::SCENE_NOVEL_FIRST);
            slot->setEndTime(0);
            // The running game gets the same chapter and scene type as the slot, so the two agree
            // when the story opens.
            GameManager* gm = GameManager::getInstance();
            gm->setChapterNo(kFirstChapter);
            gm->setSceneType(SaveData::SCENE_NOVEL_FIRST);
            saves->writeSaveData();
        }
    }
    LoadingScene::changeScene(next, LoadingAd::None, 0, false, fadeTime);
}

// The buttons share one guard, getIsStarted: it is true from construction until the music begins
// and again after the start tap, so presses in either period do nothing. A button missing from the
// layout is logged and the rest are still wired.
void TitleScene::wireButtons(vq::Node* root) {
    if (auto* share = vq::ui::seekByName<vq::ui::Button>(root, "ButtonShare")) {
        share->addTouchEventListener([this](vq::Ref*, vq::ui::TouchEventType type) {
            if (type != vq::ui::TouchEventType::ENDED || getIsStarted()) {
                return;
            }
            AnalyticsHelper::sendAnalyticsEvent(getName(), "タイトル画面", "シェア", "", 0);
            GameManager::getInstance()->openShareDialog("");
        });
    } else {
        vq::logWarning("%s: ButtonShare is not found.", LAYOUT_FILE);
    }
    if (auto* info = vq::ui::seekByName<vq::ui::Button>(root, "ButtonInfo")) {
        info->addTouchEventListener([this](vq::Ref*, vq::ui::TouchEventType type) {
            if (type != vq::ui::TouchEventType::ENDED || getIsStarted()) {
                return;
            }
            AudioManager::getInstance()->playSe("ui_ok", false);
            DialogManager::getInstance()->createInfoDialog(this, DialogManager::DIALOG_THEME_1);
        });
    } else {
        vq::logWarning("%s: ButtonInfo is not found.", LAYOUT_FILE);
    }
    SlotStart::addLoadButton(vq::ui::seekNodeByName(root, "PanelButtons"), this, vq::Vec2(320, 150),
                             vq::Size(150, 64), [this] { return getIsStarted(); });
    // In the top right corner of what the screen shows of the layout (its top
    // band falls outside the 4:3 screen), clear of the logo and the moon.
    const float top = std::min(root->getContentSize().height,
                               vq::Director::getInstance()->getWinSize().height - root->getPositionY());
    // Needs root already positioned, as init does. For example, a layout 1136 high on a screen 960
    // high sits at y -88, so top is min(1136, 960 + 88) = 1048 and the button's centre is at y
    // 996.
    LanguageButton::add(vq::ui::seekNodeByName(root, "PanelButtons"), vq::Vec2(552, top - 52), vq::Size(148, 56),
                        [this] { return getIsStarted(); });
    if (auto* extras = vq::ui::seekByName<vq::ui::Button>(root, "ButtonExtras")) {
        extras->addTouchEventListener([this](vq::Ref*, vq::ui::TouchEventType type) {
            if (type != vq::ui::TouchEventType::ENDED || getIsStarted()) {
                return;
            }
            AudioManager::getInstance()->playSe("ui_ok", false);
            ExtrasLayer::open(this, "title");
        });
    } else {
        vq::logWarning("%s: ButtonExtras is not found.", LAYOUT_FILE);
    }
}

void TitleScene::onKeyReleased(vq::KeyCode key, vq::Event* /*event*/) {
    if (key != vq::KeyCode::KEY_BACK || _isQuitting) {
        return;
    }
    DialogManager* dialogs = DialogManager::getInstance();
    // The order matters: the extras are asked only if no dialog was closed, so one key release
    // closes one thing at most, and the quit question comes up only when neither call reports
    // success.
    if (dialogs->closeNonConfirmDialog(this) || ExtrasLayer::closeFrom(this)) {
        return;
    }
    // The callback ignores the touch type and leaves repeated calls to quitGame's own flag.
    dialogs->createConfirmDialog(
        this, "ゲームを終了しますか？", [this](vq::Ref*, vq::ui::TouchEventType) { quitGame(); },
        DialogManager::DIALOG_THEME_1, kQuitSize);
}

void TitleScene::quitGame() {
    if (_isQuitting) {
        return;
    }
    // Set before saving and never cleared, so a second confirmation or a later back key cannot run
    // the shutdown again.
    _isQuitting = true;
    // Everything the game changed was saved where it changed; only the play
    // time since then is new.
    SaveManager* saves = SaveManager::getInstance();
    // Without common data there is nothing to write, but the program still ends.
    if (SaveCommonData* common = saves->getSaveCommonData()) {
        common->setPlayTime(GameManager::getInstance()->getPlayTime());
        saves->writeCommonData();
    }
    vq::Director::getInstance()->end();
}

// The dialogs the story opens: the skip and chapter confirmations, the
// options, the name input, the bonus and the review request.

#include "story/NovelScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveCommonData.h"
#include "services/AudioManager.h"
#include "services/NativeBridge.h"
#include "ui/DialogManager.h"

namespace {
// Opens each dialog through DialogManager with the scene as its owner, and hands it handlers that
// carry the story on. A handler plays its sound, closes the dialog and then acts: it starts the
// skip, leaves for the chapter select, or steps to the next event. The name, bonus and review
// dialogs stand in the story's event flow, so it waits until one of their handlers calls
// stepNextEvent.
constexpr float kNameFadeTime = 0.5f;
// Counted from the same moment as the fade, so it must not be shorter than kNameFadeTime; the
// dialog stays faded out for the last half second.
constexpr float kNameCloseDelay = 1.0f;
constexpr const char* kEmptyNameReason = "名前が空です。1文字以上入力してください";
constexpr const char* kBonusTitle = "images/parts/common/common_bonus.png";
constexpr const char* kReviewText = "クリアおめでとうございます！\n\nゲームはお楽しみいただけたでしょうか？\n\n"
                                    "よろしければレビューにご協力いただけると、開発者の励みになります。";

// A handler that acts once, when the touch ends.
DialogManager::ButtonHandler onEnded(std::function<void()> action) {
    // A button reports the other phases of a touch too; without this test the action would also
    // run when the finger goes down.
    return [action = std::move(action)](vq::Ref*, vq::ui::TouchEventType type) {
        if (type == vq::ui::TouchEventType::ENDED) {
            action();
        }
    };
}

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }
} // namespace

// Only the confirming button gets a handler here, so declining starts no skip. The dialog is
// closed before startSkipMode runs.
void NovelScene::viewSkipConfirmDialog() {
    DialogManager::getInstance()->createConfirmDialog(this, "次のシーン、または選択肢までスキップしますか？",
                                                      onEnded([this] {
                                                          playSe("ui_ok");
                                                          DialogManager::getInstance()->closeDialog(this);
                                                          startSkipMode();
                                                      }),
                                                      DialogManager::DIALOG_THEME_0, vq::Size(540, 340));
}

void NovelScene::viewChapterConfirmDialog() {
    DialogManager::getInstance()->createConfirmDialog(this, "チャプターセレクトに戻りますか？", onEnded([this] {
                                                          playSe("ui_ok");
                                                          DialogManager::getInstance()->closeDialog(this);
                                                          returnToChapterSelect();
                                                      }),
                                                      DialogManager::DIALOG_THEME_0, vq::Size(540, 300));
}

void NovelScene::viewConfigDialog() { DialogManager::getInstance()->createConfigDialog(this, DialogManager::DIALOG_THEME_0); }

// Asks for the hero's name and steps on only once applyHeroName accepts it. With no character 1
// the field starts empty.
void NovelScene::viewNameInputDialog() {
    const CharacterData* hero = GameManager::getInstance()->getCharacter(1);
    // A hero still under the stand-in name starts from an empty field; a name
    // the player chose before is offered again.
    const std::string current = hero ? hero->getName() : std::string();
    DialogManager::getInstance()->createNameInputDialog(
        this, SaveCommonData::DEFAULT_HERO_NAME, onEnded([this] {
            DialogManager* dialogs = DialogManager::getInstance();
            // A refused name leaves the dialog open with the reason shown, and the story stays on
            // this event until a later try succeeds.
            if (!applyHeroName(dialogs->getHeroName(this))) {
                playSe("ui_cancel");
                dialogs->refuseHeroName(this, kEmptyNameReason);
                return;
            }
            playSe("ui_ok");
            // The dialog lives on for another second while it fades. A second press in that time
            // would queue another close and another stepNextEvent, and an event would be passed
            // over.
            dialogs->setEnableButton(this, "ButtonOK", false);
            dialogs->fadeoutDialog(this, kNameFadeTime);
            // The wait runs on the scene, not on the dialog, because its last step closes the
            // dialog.
            runAction(vq::Sequence::create(vq::DelayTime::create(kNameCloseDelay), vq::CallFunc::create([this] {
                                               DialogManager::getInstance()->closeDialog(this);
                                               stepNextEvent();
                                           })));
        }),
        current == SaveCommonData::DEFAULT_HERO_NAME ? std::string() : current);
}

// The height grows by 60 for each line of text the caller counts: three lines give 300 + 180 =
// 480. The count is not checked against the text.
void NovelScene::viewBonusDialog(const std::string& text, int lines) {
    DialogManager::getInstance()->createOKDialog(this, kBonusTitle, text, onEnded([this] {
                                                     playSe("ui_ok");
                                                     DialogManager::getInstance()->closeDialog(this);
                                                     stepNextEvent();
                                                 }),
                                                 DialogManager::DIALOG_THEME_0,
                                                 vq::Size(540, 300 + 60 * static_cast<float>(lines)));
}

// Both answers close the dialog and step on, so declining does not hold the story; the accepting
// one also opens the store page first.
void NovelScene::viewReviewDialog() {
    DialogManager* dialogs = DialogManager::getInstance();
    dialogs->createConfirmDialog(
        this, kReviewText, onEnded([this] {
            playSe("ui_ok");
            PlatformEx::NativeBridge::openStorePage(GameSettings::getOtherAppStoreURL(GameSettings::GAMEAPP_SELF).c_str());
            DialogManager::getInstance()->closeDialog(this);
            stepNextEvent();
        }),
        onEnded([this] {
            playSe("ui_cancel");
            DialogManager::getInstance()->closeDialog(this);
            stepNextEvent();
        }),
        DialogManager::DIALOG_THEME_0, vq::Size(540, 600));
    // The buttons are looked up by name in the dialog of this scene, so their captions can be
    // changed only after it has been created.
    dialogs->setTitleStringButton(this, "ButtonOK", "いいよ");
    dialogs->setTitleStringButton(this, "ButtonCancel", "結構です");
}

bool NovelScene::closeNonConfirmDialog() { return DialogManager::getInstance()->closeNonConfirmDialog(this); }

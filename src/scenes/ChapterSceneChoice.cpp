// Choosing a part, the menu buttons and the entry announcements.

#include "scenes/ChapterScene.h"

#include "engine/text/Translation.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "foundation/ChapterData.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "scenes/ExtrasLayer.h"
#include "scenes/TitleScene.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"


namespace {

// The music ends within the fade; the part the player chose comes at once.
constexpr float kStartMusicFade = 0.5f;
constexpr float kStartFade = 0.5f;
constexpr float kTitleMusicFade = 0.5f;
constexpr float kTitleFade = 1.5f;
const vq::Size kPlaySize(520, 360);
const vq::Size kMessageSize(540, 300);

// One row per part button. The button text must equal the widget's name in the layout, since
// onTouchButtonMove finds the row by that name. A translation of the question has to keep the %s,
// or the chapter's name will not appear.
struct PartChoice {
    const char* button;
    const char* question; // %s: the chapter's name
    // 0 for the plain buttons, 1 for the Bルート ones; startChosenPart stores it as the chapter part
    // number.
    int route;
    // What is saved as the scene type, separate from the scene that opens. The development parts
    // save SCENE_CHAPTER although next leads to the game.
    int sceneType;
    LoadingScene::NextSceneType next;
};

// The question and what starts, for each part button. The first half of a
// chapter without a development part is asked about without "前編".
constexpr PartChoice kChoices[] = {
    {"ButtonFirst", "【%s  前編】\nこのパートをプレイしますか？", 0, SaveData::SCENE_NOVEL_FIRST, SceneKind::Novel},
    {"ButtonFirst2", "【%s Bルート 前編】\nこのパートをプレイしますか？", 1, SaveData::SCENE_NOVEL_FIRST,
     SceneKind::Novel},
    {"ButtonGame", "【%s  開発パート】\nこのパートをプレイしますか？", 0, SaveData::SCENE_CHAPTER,
     SceneKind::Game},
    {"ButtonGame2", "【%s Bルート 開発パート】\nこのパートをプレイしますか？", 1, SaveData::SCENE_CHAPTER,
     SceneKind::Game},
    {"ButtonSecond", "【%s  後編】\nこのパートをプレイしますか？", 0, SaveData::SCENE_NOVEL_SECOND,
     SceneKind::Novel},
    {"ButtonSecond2", "【%s Bルート 後編】\nこのパートをプレイしますか？", 1, SaveData::SCENE_NOVEL_SECOND,
     SceneKind::Novel},
};
constexpr const char* kSingleQuestion = "【%s】\nこのパートをプレイしますか？";

// A development part shares the scene number of the first half on the same route: ButtonGame gives
// firstSceneNo, ButtonGame2 gives first2SceneNo. Any unlisted name would end up as second2SceneNo,
// so the caller checks the name against kChoices first.
int sceneNumberOf(const ChapterData& chapter, const std::string& button) {
    if (button == "ButtonFirst" || button == "ButtonGame") {
        return chapter.firstSceneNo;
    }
    if (button == "ButtonFirst2" || button == "ButtonGame2") {
        return chapter.first2SceneNo;
    }
    return button == "ButtonSecond" ? chapter.secondSceneNo : chapter.second2SceneNo;
}

// Replaces the first %s as plain text, not through printf, so a percent sign in a name does no
// harm. "【%s】" with "第５章" becomes "【第５章】"; a pattern without %s comes back unchanged.
std::string withName(const std::string& pattern, const std::string& name) {
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, name);
    }
    return text;
}

bool isEnded(vq::ui::TouchEventType type) { return type == vq::ui::TouchEventType::ENDED; }

} // namespace

// Reads the chapter from the button's user object, which createChapterList attached, and the part
// from the button's name. It only records the choice and asks; startChosenPart acts on it after
// the OK.
void ChapterScene::onTouchButtonMove(vq::Ref* sender, vq::ui::TouchEventType type) {
    if (!isEnded(type) || _isLeaving) {
        return;
    }
    // Both casts give null for a wrong or missing object, so a single test of chapter covers the
    // sender, its type and its user object.
    auto* button = dynamic_cast<vq::ui::Button*>(sender);
    auto* chapter = button ? dynamic_cast<ChapterData*>(button->getUserObject()) : nullptr;
    if (!chapter) {
        vq::log("ChapterScene: a part button without its chapter");
        return;
    }
    const std::string& name = button->getName();
    const PartChoice* choice = nullptr;
    for (const PartChoice& c : kChoices) {
        if (name == c.button) {
            choice = &c;
        }
    }
    if (!choice) {
        vq::log("ChapterScene: %s is no part button", name.c_str());
        return;
    }
    // Kept in the member because the answer arrives in a later callback. A choice that is
    // cancelled just stays here until the next one overwrites it.
    _chosenPart.chapterNo = chapter->chapterNo;
    _chosenPart.route = choice->route;
    _chosenPart.sceneNo = sceneNumberOf(*chapter, name);
    _chosenPart.sceneType = choice->sceneType;
    _chosenPart.nextScene = choice->next;

    // With gameNo 0 there is no development part, so ButtonFirst asks with the short question.
    // ButtonFirst2 keeps its own wording, which names the route.
    const bool single = chapter->gameNo == 0 && name == "ButtonFirst";
    // The pattern is translated before the name goes in, because the lookup needs the text with
    // its %s still in place.
    const std::string question = withName(vq::tr(single ? kSingleQuestion : choice->question), vq::tr(chapter->name));
    AudioManager::getInstance()->playSe("ui_ok", false);
    DialogManager::getInstance()->createConfirmDialog(
        this, question,
        [this](vq::Ref*, vq::ui::TouchEventType t) {
            if (isEnded(t)) {
                startChosenPart();
            }
        },
        DialogManager::DIALOG_THEME_1, kPlaySize);
}

// The flag makes a repeated OK harmless and also blocks the menu handlers during the fade. The
// GameManager and the slot are filled and written before the scene changes, so the next scene
// starts from the new values.
void ChapterScene::startChosenPart() {
    if (_isLeaving) {
        return;
    }
    _isLeaving = true;
    AudioManager* audio = AudioManager::getInstance();
    audio->playSe("ui_ok", false);
    audio->stopBgm(kStartMusicFade, true);

    GameManager* gm = GameManager::getInstance();
    SaveManager* saves = SaveManager::getInstance();
    SaveData* slot = saves->getSaveData();
    // A scene number of 0 means the part has none, so the number already in the slot is left
    // alone.
    if (slot && _chosenPart.sceneNo != 0) {
        slot->setPlayingNovelSceneNo(_chosenPart.sceneNo);
    }
    gm->setChapterNo(_chosenPart.chapterNo);
    gm->setChapterPartNo(_chosenPart.route);
    // Going to the background during the fade runs saveChapterStatus, which copies this value to
    // the slot; setting it here keeps that save in agreement with the chosen part.
    gm->setSceneType(_chosenPart.sceneType);
    if (slot) {
        slot->setPlayingChapter(_chosenPart.chapterNo);
        slot->setPlayingChapterPart(_chosenPart.route);
        slot->setEndSceneType(static_cast<SaveData::SceneType>(_chosenPart.sceneType));
        slot->setEndTime(0);
    }
    saves->writeSaveData();
    LoadingScene::changeScene(_chosenPart.nextScene, LoadingAd::Wait, 0, true, kStartFade);
}

// The sender is not used, which lets the back key pass null when the button is not found.
void ChapterScene::onTouchButtonTitle(vq::Ref* /*sender*/, vq::ui::TouchEventType type) {
    if (!isEnded(type) || _isLeaving) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    DialogManager::getInstance()->createConfirmDialog(
        this, "タイトルに戻りますか？",
        [this](vq::Ref*, vq::ui::TouchEventType t) {
            // Checked again because the flag may have been set since the question opened; a second
            // tap on OK must not replace the scene twice.
            if (!isEnded(t) || _isLeaving) {
                return;
            }
            _isLeaving = true;
            DialogManager* dialogs = DialogManager::getInstance();
            // The dialog stays on screen during the 1.5 second fade, so its buttons are switched
            // off here.
            dialogs->setEnableButton(this, "ButtonOK", false);
            dialogs->setEnableButton(this, "ButtonCancel", false);
            AudioManager* audio = AudioManager::getInstance();
            audio->playSe("ui_ok", false);
            audio->stopBgm(kTitleMusicFade, true);
            GameManager::getInstance()->setEnableBannerAd(false);
            vq::Director::getInstance()->replaceScene(vq::TransitionFade::create(kTitleFade, TitleScene::createScene()));
        },
        DialogManager::DIALOG_THEME_1, kMessageSize);
}

void ChapterScene::onTouchButtonShare(vq::Ref* /*sender*/, vq::ui::TouchEventType type) {
    if (!isEnded(type) || _isLeaving) {
        return;
    }
    // The layer name stands in as the screen's name when the layout did not load.
    AnalyticsHelper::sendAnalyticsEvent(getMainNode() ? getMainNode()->getName() : LAYER_NAME, "チャプター画面", "シェア",
                                        "", 0);
    GameManager::getInstance()->openShareDialog("");
}

void ChapterScene::onTouchButtonAwards(vq::Ref* /*sender*/, vq::ui::TouchEventType type) {
    if (!isEnded(type) || _isLeaving) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    // The dialog is opened on this layer, the same owner the back key handler passes to
    // closeNonConfirmDialog.
    DialogManager::getInstance()->createAwardDialog(this, DialogManager::DIALOG_THEME_1);
}

void ChapterScene::onTouchButtonHelp(vq::Ref* /*sender*/, vq::ui::TouchEventType type) {
    if (!isEnded(type) || _isLeaving) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    DialogManager::getInstance()->createHelpDialog(this, DialogManager::DIALOG_THEME_1);
}

// The options straight from the menu, not only through the help.
void ChapterScene::onTouchButtonConfig(vq::Ref* /*sender*/, vq::ui::TouchEventType type) {
    if (!isEnded(type) || _isLeaving) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    DialogManager::getInstance()->createConfigDialog(this, DialogManager::DIALOG_THEME_1);
}

// The extras, over the list; they give the chapter select its music back when they close.
void ChapterScene::onTouchButtonExtras(vq::Ref* /*sender*/, vq::ui::TouchEventType type) {
    if (!isEnded(type) || _isLeaving) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    // The name must stay the track that onEnterTransitionDidFinish plays, as it is the one handed
    // over for when the extras close.
    ExtrasLayer::open(this, "chapter_select");
}

// A variable at 1 is waiting to be announced and 2 means it is done; absent or any other value
// returns false with nothing written. With show false the flag still goes to 2 and the result is
// still true, only without sound or dialog.
bool ChapterScene::announceOnce(const char* variable, const char* message, bool show) {
    GameManager* gm = GameManager::getInstance();
    const auto it = gm->_vertsList.find(variable);
    if (it == gm->_vertsList.end() || it->second != 1) {
        return false;
    }
    // Marked in the registry and the slot, and saved, before the dialog opens, so leaving without
    // closing the message does not bring it back on the next entry.
    it->second = 2;
    SaveManager* saves = SaveManager::getInstance();
    if (SaveData* slot = saves->getSaveData()) {
        slot->VertsList[variable] = 2;
    }
    saves->writeSaveData();
    if (show) {
        AudioManager::getInstance()->playSe("lvup", false);
        DialogManager::getInstance()->createOKDialog(
            this, "", message,
            [this](vq::Ref*, vq::ui::TouchEventType t) {
                if (isEnded(t)) {
                    AudioManager::getInstance()->playSe("ui_cancel", false);
                    DialogManager::getInstance()->closeDialog(this);
                }
            },
            DialogManager::DIALOG_THEME_1, kMessageSize);
    }
    return true;
}

// Tries the flags in a fixed order and stops at the first one that was 1; the others wait for a
// later entry. Example: with novel601 at 1 and novel001 at 0 the chapter zero message shows, and
// novel503 is not looked at this time.
void ChapterScene::viewInterruptDialog() {
    const auto& verts = GameManager::getInstance()->_vertsList;
    const auto chapterFive = verts.find("novel001");
    // The first flag is taken down either way; its message shows only while
    // novel001 is absent or 0.
    const bool showChapterZero = chapterFive == verts.end() || chapterFive->second == 0;
    if (announceOnce("novel601", "第０章が解放されました！", showChapterZero)) {
        return;
    }
    if (announceOnce("novel001", "第５章後編の鍵付き選択肢が解放されました！", true)) {
        return;
    }
    announceOnce("novel503", "第６章Bルートが解放されました！", true);
}

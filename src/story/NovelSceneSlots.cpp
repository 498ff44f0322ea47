// The story's side of the save slots: the menu's save and load buttons, the
// quick save and quick load keys, and what the save and load screens are
// handed (the position on screen with its chapter, part and line, and how to
// start a position).

#include "story/NovelScene.h"

#include "engine/scene/Label.h"
#include "engine/text/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "persistence/SaveData.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/BackLogLayer.h"
#include "ui/DialogManager.h"
#include "ui/SaveLoadLayer.h"

namespace {

constexpr const char* kSaveButtonPicture = "images/parts/novel/btn_save.png";
constexpr const char* kLoadButtonPicture = "images/parts/novel/btn_load.png";
// Left of the auto-advance button, at the menu's spacing.
constexpr float kSaveButtonX = -96;
constexpr float kLoadButtonX = -162;
constexpr float kMenuButtonY = 34;

vq::ui::Button* makeMenuButton(const char* picture, const char* name, const char* fallback, float x) {
    vq::ui::Button* button = vq::ui::Button::create(picture);
    if (!button || button->getContentSize().width <= 0) {
        button = vq::ui::Button::create();
        button->setTitleFontName(NovelScene::MESSAGE_FONT);
        button->setTitleFontSize(20);
        button->setTitleSource(fallback);
    }
    button->setName(name);
    button->setPosition(vq::Vec2(x, kMenuButtonY));
    return button;
}

} // namespace

void NovelScene::wireSlotButtons() {
    if (!_nodes.panelMenu || getSceneNo() == SCENE_NO_WITHOUT_MENU) {
        return;
    }
    auto onEnded = [](auto handler) {
        return [handler](vq::Ref*, vq::ui::TouchEventType type) {
            if (type == vq::ui::TouchEventType::ENDED) {
                handler();
            }
        };
    };
    _saveButton = makeMenuButton(kSaveButtonPicture, "ButtonSave", "セーブ", kSaveButtonX);
    _saveButton->addTouchEventListener(onEnded([this] { openSlotScreen(true); }));
    _nodes.panelMenu->addChild(_saveButton);
    _loadButton = makeMenuButton(kLoadButtonPicture, "ButtonLoad", "ロード", kLoadButtonX);
    _loadButton->addTouchEventListener(onEnded([this] { openSlotScreen(false); }));
    _nodes.panelMenu->addChild(_loadButton);
}

bool NovelScene::canUseSlots() const {
    // Under a replay or a skip the story is not the player's yet; once the
    // part is being left there is no position in it to keep.
    const SaveData* slot = SaveManager::getInstance()->getSaveData();
    // A scene opened for authors (--scene) has no part recorded yet (0).
    const SaveData::SceneType type = slot ? slot->getEndSceneType() : SaveData::SCENE_CHAPTER;
    const bool inPart = type == SaveData::SCENE_NONE || type == SaveData::SCENE_NOVEL_FIRST ||
                        type == SaveData::SCENE_NOVEL_SECOND;
    return inPart && !getIsLoadSkip() && !getIsSkip();
}

SaveSlotInfo NovelScene::captureSlotInfo() const {
    SaveSlotInfo info;
    if (!canUseSlots()) {
        return info;
    }
    info.position = capturePositionBlob();
    GameManager* game = GameManager::getInstance();
    info.chapterNo = game->getChapterNo();
    info.route = game->getChapterPartNo();
    info.sceneType = game->getSceneType();
    auto headerText = [this](const char* name) {
        auto* text = vq::ui::seekByName<vq::ui::Text>(_nodes.panelHeader, name);
        return text ? text->getString() : std::string();
    };
    std::string label = headerText("TextChapter");
    if (info.route == 1) {
        label += vq::tr(" Bルート");
    }
    const std::string part = headerText("TextPart");
    if (!part.empty()) {
        label += " " + part;
    }
    info.chapterLabel = label;
    std::string line = getLabelMessage() ? getLabelMessage()->getString() : std::string();
    for (char& c : line) {
        if (c == '\n') {
            c = ' ';
        }
    }
    if (auto* name = dynamic_cast<vq::ui::Text*>(_nodes.textCharName); name && !name->getString().empty() &&
                                                                       name->isVisible() && !line.empty()) {
        line = name->getString() + vq::tr("「") + line + vq::tr("」");
    }
    info.line = line;
    return info;
}

SaveLoadLayer::Hooks NovelScene::slotHooks() {
    SaveLoadLayer::Hooks hooks;
    hooks.capture = [this] { return captureSlotInfo(); };
    hooks.start = [](const std::string& position) { return startFromPositionBlob(position); };
    return hooks;
}

void NovelScene::openSlotScreen(bool save) {
    // Over another dialog or the history the menu is not the player's to use.
    if (!canUseSlots() || isDialogOpen() || getChildByName(BackLogLayer::LAYER_NAME)) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    setIsAutoPlay(false);
    SaveLoadLayer::open(this, save ? SaveLoadLayer::Mode::SAVE : SaveLoadLayer::Mode::LOAD, slotHooks(),
                        DialogManager::DIALOG_THEME_0);
}

void NovelScene::quickSave() {
    if (canUseSlots() && !isDialogOpen()) {
        SaveLoadLayer::quickSave(slotHooks());
    }
}

void NovelScene::quickLoad() {
    if (canUseSlots() && !isDialogOpen()) {
        SaveLoadLayer::quickLoad(slotHooks());
    }
}

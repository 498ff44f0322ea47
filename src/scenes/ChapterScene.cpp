/*
 * Sets up the chapter select layer: loads its sheet and layout, fits the layout to the design
 * size, builds the list, answers the back key and counts play time. The main node stored during
 * init is what the later steps work from, and they test it for null because the layout may fail to
 * load. init saves the status at once, while the menu buttons are wired later, by asyncLoadScenes
 * or by onEnterTransitionDidFinish, whichever comes first. Music, the award notice, the
 * announcements and the play clock start only when the entering transition is over.
 */
#include "scenes/ChapterScene.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "scenes/ExtrasLayer.h"
#include "ui/ScenePreparation.h"
#include "scenes/SlotStart.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"

#include <ctime>

namespace {
// The bands of the screen the list leaves to the menu (bottom) and the heading (top).
constexpr float kListBottom = 120.0f;
constexpr float kListTop = 96.0f;
} // namespace

// The scene is returned even when the layer could not be created; it then simply has no layer in
// it.
vq::Scene* ChapterScene::createScene() {
    vq::Scene* scene = vq::Scene::create();
    if (ChapterScene* layer = ChapterScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

ChapterScene* ChapterScene::create() { return vq::initAutoreleased(new ChapterScene()); }

bool ChapterScene::init() {
    if (!vq::Layer::init()) {
        return false;
    }
    setName(LAYER_NAME);

    // The sheet first: the layout's pictures are frames of it.
    vq::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET_FILE);
    // A layout that cannot be loaded does not fail init: the main node stays null and the steps
    // below skip their work.
    if (vq::Node* root = vq::ui::LayoutLoader::createNode(LAYOUT_FILE)) {
        // Fitting comes before createChapterList, which lays out the list and jumps to a row using
        // the list's final size.
        fitToDesign(root);
        addChild(root);
        setMainNode(root);
    }

    if (vq::Node* bg = getMainNode() ? vq::ui::seekNodeByName(getMainNode(), "PanelBg") : nullptr) {
        if (vq::ParticleSystemQuad* effect = vq::ParticleSystemQuad::create(PARTICLE_FILE)) {
            effect->setName("ChapterBgEffect");
            effect->setAutoRemoveOnFinish(true);
            effect->setAnchorPoint(vq::Vec2::ZERO);
            const vq::Size design = vq::Director::getInstance()->getWinSize();
            effect->setPosition(design.width / 2, design.height / 2);
            bg->addChild(effect);
        }
    }

    createChapterList();

    auto* keys = vq::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](vq::KeyCode key, vq::Event*) {
        if (key != vq::KeyCode::KEY_BACK) {
            return;
        }
        // One press undoes one thing: an open dialog first, then the extras. The short circuit
        // keeps a press that closed a dialog from closing the extras too, and only with neither
        // open does the title question come up.
        if (DialogManager::getInstance()->closeNonConfirmDialog(this) || ExtrasLayer::closeFrom(this)) {
            return;
        }
        vq::Node* root = getMainNode();
        onTouchButtonTitle(root ? vq::ui::seekNodeByName(root, "ButtonTitle") : nullptr, vq::ui::TouchEventType::ENDED);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // The scene type has to be set before the save, because saveChapterStatus copies it from the
    // GameManager into the slot.
    GameManager::getInstance()->setSceneType(SaveData::SCENE_CHAPTER);
    saveChapterStatus();
    return true;
}

// Does nothing when the layout already has the design size. Example: a layout drawn at 640 x 1136
// on a 768 x 1024 design moves heading and menu by (768 - 640) / 2 = 64, and the list becomes 1024
// - 120 - 96 = 808 high.
void ChapterScene::fitToDesign(vq::Node* root) {
    const vq::Size design = vq::Director::getInstance()->getWinSize();
    // A copy taken before the root is resized; the heading and menu offsets below need the size
    // the layout was drawn at.
    const vq::Size drawn = root->getContentSize();
    if (design.width <= 0 || design.height <= 0 || drawn == design) {
        return;
    }
    root->setContentSize(design);
    if (vq::Node* bg = vq::ui::seekNodeByName(root, "PanelBg")) {
        bg->setContentSize(design);
        if (vq::Node* picture = vq::ui::seekNodeByName(bg, "SpriteBg")) {
            picture->setPosition(design.width / 2, design.height / 2);
        }
    }
    if (vq::Node* list = vq::ui::seekNodeByName(root, "ListViewChapter")) {
        list->setPosition(0, kListBottom);
        list->setContentSize(vq::Size(design.width, design.height - kListBottom - kListTop));
    }
    if (vq::Node* heading = vq::ui::seekNodeByName(root, "PanelHeading")) {
        // Keeps its distance from the top edge.
        heading->setPosition(heading->getPositionX() + (design.width - drawn.width) / 2,
                             design.height - (drawn.height - heading->getPositionY()));
    }
    if (vq::Node* menu = vq::ui::seekNodeByName(root, "PanelMenu")) {
        menu->setPositionX((design.width - drawn.width) / 2);
    }
}

void ChapterScene::asyncLoadScenes() {
    // Reading and decoding the sheet's picture may happen on this thread. The
    // common pictures also load one by one as files, so a build that ships
    // them unpacked has no sheet to add.
    if (vq::FileUtils::getInstance()->isFileExist(COMMON_SHEET_FILE)) {
        vq::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(COMMON_SHEET_FILE);
    }
    // The wiring touches the node tree, so it is handed to the main thread together with the sound
    // preloading.
    ScenePreparation::onMainThread([this]() {
        wireMenuButtons();
        AudioManager* audio = AudioManager::getInstance();
        for (const char* se : {"ui_ok", "ui_cancel", "kiduki", "convenience"}) {
            audio->preloadSe(se);
        }
        audio->preloadBgm("chapter_select");
    });
}

void ChapterScene::wireMenuButtons() {
    vq::Node* root = getMainNode();
    // Both entry paths may call this, and a second pass would add every listener again. The flag
    // is set only once there is a root, so a call without one does not use up the wiring.
    if (!root || _isMenuWired) {
        return;
    }
    _isMenuWired = true;
    using Handler = void (ChapterScene::*)(vq::Ref*, vq::ui::TouchEventType);
    const std::pair<const char*, Handler> buttons[] = {
        {"ButtonShare", &ChapterScene::onTouchButtonShare},
        {"ButtonTitle", &ChapterScene::onTouchButtonTitle},
        {"ButtonAwards", &ChapterScene::onTouchButtonAwards},
        {"ButtonHelp", &ChapterScene::onTouchButtonHelp},
        {"ButtonConfig", &ChapterScene::onTouchButtonConfig},
        {"ButtonExtras", &ChapterScene::onTouchButtonExtras},
    };
    for (const auto& [name, handler] : buttons) {
        auto* button = vq::ui::seekByName<vq::ui::Button>(root, name);
        if (!button) {
            vq::logWarning("%s: %s is not found.", LAYOUT_FILE, name);
            continue;
        }
        // The handler is copied into the lambda because the table is local and gone by the time a
        // button is touched.
        button->addTouchEventListener(
            [this, handler = handler](vq::Ref* sender, vq::ui::TouchEventType type) { (this->*handler)(sender, type); });
    }
    // The lambda reads _isLeaving when it is called, so it reports a departure that begins after
    // the wiring.
    SlotStart::addLoadButton(vq::ui::seekNodeByName(root, "PanelHeading"), this, vq::Vec2(540, 48),
                             vq::Size(108, 52), [this] { return _isLeaving; });
}

// Stores the GameManager's present scene type and play time, so both must be current before the
// call. Either record may be absent; its fields are then skipped, but both writes are still
// requested.
void ChapterScene::saveChapterStatus() {
    GameManager* gm = GameManager::getInstance();
    SaveManager* saves = SaveManager::getInstance();
    if (SaveCommonData* common = saves->getSaveCommonData()) {
        common->setLastDateTime(static_cast<int>(std::time(nullptr)));
        common->setPlayTime(gm->getPlayTime());
    }
    if (SaveData* slot = saves->getSaveData()) {
        slot->setEndSceneType(static_cast<SaveData::SceneType>(gm->getSceneType()));
        slot->setEndTime(0);
    }
    saves->writeCommonData();
    saves->writeSaveData();
}

void ChapterScene::onEnterTransitionDidFinish() {
    vq::Layer::onEnterTransitionDidFinish();
    // Shown without the loading scene (returning from another screen): the
    // preparation has not run.
    wireMenuButtons();
    if (getMainNode()) {
        AnalyticsHelper::sendAnalyticsScreen(getMainNode()->getName());
    }
    AudioManager::getInstance()->playBgm("chapter_select", 0, true);
    if (getMainNode()) {
        DialogManager::getInstance()->createAwardNotify(getMainNode());
    }
    viewInterruptDialog();
    // update runs only from here on, so time spent loading and in the transition is not counted by
    // this layer.
    scheduleUpdate();
}

void ChapterScene::update(float dt) {
    GameManager* gm = GameManager::getInstance();
    gm->setPlayTime(gm->getPlayTime() + dt);
    gm->setSessionPlayTime(gm->getSessionPlayTime() + dt);
}

vq::Node* ChapterScene::getMainNode() const { return _mainNode.get(); }
void ChapterScene::setMainNode(vq::Node* mainNode) { _mainNode = mainNode; }

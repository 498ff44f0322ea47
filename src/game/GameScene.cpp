// Creation of the development part's scene, its layout wiring, the entry
// and the keys; the other concerns are in the GameScene*.cpp files beside it.
#include "game/GameScene.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/SeekNode.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveManager.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"

#include <algorithm>
#include <ctime>

using vq::ui::TouchEventType;

namespace {
// The cast fixes the result as long long whatever type time_t has on the platform, so that the
// function matches the type of _nowTime.
long long wallClock() { return static_cast<long long>(std::time(nullptr)); }
} // namespace

// A plain function pointer, so a replacement must be a free function or a lambda without captures.
// It is static: one clock serves every GameScene, and a replacement stays until it is put back.
long long (*GameScene::_nowTime)() = &wallClock;

// When create() gives no layer the scene is still returned, only without a child. A caller that
// needs the layer has to find it by LAYER_NAME and be ready for null.
vq::Scene* GameScene::createScene() {
    vq::Scene* scene = vq::Scene::create();
    if (GameScene* layer = GameScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

GameScene* GameScene::create() { return vq::initAutoreleased(new GameScene()); }

// Bases are built in the order they are declared, so the Layer part exists when this is handed to
// the listener, but the members of GameScene do not yet.
GameScene::GameScene() : AppLifecycleListener(this) {}

GameScene::~GameScene() = default;

// Only a failing Layer::init() makes this return false; a missing layout or node costs just the
// part that needs it. The order matters: the root is stored and the member panels are collected
// before loadChapter() runs, and the menu buttons are left to asyncLoadScenes().
bool GameScene::init() {
    if (!vq::Layer::init()) {
        return false;
    }
    setName(LAYER_NAME);
    _tutorialData.readFile();
    vq::Node* root = vq::ui::LayoutLoader::createNode(LAYOUT_FILE);
    if (!root) {
        // Logged by the loader; an empty scene still lets the player leave
        // through the back key's dialogs and keeps the saves untouched.
        root = vq::Node::create();
    }
    // The layout is drawn for the tall screen; on another design shape it is
    // scaled to fit whole and centred, so no part of the game is cut off.
    const vq::Size design = vq::Director::getInstance()->getWinSize();
    const vq::Size layoutSize = root->getContentSize();
    // The size checks also keep a root without a size out of the divisions below; it then stays
    // unscaled.
    if (layoutSize.width > 0 && layoutSize.height > 0 && !(design == layoutSize)) {
        // The smaller ratio wins, so both sides fit. A 640x1136 layout on a 768x1024 design gives
        // min(1.2, 0.901) = 0.901: it fills the height, is about 577 wide and moves right by (768
        // - 577) / 2, about 95, which leaves a band on each side.
        const float scale = std::min(design.width / layoutSize.width, design.height / layoutSize.height);
        root->setScale(scale);
        root->setPosition((design.width - layoutSize.width * scale) / 2, (design.height - layoutSize.height * scale) / 2);
        // The bands beside it take the room's wall colour instead of black.
        addChild(vq::LayerColor::create(vq::Color4B(0x1a, 0x1d, 0x3a, 255)), -1);
    }
    addChild(root);
    setMainNode(root);

    // A plain pointer into the layout tree, which _mainNode keeps alive. It stays null when the
    // panel is missing, and wireButton() accepts that as a parent.
    _tasksField = vq::ui::seekByName<vq::ui::Layout>(root, "PanelTasks");
    if (!_tasksField) {
        vq::logWarning("%s: PanelTasks is not found.", LAYOUT_FILE);
    }
    vq::Node* characters = vq::ui::seekNodeByName(root, "PanelCharacters");
    GameManager* gm = GameManager::getInstance();
    for (int no = GameSimulation::FIRST_MEMBER; no <= GameSimulation::LAST_MEMBER; ++no) {
        // The number in the node name is the member number: member 3 belongs to PanelChar3. Only
        // direct children of PanelCharacters are found here, unlike the seek functions, which look
        // at any depth.
        auto* panel = characters ? characters->getChildByName<vq::ui::Layout>("PanelChar" + std::to_string(no))
                                 : nullptr;
        const bool hasRecord = gm->getCharacter(no) != nullptr;
        // A member takes part only with both a panel and a record, so code that walks _panels can
        // count on finding the two together. When both are missing the number is skipped without a
        // log line.
        if (panel && hasRecord) {
            _panels.add(panel);
        } else if (panel) {
            // A panel nobody can fill: hidden, so nothing can be dropped on it.
            vq::log("GameScene: character %d has no record; its panel is left out.", no);
            panel->setVisible(false);
        } else if (hasRecord) {
            vq::logWarning("GameScene: PanelChar%d is not found; character %d is left out.", no, no);
        }
    }

    const int chapter = gm->getChapterNo();
    const int part = gm->getChapterPartNo();
    const SaveData* slot = SaveManager::getInstance()->getSaveData();
    // A slot last saved in this scene is resumed, with reset false. Any other slot, or none at
    // all, starts the part afresh and is saved straight away, without the end time.
    if (slot && slot->getEndSceneType() == SaveData::SCENE_GAME) {
        loadChapter(chapter, part, false);
    } else {
        loadChapter(chapter, part, true);
        saveGameStatus(false, false);
    }

    // The button is wired now but starts hidden, as does its balloon. These nodes are optional
    // here: a missing one is passed over without a warning.
    if (vq::Node* clearNext = vq::ui::seekNodeByName(root, "PanelClearNext")) {
        if (auto* button = clearNext->getChildByName<vq::ui::Button>("ButtonClearNext")) {
            button->addTouchEventListener(
                [this](vq::Ref* sender, TouchEventType type) { onTouchButtonNext(sender, type); });
            button->setVisible(false);
        }
        if (vq::Node* balloon = clearNext->getChildByName("SpriteNextBalloon")) {
            balloon->setVisible(false);
        }
    }
    if (vq::Node* video = vq::ui::seekNodeByName(root, "PanelVideo")) {
        if (auto* button = video->getChildByName<vq::ui::Button>("ButtonVideo")) {
            button->addTouchEventListener(
                [this](vq::Ref* sender, TouchEventType type) { onTouchButtonVideo(sender, type); });
        }
        if (vq::Node* balloon = video->getChildByName("SpriteVideoBalloon")) {
            // One round takes 1.25 seconds: two hops of height 10 within 0.75 seconds, then a rest
            // of 0.5. The zero offset brings the balloon back to where it began, so it does not
            // drift over the rounds.
            balloon->runAction(vq::RepeatForever::create(vq::Sequence::create(
                vq::JumpBy::create(0.75f, vq::Vec2::ZERO, 10, 2), vq::DelayTime::create(0.5f))));
        }
        // Hiding the panel hides the button and the balloon with it, so showing the panel again is
        // enough to bring back both.
        video->setVisible(false);
    }
    if (auto* tutorial = vq::ui::seekByName<vq::ui::Layout>(root, "PanelTutorial")) {
        tutorial->setTouchEnabled(true);
        tutorial->addTouchEventListener([this](vq::Ref*, TouchEventType type) {
            // A tap moves the tutorial on only while a balloon is showing. Without the second
            // flag, a tap during any other kind of step would skip that step.
            if (type == TouchEventType::ENDED && _isTutorial && _isTutorialBalloon) {
                _tutorialProcess += 1;
                renderTutorial();
            }
        });
        if (vq::Node* spot = tutorial->getChildByName("PanelSpot")) {
            // Taken before the tutorial has moved the spot, so this is the position drawn in the
            // layout.
            _tutorialSpotPos = spot->getPosition();
        }
    }

    // Only a direct child of the root counts. Without this sprite the drag listener is not made at
    // all, so tasks cannot be handed over, but the rest of the scene still works.
    if (vq::Node* task = root->getChildByName("SpriteTask")) {
        auto* listener = vq::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](vq::Touch* t, vq::Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](vq::Touch* t, vq::Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](vq::Touch* t, vq::Event* e) { onTouchEnded(t, e); };
        // A touch the system breaks off ends like a normal release, so that a drag cannot stay
        // open with its task still held.
        listener->onTouchCancelled = [this](vq::Touch* t, vq::Event* e) { onTouchEnded(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, task);
    } else {
        vq::logWarning("%s: SpriteTask is not found.", LAYOUT_FILE);
    }
    // Bound to the layer and not to SpriteTask, so the keys work even when that sprite is missing.
    auto* keys = vq::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](vq::KeyCode code, vq::Event* e) { onKeyPressed(code, e); };
    keys->onKeyReleased = [this](vq::KeyCode code, vq::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void GameScene::wireButton(vq::Node* parent, const char* name,
                           std::function<void(vq::Ref*, TouchEventType)> callback) {
    // The null check comes first because the parents are themselves results of lookups. The
    // warning names only the button, so a missing PanelMenu shows up as four warnings, one for
    // each button wired below it.
    auto* button = parent ? vq::ui::seekByName<vq::ui::Button>(parent, name) : nullptr;
    if (!button) {
        vq::logWarning("%s: %s is not found.", LAYOUT_FILE, name);
        return;
    }
    button->addTouchEventListener(std::move(callback));
}

// Needs the root that init() stored, so it must run after it. Until it has run, the menu, drink
// and support buttons do nothing. Despite its name, the method itself puts nothing off: it wires
// the buttons and calls both preload methods before it returns.
void GameScene::asyncLoadScenes() {
    vq::Node* root = _mainNode.get();
    vq::Node* menu = vq::ui::seekNodeByName(root, "PanelMenu");
    wireButton(menu, "ButtonShare", [this](vq::Ref*, TouchEventType type) {
        // The callback is called for the other phases of a touch too; acting on ENDED alone gives
        // one share for each tap.
        if (type != TouchEventType::ENDED) {
            return;
        }
        AnalyticsHelper::sendAnalyticsEvent(_mainNode->getName(), "ゲーム画面", "シェア", "", 0);
        GameManager* gm = GameManager::getInstance();
        gm->openShareDialog("第" + std::to_string(gm->getChapterNo()) + "章 ゲーム開発中！！");
    });
    wireButton(menu, "ButtonAwards", [this](vq::Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED) {
            AudioManager::getInstance()->playSe("ui_ok", false);
            DialogManager::getInstance()->createAwardDialog(this, DialogManager::DIALOG_THEME_0);
        }
    });
    wireButton(menu, "ButtonHelp", [this](vq::Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED) {
            AudioManager::getInstance()->playSe("ui_ok", false);
            DialogManager::getInstance()->createHelpDialog(this, DialogManager::DIALOG_THEME_0);
        }
    });
    wireButton(menu, "ButtonChapter",
               [this](vq::Ref* sender, TouchEventType type) { onTouchButtonChapter(sender, type); });
    wireButton(_tasksField, "ButtonDrink",
               [this](vq::Ref* sender, TouchEventType type) { onTouchButtonDrink(sender, type); });
    vq::Node* support = vq::ui::seekNodeByName(root, "PanelSupport");
    wireButton(support, "ButtonKata", [this](vq::Ref* sender, TouchEventType type) { onTouchButtonKata(sender, type); });
    wireButton(support, "ButtonTan", [this](vq::Ref* sender, TouchEventType type) { onTouchButtonTan(sender, type); });
    // Looked up directly and not through wireButton(), so a layout without this button causes no
    // warning.
    if (auto* save = vq::ui::seekByName<vq::ui::Button>(root, "ButtonSave")) {
        save->addTouchEventListener([this](vq::Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED) {
                saveGameStatus(true, false);
            }
        });
        save->setVisible(false);
    }
    if (vq::Node* debug = vq::ui::seekNodeByName(root, "PanelDebug")) {
        // TEST_MODE is read once, here. Changing it later neither shows the panel nor wires its
        // buttons.
        debug->setVisible(GameSettings::TEST_MODE == 1);
        if (GameSettings::TEST_MODE == 1) {
            wireButton(debug, "ButtonDrinkPlus", [this](vq::Ref*, TouchEventType type) {
                if (type == TouchEventType::ENDED) {
                    GameManager* gm = GameManager::getInstance();
                    gm->setDrinkCount(gm->getDrinkCount() + 1);
                    saveGameStatus(true, false);
                    renewHeroPanel();
                }
            });
            wireButton(debug, "ButtonTaskPlus", [this](vq::Ref*, TouchEventType type) {
                if (type != TouchEventType::ENDED) {
                    return;
                }
                _panels.forEachMember([this](vq::ui::Layout* panel, CharacterData* member) {
                    // Five more tasks, but not above the member's maximum: with 3 tasks and a
                    // maximum of 6 the result is min(8, 6) = 6.
                    member->setTask(std::min(member->getTask() + 5, member->getMaxReserveTask()));
                    renewPanel(panel);
                });
                renewHeroPanel();
            });
            wireButton(debug, "ButtonTimePlus", [this](vq::Ref*, TouchEventType type) {
                if (type == TouchEventType::ENDED) {
                    // Plays 100 seconds as a single frame step. The call is direct, so it does not
                    // depend on the update being scheduled.
                    update(100);
                }
            });
        }
    }
    preloadSound();
    preloadSprite();
}

void GameScene::preloadSound() {
    AudioManager* audio = AudioManager::getInstance();
    for (const char* se : {"ui_ok", "ui_cancel", "task_pop", "task_drop", "task_end", "condition_burst", "lvup",
                           "view_next"}) {
        audio->preloadSe(se);
    }
    audio->preloadBgm("game01");
}

void GameScene::preloadSprite() {
    constexpr const char* kSheet = "images/parts/CommonPlist.plist";
    // The shared sheet is optional for this screen: every picture it uses
    // is also a file of its own.
    if (vq::FileUtils::getInstance()->isFileExist(kSheet)) {
        vq::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    }
}

// Play starts here and not in init(), so nothing runs while the scene is still fading in. The
// simulation is started before the bonus and the tutorial: a stopSimulation() made by a later step
// then holds, while in the reverse order the start would undo it.
void GameScene::onEnterTransitionDidFinish() {
    vq::Layer::onEnterTransitionDidFinish();
    AnalyticsHelper::sendAnalyticsScreen(_mainNode->getName());
    const int chapter = GameManager::getInstance()->getChapterNo();
    // Chapter 7 has a tune of its own; the other chapters share game01.
    AudioManager::getInstance()->playBgm(chapter == 7 ? "game02" : "game01", 0.5f, true);
    startSimulation();
    // The bonus goes first: when renderBonus() reports true, the tutorial is not drawn at this
    // point.
    if (!renderBonus()) {
        renderTutorial();
    }
    renewStatusFromTime();
}

// May be called repeatedly: _isUpdating records whether the frame update is scheduled, so it is
// not scheduled twice. A cleared part is not started again.
void GameScene::startSimulation() {
    if (!_isUpdating && !_flow.isCleared()) {
        scheduleUpdate();
        _isUpdating = true;
    }
}

// Besides the frame update this also turns off typing, since onKeyPressed() checks _isUpdating.
// Schedule and flag must change together, or a later start would be ignored.
void GameScene::stopSimulation() {
    if (_isUpdating) {
        unscheduleUpdate();
        _isUpdating = false;
    }
}

// Acts on release and, unlike typing, does not ask whether the simulation is running, so the back
// key also works while the game is stopped.
void GameScene::onKeyReleased(vq::KeyCode keyCode, vq::Event* /*event*/) {
    if (keyCode == vq::KeyCode::KEY_BACK) {
        closeNonConfirmDialog();
    }
}

void GameScene::onKeyPressed(vq::KeyCode keyCode, vq::Event* /*event*/) {
    // Keys type only while the game itself takes input.
    if (!_isUpdating || _isTutorial || _flow.isCleared()) {
        return;
    }
    const int code = static_cast<int>(keyCode);
    // The range test relies on KEY_A to KEY_Z being numbered without gaps in vq::KeyCode.
    if (code >= static_cast<int>(vq::KeyCode::KEY_A) && code <= static_cast<int>(vq::KeyCode::KEY_Z)) {
        pressKata();
    } else if (keyCode == vq::KeyCode::KEY_ENTER) {
        pressTan();
    }
}

vq::Node* GameScene::getMainNode() const { return _mainNode.get(); }
// Replaces the held reference only. The node is not added to the layer, and _panels and
// _tasksField still point into the former tree.
void GameScene::setMainNode(vq::Node* mainNode) { _mainNode = mainNode; }
std::vector<vq::ui::Layout*> GameScene::getCharPanelList() const { return _panels.layouts(); }
void GameScene::setCharPanelList(const std::vector<vq::ui::Layout*>& list) { _panels.assign(list); }
vq::Sprite* GameScene::getHoldTask() const { return _holdTask; }
// The sprite is held by a plain pointer that does not keep it alive, so it has to be set to null
// or replaced before the sprite goes away.
void GameScene::setHoldTask(vq::Sprite* holdTask) { _holdTask = holdTask; }
int GameScene::getSelectedChar() const { return _selectedChar; }
void GameScene::setSelectedChar(int selectedChar) { _selectedChar = selectedChar; }
vq::ui::Layout* GameScene::getTasksField() const { return _tasksField; }
void GameScene::setTasksField(vq::ui::Layout* tasksField) { _tasksField = tasksField; }
vq::Size GameScene::getGageMaxSize() const { return _gageMaxSize; }
void GameScene::setGageMaxSize(const vq::Size& size) { _gageMaxSize = size; }
// There is no setter: code outside the class can read the quota but not change it.
int GameScene::getChapterNormaCnt() const { return _chapterNormaCnt; }
bool GameScene::getIsDrinkSelected() const { return _isDrinkSelected; }
void GameScene::setIsDrinkSelected(bool selected) { _isDrinkSelected = selected; }
int GameScene::getNormaClearProcess() const { return static_cast<int>(_flow.quota()); }
// The number must be that of a PartFlow::Quota value, such as one read from
// getNormaClearProcess(), because the cast does not check it.
void GameScene::setNormaClearProcess(int process) { _flow.setQuota(static_cast<PartFlow::Quota>(process)); }
int GameScene::getKataCount() const { return _combo.count(); }
void GameScene::setKataCount(int count) { _combo.setCount(count); }
int GameScene::getTaskPresentCount() const { return _taskPresentCount; }
void GameScene::setTaskPresentCount(int count) { _taskPresentCount = count; }
bool GameScene::getIsTutorial() const { return _isTutorial; }
void GameScene::setIsTutorial(bool tutorial) { _isTutorial = tutorial; }
int GameScene::getTutorialProcess() const { return _tutorialProcess; }
void GameScene::setTutorialProcess(int process) { _tutorialProcess = process; }
bool GameScene::getIsTutorialBalloon() const { return _isTutorialBalloon; }
void GameScene::setIsTutorialBalloon(bool balloon) { _isTutorialBalloon = balloon; }
vq::Vec2 GameScene::getTutorialSpotPos() const { return _tutorialSpotPos; }
// Overrides the position init() took from PanelSpot; the node itself is not moved.
void GameScene::setTutorialSpotPos(const vq::Vec2& pos) { _tutorialSpotPos = pos; }

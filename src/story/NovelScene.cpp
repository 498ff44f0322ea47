// Creation of the novel scene, its start after the entry transition, the
// frame update and the tap on the stage.

#include "story/NovelScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveManager.h"
#include "services/AnalyticsHelper.h"
#include "services/Converter.h"
#include "story/CommandMap.h"
#include "story/SceneData.h"

#include <ctime>

namespace {
constexpr float kCoverLiftTime = 1.0f;
} // namespace

vq::Scene* NovelScene::createScene() {
    vq::Scene* scene = vq::Scene::create();
    if (NovelScene* layer = NovelScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

NovelScene* NovelScene::create() { return vq::initAutoreleased(new NovelScene()); }

NovelScene::NovelScene() : AppLifecycleListener(this) {}

NovelScene::~NovelScene() = default;

// The order of the steps matters. The panels are fitted to the screen before the background and
// the cover are made, since both take their panel's size. The save slot is read before the script,
// since it gives the scene number the script is loaded by. The label, save and debug maps need the
// event list in place.
bool NovelScene::init() {
    if (!vq::Layer::init()) {
        return false;
    }
    setName(LAYER_NAME);

    vq::Node* root = vq::ui::LayoutLoader::createNode(LAYOUT_FILE);
    if (!root) {
        // Logged by the loader. An empty stage keeps the interpreter safe:
        // every node lookup below comes back empty and is guarded.
        root = vq::Node::create();
        root->setContentSize(vq::Director::getInstance()->getWinSize());
        root->setName(LAYER_NAME);
    }
    addChild(root);
    setMainNode(root);
    findLayoutNodes();
    fitLayoutToScreen();

    loadFromSaveObject();
    SceneData* script = SceneData::create(getSceneNo());
    // A missing script does not fail init; startScene sees the flag and leaves for another scene
    // once the transition is over.
    _isScriptMissing = script == nullptr;
    setInitialBackground(script ? script->getInitBg() : std::string());
    // The cover is created transparent, so it is made opaque here to hide the stage until
    // startScene fades it out.
    if (vq::Sprite* cover = getLoadingSprite()) {
        cover->setColor(getLoadingColor());
        cover->setOpacity(255);
    }
    setSceneHeader();

    if (script) {
        setEventList(script->getEvents());
    }
    _labelMap = getCommandMap("label", _eventList);
    _condSelectList = getCondSelectList();

    saveNovelStatus();

    auto* keyboard = vq::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](vq::KeyCode code, vq::Event* event) { onKeyReleased(code, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);

    SaveData* slot = SaveManager::getInstance()->getSaveData();
    const auto savePoints = getCommandMap("save", _eventList);
    const auto debugPoints = getCommandMap("debug", _eventList);
    _resumeCommand = "save";
    if (GameSettings::TEST_MODE && slot) {
        // The map is sorted by point name, so the first name whose argument 2 reads as true wins,
        // not the first in the script: with "b" written before "a" and both switched on, "a" is
        // taken. The choice overwrites the point held in the slot.
        for (const auto& [point, index] : debugPoints) {
            if (Converter::stringToBool(_eventList[static_cast<size_t>(index)]->getArgs(2), false)) {
                slot->setPlayingNovelPoint(point);
                _resumeCommand = "debug";
                break;
            }
        }
    }
    _resumePoint = slot ? slot->getPlayingNovelPoint() : std::string();
    applyWarp();
    if (_resumeCommand == "save" && !savePoints.count(_resumePoint)) {
        _resumeCommand = "debug"; // a point kept from a test start
    }
    if (!_resumePoint.empty() && !savePoints.count(_resumePoint) && !debugPoints.count(_resumePoint)) {
        // A replay to a point the script lacks would never end under its cover.
        vq::log("NovelScene: scene %d has no save point \"%s\"; it starts from its beginning", getSceneNo(),
                _resumePoint.c_str());
        _resumePoint.clear();
    }
    prepareReplay(slot, !_resumePoint.empty());
    applyStartPosition(slot);
    // An empty point means a plain start. Otherwise the scene is replayed up to the point: load
    // skip keeps the cover opaque in startScene and makes onTouchStage ignore taps.
    if (!_resumePoint.empty()) {
        setIsSkip(true);
        setIsLoadSkip(true);
        setIsTouchEnable(false);
        viewLoadingAnimation();
    }
    return true;
}

// A node the layout lacks is warned about and stays null in _nodes, so code that uses one has to
// check it first. A button that is found but is not a widget also ends up null, without a warning.
void NovelScene::findLayoutNodes() {
    vq::Node* root = getMainNode();
    auto find = [root](const char* name) {
        vq::Node* node = vq::ui::seekNodeByName(root, name);
        if (!node) {
            vq::logWarning("%s: %s is not found.", LAYOUT_FILE, name);
        }
        return node;
    };
    auto findWidget = [&find](const char* name) { return dynamic_cast<vq::ui::Widget*>(find(name)); };
    _nodes.panelMain = find("PanelMain");
    _nodes.panelMessage = find("PanelMessage");
    _nodes.panelText = find("PanelText");
    _nodes.spriteMsgBg = find("SpriteMsgBg");
    _nodes.spriteMsgBgSk = find("SpriteMsgBgSk");
    _nodes.spriteCharNameBg = find("SpriteCharNameBg");
    _nodes.textCharName = find("TextCharName");
    _nodes.panelCenter = find("PanelCenter");
    _nodes.panelBg = find("PanelBg");
    _nodes.panelCharacter = find("PanelCharacter");
    _nodes.panelPicture = find("PanelPicture");
    _nodes.panelFadeScreen = find("PanelFadeScreen");
    _nodes.panelEffectScreen = find("PanelEffectScreen");
    _nodes.panelFlashScreen = find("PanelFlashScreen");
    _nodes.panelHeader = find("PanelHeader");
    _nodes.panelMenu = find("PanelMenu");
    _nodes.panelLoading = find("PanelLoading");
    _nodes.buttonShare = findWidget("ButtonShare");
    _nodes.buttonConfig = findWidget("ButtonConfig");
    _nodes.buttonSkip = findWidget("ButtonSkip");
    _nodes.buttonLog = findWidget("ButtonLog");
    _nodes.buttonChapter = findWidget("ButtonChapter");
    _nodes.buttonHide = findWidget("ButtonHide");
}

void NovelScene::fitLayoutToScreen() {
    // The layout is drawn for the tall screen. On another shape the stage
    // panels take the whole screen, the message window stays centred at the
    // bottom and the header and menu keep to the top.
    const vq::Size design = vq::Director::getInstance()->getWinSize();
    const vq::Size drawn = getMainNode()->getContentSize();
    // The empty root that init makes when the layout cannot be read already has the window's size,
    // so it ends here as well.
    if (drawn.width <= 0 || drawn.height <= 0 || (design.width == drawn.width && design.height == drawn.height)) {
        return;
    }
    // Half the extra width and all of the extra height. A layout drawn at 640 x 1136 on a 768 x
    // 1024 screen gives dx 64 and dy -112: the message window moves 64 right to stay centred, the
    // menu 128 right to keep its distance from the right edge, and the header and menu go down 112
    // with the top.
    const float dx = (design.width - drawn.width) / 2;
    const float dy = design.height - drawn.height;
    getMainNode()->setContentSize(design);
    for (vq::Node* panel : {_nodes.panelMain, _nodes.panelBg, _nodes.panelCharacter, _nodes.panelPicture,
                            _nodes.panelFadeScreen, _nodes.panelEffectScreen, _nodes.panelFlashScreen,
                            _nodes.panelCenter, _nodes.panelLoading}) {
        if (panel) {
            panel->setContentSize(design);
        }
    }
    auto shift = [](vq::Node* node, float x, float y) {
        if (node) {
            node->setPosition(node->getPositionX() + x, node->getPositionY() + y);
        }
    };
    shift(_nodes.panelMessage, dx, 0);
    shift(_nodes.panelMenu, 2 * dx, dy);
    if (vq::Node* header = _nodes.panelHeader) {
        header->setContentSize(vq::Size(design.width, header->getContentSize().height));
        shift(header, 0, dy);
        // The header itself keeps its left edge and only grows wider, so this text moves by the
        // whole extra width to stay as far from the right edge as drawn.
        shift(vq::ui::seekNodeByName(header, "TextPart"), 2 * dx, 0);
    }
}

void NovelScene::loadFromSaveObject() {
    SaveData* slot = SaveManager::getInstance()->getSaveData();
    if (!slot) {
        setSceneNo(DEFAULT_SCENE_NO);
        return;
    }
    const int sceneNo = slot->getPlayingNovelSceneNo();
    // Scene number 0 in the slot means none is set, and the default scene is played.
    setSceneNo(sceneNo == 0 ? DEFAULT_SCENE_NO : sceneNo);
    GameManager::getInstance()->setSceneType(slot->getEndSceneType());
    _sceneSelectedList = slot->SceneSelectedList;
    _backLogList = slot->BackLogList;
}

// Has to run after loadFromSaveObject, which puts the slot's scene type into the GameManager; this
// writes the manager's type back to the slot, so in the other order the saved type would be
// replaced by whatever the manager held before.
void NovelScene::saveNovelStatus() {
    SaveManager* saves = SaveManager::getInstance();
    GameManager* game = GameManager::getInstance();
    if (SaveCommonData* common = saves->getSaveCommonData()) {
        common->setLastDateTime(static_cast<int>(std::time(nullptr)));
        common->setPlayTime(game->getPlayTime());
    }
    if (SaveData* slot = saves->getSaveData()) {
        slot->setEndSceneType(static_cast<SaveData::SceneType>(game->getSceneType()));
        slot->setEndTime(0);
    }
    saves->writeCommonData();
    saves->writeSaveData();
}

void NovelScene::setInitialBackground(const std::string& initBg) {
    _initBg = initBg;
    vq::Node* panel = _nodes.panelBg;
    if (!panel) {
        return;
    }
    panel->removeAllChildren();
    vq::Sprite* bg = initBg.empty() ? nullptr : vq::Sprite::create("bg/" + initBg);
    if (!bg) {
        // A scene whose opening picture is missing opens on black.
        bg = vq::Sprite::create();
        // Without a picture the sprite has no size of its own, so it is given the panel's and
        // filled with black.
        bg->setTextureRect(vq::Rect(0, 0, panel->getContentSize().width, panel->getContentSize().height));
        bg->setColor(vq::Color3B::BLACK);
    }
    bg->setAnchorPoint(vq::Vec2::ZERO);
    bg->setPosition(0, 0);
    panel->addChild(bg);
}

void NovelScene::setSceneHeader() {
    GameManager* game = GameManager::getInstance();
    ChapterData* chapter = game->getChapterData();
    // By their originals, so that a language switch over the story shows them in the new language.
    auto setText = [this](const char* name, const std::string& original) {
        if (auto* label = vq::ui::seekByName<vq::ui::Text>(_nodes.panelHeader, name)) {
            label->setSourceString(original);
        }
    };
    if (chapter) {
        setText("TextChapter", chapter->getName());
        setText("TextTitle", chapter->getTitle());
    }
    // Types 0 and 2 show the first-part label only for a chapter with a game number other than 0,
    // and clear it otherwise. Type 3 shows the second-part label even without a chapter. Types not
    // listed leave the text as the layout has it.
    switch (game->getSceneType()) {
    case 0:
    case 2:
        setText("TextPart", chapter && chapter->getGameNo() != 0 ? "前編" : "");
        break;
    case 3:
        setText("TextPart", "後編");
        break;
    case 7:
        setText("TextPart", "");
        break;
    default:
        break;
    }
}

// Finds the full-panel sprite by name or makes it on first use, so later calls return the same one
// with its current colour and opacity. A new one is transparent and takes the panel's size at that
// moment; it does not follow a later resize. Null when the panel is missing, which callers have to
// check.
vq::Sprite* NovelScene::findOrMakeCover(vq::Node* panel, const std::string& name, const char* panelName) {
    if (!panel) {
        vq::logWarning("%s: %s is missing, so %s cannot be shown", LAYOUT_FILE, panelName, name.c_str());
        return nullptr;
    }
    if (auto* sprite = dynamic_cast<vq::Sprite*>(panel->getChildByName(name))) {
        return sprite;
    }
    // Whatever else the panel holds goes, including a child of this name that is not a sprite.
    panel->removeAllChildren();
    vq::Sprite* sprite = vq::Sprite::create();
    sprite->setName(name);
    sprite->setAnchorPoint(vq::Vec2::ZERO);
    sprite->setTextureRect(vq::Rect(0, 0, panel->getContentSize().width, panel->getContentSize().height));
    sprite->setOpacity(0);
    panel->addChild(sprite);
    return sprite;
}

vq::Sprite* NovelScene::getScreenSprite() {
    return findOrMakeCover(_nodes.panelEffectScreen, "SpriteScreen", "PanelEffectScreen");
}
vq::Sprite* NovelScene::getFadeSprite() {
    return findOrMakeCover(_nodes.panelFadeScreen, "SpriteFade", "PanelFadeScreen");
}
vq::Sprite* NovelScene::getFlashSprite() {
    return findOrMakeCover(_nodes.panelFlashScreen, "SpriteFlash", "PanelFlashScreen");
}
// Shares its name with the fade sprite but lies in another panel, so the two are separate sprites
// and can be faded independently.
vq::Sprite* NovelScene::getLoadingSprite() {
    return findOrMakeCover(_nodes.panelLoading, "SpriteFade", "PanelLoading");
}

void NovelScene::setMessageWindowVisible(bool visible) {
    if (_nodes.panelMessage) {
        _nodes.panelMessage->setVisible(visible);
    }
}

void NovelScene::onEnterTransitionDidFinish() {
    vq::Layer::onEnterTransitionDidFinish();
    startScene();
}

void NovelScene::startScene() {
    // Only the first call gets through; a second one would run the current event again and restart
    // the fade of the cover.
    if (_isStarted) {
        return;
    }
    _isStarted = true;
    if (_isScriptMissing) {
        // Nothing to play: the player goes back to choosing a part rather than
        // facing an empty screen.
        vq::logWarning("NovelScene: scene %d cannot be read; back to the chapter select", getSceneNo());
        changeToNextScene(1, kCoverLiftTime, 0, 0);
        return;
    }
    AnalyticsHelper::sendAnalyticsScreen(getMainNode()->getName());
    if (!getIsLoadSkip()) {
        if (vq::Sprite* cover = getLoadingSprite()) {
            cover->runAction(vq::FadeTo::create(kCoverLiftTime, 0));
        }
    }
    // An empty script or a position outside it runs no event here.
    if (getEventNum() >= 0 && getEventNum() < static_cast<int>(_eventList.size())) {
        execEvent(_eventList[static_cast<size_t>(getEventNum())].get());
    }
    // A restore reaches its position before the first frame is drawn.
    fastForwardReplay();
    // Scheduled last, so that update does not run before the first event and the fast-forward are
    // done. The way out for a missing script returns earlier and never schedules it.
    scheduleUpdate();
}

void NovelScene::update(float dt) {
    GameManager* game = GameManager::getInstance();
    // The total gathers in the GameManager; saveNovelStatus copies it from there into the common
    // save data.
    game->setPlayTime(game->getPlayTime() + dt);
    game->setSessionPlayTime(game->getSessionPlayTime() + dt);
    if (vq::Sprite* next = getNextSprite()) {
        const TextProcessType state = getTextProcess();
        // The mark shows only while a tap would carry the text on: at a wait inside a message or
        // at its end, but not while choices are on screen.
        next->setVisible(!getIsSelectView() && (state == TEXT_TAP_WAIT || state == TEXT_DONE));
    }
    watchReplay(dt);
    updateRestore();
    updateDesktopPlay(dt);
}

void NovelScene::onTouchStage() {
    // A replay (and the lifting of its cover) belongs to no tap.
    if (getIsLoadSkip()) {
        return;
    }
    // Checked before the touch switch, so a hidden window can be brought back even while touches
    // are off. The tap is used up by this and does not also advance the message.
    if (getIsHideWindow()) {
        for (vq::Node* node : {_nodes.panelMenu, _nodes.panelMessage, _nodes.panelCenter}) {
            if (node) {
                node->setVisible(true);
            }
        }
        // The loop above shows the menu in whatever scene this is, so the one scene that has none
        // must hide it again.
        if (getSceneNo() == SCENE_NO_WITHOUT_MENU && _nodes.panelMenu) {
            _nodes.panelMenu->setVisible(false);
        }
        setIsHideWindow(false);
        return;
    }
    if (!getIsTouchEnable()) {
        return;
    }
    // What a tap does depends on how far the text is. A finished message gives way to the next,
    // one being typed is completed at once with speed 0 and no voice, and one waiting in the
    // middle goes on with the speed and voice kept for that wait. While the state is still
    // TEXT_FINISH_NOW or TEXT_RESUME, another tap falls to the default and does nothing.
    switch (getTextProcess()) {
    case TEXT_NONE:
    case TEXT_DONE:
        setTextProcess(TEXT_NONE);
        advanceMessage();
        break;
    case TEXT_TYPING:
        setTextProcess(TEXT_FINISH_NOW);
        setEscapementEffect(0, "");
        break;
    case TEXT_TAP_WAIT:
        setTextProcess(TEXT_RESUME);
        setEscapementEffect(getTapWaitSpeed(), getTapWaitVoice());
        break;
    default:
        break;
    }
}

#include "scenes/TitleScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameSettings.h"
#include "services/AudioManager.h"

namespace {
constexpr float kBlinkOutTime = 1.5f;
constexpr float kBlinkInTime = 1.0f;
constexpr float kFastBlinkTime = 0.1f;
constexpr float kMusicDelay = 0.25f;
constexpr float kMusicFadeOut = 1.5f;
// Long enough to see the start blink and hear "ui_start"; more is waiting.
constexpr float kLeaveDelay = 0.3f;
constexpr float kLeaveFade = 0.5f;
constexpr const char* kMusicKey = "TitleScene::music";
} // namespace

vq::Scene* TitleScene::createScene() {
    vq::Scene* scene = vq::Scene::create();
    if (TitleScene* layer = TitleScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

TitleScene* TitleScene::create() { return vq::initAutoreleased(new TitleScene()); }

bool TitleScene::init() {
    if (!vq::Layer::init()) {
        return false;
    }
    setName(LAYER_NAME);

    vq::Node* root = vq::ui::LayoutLoader::createNode(LAYOUT_FILE);
    if (root) {
        // The layout is drawn for the tall screen; on the 4:3 design it is centred
        // and its top and bottom bands fall outside the screen.
        const vq::Size design = vq::Director::getInstance()->getWinSize();
        const vq::Size layoutSize = root->getContentSize();
        if (layoutSize.width > 0 && layoutSize.height > 0) {
            root->setPosition((design.width - layoutSize.width) / 2, (design.height - layoutSize.height) / 2);
        }
        addChild(root);
        setMainNode(root);

        if (vq::Node* start = vq::ui::seekByName<vq::Node>(root, "SpriteStart")) {
            start->runAction(vq::RepeatForever::create(
                vq::Sequence::create(vq::FadeOut::create(kBlinkOutTime), vq::FadeIn::create(kBlinkInTime))));
        } else {
            vq::logWarning("%s: SpriteStart is not found.", LAYOUT_FILE);
        }
        if (auto* version = vq::ui::seekByName<vq::ui::Text>(root, "TextVersion")) {
            version->setString("Ver." + GameSettings::GAME_VERSION_STR);
        } else {
            vq::logWarning("%s: TextVersion is not found.", LAYOUT_FILE);
        }
        wireButtons(root);
    }
    // Logged by the loader when the layout is missing; the scene still starts
    // the game on a tap and quits on the back key.

    // Touches no button or dialog took start the game when they end.
    auto* touch = vq::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](vq::Touch*, vq::Event*) { return true; };
    touch->onTouchEnded = [this](vq::Touch*, vq::Event*) { onStartTouched(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = vq::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](vq::KeyCode key, vq::Event* event) { onKeyReleased(key, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // The sounds wait for the end of the fade in (below): the first frames
    // need only the pictures.
    return true;
}

// Called from init, so the loading is asked for before the transition ends and the music is due.
void TitleScene::preloadSound() {
    AudioManager* audio = AudioManager::getInstance();
    audio->preloadSe("ui_ok");
    audio->preloadSe("ui_cancel");
    audio->preloadBgm("title");
}

void TitleScene::onEnterTransitionDidFinish() {
    vq::Layer::onEnterTransitionDidFinish();
    // Loaded while the screen stands still, before the music and the first tap.
    preloadSound();
    scheduleOnce(
        [this](float) {
            AudioManager::getInstance()->playBgm("title", 0, true);
            setIsStarted(false);
        },
        kMusicDelay, kMusicKey);
}

void TitleScene::onStartTouched() {
    if (getIsStarted()) {
        return;
    }
    // Set before anything else happens, so a second tap during the delay below cannot queue a
    // second scene change.
    setIsStarted(true);
    AudioManager* audio = AudioManager::getInstance();
    audio->playSe("ui_start", false);
    audio->stopBgm(kMusicFadeOut, true);
    if (vq::Node* start = getMainNode() ? vq::ui::seekByName<vq::Node>(getMainNode(), "SpriteStart") : nullptr) {
        // The slow blink from init repeats for ever; left running, it would work against the fast
        // one on the same sprite.
        start->stopAllActions();
        start->runAction(vq::RepeatForever::create(
            vq::Sequence::create(vq::FadeOut::create(kFastBlinkTime), vq::FadeIn::create(kFastBlinkTime))));
    }
    // A fast blink cycle lasts 0.1 + 0.1 = 0.2 seconds, so the prompt flashes about five times in
    // the 1.0 second before the scene change begins.
    runAction(vq::Sequence::create(vq::DelayTime::create(kLeaveDelay),
                                   vq::CallFunc::create([this]() { changeNextScene(kLeaveFade); })));
}

vq::Node* TitleScene::getMainNode() const { return _mainNode.get(); }
void TitleScene::setMainNode(vq::Node* mainNode) { _mainNode = mainNode; }
bool TitleScene::getIsStarted() const { return _isStarted; }
void TitleScene::setIsStarted(bool isStarted) { _isStarted = isStarted; }

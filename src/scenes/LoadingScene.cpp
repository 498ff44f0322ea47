#include "scenes/LoadingScene.h"

#include "engine/text/Translation.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/platform/BackgroundWork.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "services/MathHelper.h"
#include "services/NativeBridge.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
constexpr float kCircleTurnTime = 1.0f; // one turn a second
// The wait is the preparation's own: once it is done the indicator only
// winds down and the next scene fades in. Longer holds were waiting the
// player saw with nothing to do.
constexpr float kEndFade = 0.2f;
constexpr float kNextSceneFade = 0.3f;
// A fade into this screen longer than this shows the player a still scene
// fading out and a screen that says only "wait": the rest is cut.
constexpr float kMaxEntryFade = 0.5f;
// The "saved" mark plays out while the screen is up: a turn and a half,
// then one more as it fades, the text held until then.
constexpr float kSavedTurnTime = 0.6f;
constexpr float kSavedEndTime = 0.4f;
constexpr float kSavedFade = 0.3f;
constexpr float kCharaJumpHeight = 100.0f;
constexpr float kCharaJumpTime = 0.5f;
constexpr float kCharaTurnTime = 5.0f;
constexpr float kCharaMoveTime = 2.5f;
// Between the mascot's edge and its frame's at the ends of its walk.
constexpr float kCharaInset = 10.0f;
constexpr const char* kBackToChapterInfo = "ひと息ついたら、また続きを。";
} // namespace

// The scene is returned even if the layer could not be made. changeScene notices this because
// findLayer then gives null.
vq::Scene* LoadingScene::createScene() {
    vq::Scene* scene = vq::Scene::create();
    if (LoadingScene* layer = LoadingScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

LoadingScene* LoadingScene::create() { return vq::initAutoreleased(new LoadingScene()); }

// Works through the name that init gives the layer, and accepts a null scene.
LoadingScene* LoadingScene::findLayer(vq::Scene* scene) {
    return scene ? scene->getChildByName<LoadingScene>(LAYER_NAME) : nullptr;
}

void LoadingScene::changeScene(NextSceneType type, AdType adType, int infoType, bool isSaved, float fadeTime) {
    show(SceneChange{type, adType, infoType, isSaved, fadeTime, false});
}

bool LoadingScene::show(const SceneChange& change) {
    vq::Scene* scene = createScene();
    LoadingScene* loading = findLayer(scene);
    if (!loading) {
        vq::logWarning("LoadingScene could not be built");
        return false;
    }
    loading->setNextSceneType(change.next);
    loading->setAdType(change.ad);
    loading->setInfoType(change.infoType);
    loading->setIsSaved(change.isSaved);
    loading->setupScene();
    if (change.first) {
        vq::Director::getInstance()->runWithScene(scene);
    } else {
        vq::Director::getInstance()->replaceScene(
            vq::TransitionFade::create(std::min(change.fadeTime, kMaxEntryFade), scene));
    }
    return true;
}

// The worker may finish after this layer is gone. Clearing the pointer in the shared Link makes
// its completion do nothing instead of calling a destroyed layer.
LoadingScene::~LoadingScene() {
    // There is no Link yet when the base init failed.
    if (_link) {
        _link->layer = nullptr;
    }
}

bool LoadingScene::init() {
    if (!vq::Layer::init()) {
        return false;
    }
    setName(LAYER_NAME);
    _link = std::make_shared<Link>();
    _link->layer = this;

    vq::Node* root = vq::ui::LayoutLoader::createNode(LAYOUT_FILE);
    if (!root) {
        // Logged by the loader; the loading still runs, on a blank screen.
        return true;
    }
    // Drawn for the tall screen; on the 4:3 design it is centred and its
    // background reaches the sides.
    const vq::Size design = vq::Director::getInstance()->getWinSize();
    const vq::Size drawn = root->getContentSize();
    // A layout wider than the design gets a negative offset and overhangs equally on both sides:
    // 960 against 1136 gives -88. A layout without a size stays at its default position.
    if (drawn.width > 0 && drawn.height > 0) {
        root->setPosition((design.width - drawn.width) / 2, (design.height - drawn.height) / 2);
    }
    addChild(root);
    setMainNode(root);

    if (vq::Node* circle = vq::ui::seekNodeByName(root, "SpriteLoadingCircle")) {
        circle->runAction(vq::RepeatForever::create(vq::RotateBy::create(kCircleTurnTime, 360)));
    }
    // Hidden by default; setupScene shows it when the caller said the game was saved.
    if (vq::Node* saved = vq::ui::seekNodeByName(root, "PanelSaved")) {
        saved->setVisible(false);
    }
    // The button stays off until endLoadingAnimation enables it, so the player cannot leave before
    // the next scene is ready.
    if (auto* ok = vq::ui::seekByName<vq::ui::Button>(root, "ButtonOK")) {
        ok->setEnabled(false);
        ok->setVisible(false);
        ok->addTouchEventListener([this](vq::Ref*, vq::ui::TouchEventType type) {
            if (type == vq::ui::TouchEventType::ENDED) {
                moveToNextScene();
            }
        });
    }
    return true;
}

void LoadingScene::setupScene() {
    vq::Node* root = getMainNode();
    if (!root) {
        return;
    }
    if (getIsSaved()) {
        if (vq::Node* saved = vq::ui::seekNodeByName(root, "PanelSaved")) {
            saved->setVisible(true);
        }
        if (vq::Node* circle = vq::ui::seekNodeByName(root, "SpriteSavedCircle")) {
            circle->runAction(vq::Sequence::create(vq::RotateBy::create(kSavedTurnTime, 450),
                                                   vq::Spawn::create(vq::RotateBy::create(kSavedEndTime, 360),
                                                                     vq::FadeOut::create(kSavedFade),
                                                                     vq::ScaleTo::create(kSavedFade, 0))));
        }
        if (vq::Node* text = vq::ui::seekNodeByName(root, "TextSaved")) {
            text->runAction(vq::Sequence::create(vq::DelayTime::create(kSavedTurnTime + kSavedEndTime - kSavedFade),
                                                 vq::FadeOut::create(kSavedFade)));
        }
    }
    // The panel frames the host's rectangle ad: it shows only once the host
    // says its ad is up (setupEvent), never as an empty slot.
    if (vq::Node* center = vq::ui::seekNodeByName(root, "PanelCenter")) {
        center->setVisible(false);
    }
    if (getAdType() == AdType::None) {
        return;
    }
    if (getNextSceneType() == NextSceneType::Chapter) {
        // The layout's line sends the player on to the next part; a way back
        // to the chapter select ends a sitting instead.
        if (auto* info = vq::ui::seekByName<vq::ui::Text>(root, "TextInfo")) {
            info->setString(vq::tr(kBackToChapterInfo));
        }
    }
    if (auto* chara = vq::ui::seekByName<vq::ui::Button>(root, "ButtonChara")) {
        char picture[64];
        std::snprintf(picture, sizeof picture, "images/parts/loading/char%02d.png", MathHelper::getRandom(3, 6));
        chara->loadTextures(picture, picture, picture);
        startCharaMotion(chara);
    }
}

void LoadingScene::startCharaMotion(vq::Node* chara) {
    auto* button = dynamic_cast<vq::ui::Button*>(chara);
    if (button) {
        button->addTouchEventListener([button](vq::Ref*, vq::ui::TouchEventType type) {
            // One hop in place; a hop already in the air is not restarted.
            constexpr int kJumpTag = 0x4a55;
            if (type == vq::ui::TouchEventType::BEGAN && !button->getActionByTag(kJumpTag)) {
                vq::Action* jump = vq::JumpBy::create(kCharaJumpTime, vq::Vec2(0, 0), kCharaJumpHeight, 1);
                jump->setTag(kJumpTag);
                button->runAction(jump);
            }
        });
    }
    // It walks inside its frame, the panel, whatever the screen's width: a
    // span taken from the screen left the frame on the wider 4:3 screen.
    vq::Node* parent = chara->getParent();
    const float inset = chara->getContentSize().width * 0.5f * chara->getScaleX() + kCharaInset;
    const float frame = parent ? parent->getContentSize().width : 0;
    float left = inset;
    float right = frame - inset;
    if (right <= left) {
        left = right = chara->getPositionX();
    }
    const float y = chara->getPositionY();
    chara->runAction(vq::RepeatForever::create(
        vq::Spawn::create(vq::RotateBy::create(kCharaTurnTime, 180),
                          vq::Sequence::create(vq::MoveTo::create(kCharaMoveTime, vq::Vec2(left, y)),
                                               vq::MoveTo::create(kCharaMoveTime, vq::Vec2(right, y))))));
}

// Loading waits for the end of the fade, when the previous scene no longer needs its pictures and
// the waiting screen is fully visible.
void LoadingScene::onEnterTransitionDidFinish() {
    vq::Layer::onEnterTransitionDidFinish();
    setupEvent();
}

void LoadingScene::setupEvent() {
    if (_nextSceneObj) {
        return; // already loading
    }
    GameManager* gm = GameManager::getInstance();
    if (getAdType() == AdType::Wait) {
        gm->setEnableBannerAd(false);
        gm->setEnableRectangleAd(true);
        _isAdShown = PlatformEx::NativeBridge::isRectangleAdShown();
        if (vq::Node* center = getMainNode() ? vq::ui::seekNodeByName(getMainNode(), "PanelCenter") : nullptr) {
            center->setVisible(_isAdShown);
        }
    }
    setNextSceneObj(createNextScene());
    // The scene before this one is gone by now; what the next scene did not
    // take up of its pictures can go.
    vq::TextureCache::getInstance()->removeUnusedTextures();

    vq::RefPtr<vq::Scene> next = _nextSceneObj;
    std::shared_ptr<Link> link = _link;
    vq::Scheduler* scheduler = vq::Director::getInstance()->getScheduler();
    // The preparation (a thread on the desktop, later frames in a browser)
    // holds the next scene (retained here, on the main thread) and hands it
    // back with the completion, which the main thread runs and destroys; the
    // scheduler outlives every scene.
    vq::runInBackground([type = getNextSceneType(), next = std::move(next), link = std::move(link),
                         scheduler]() mutable {
        prepareScene(type, next.get());
        scheduler->runOnMainThread([next = std::move(next), link = std::move(link)]() {
            if (link->layer) {
                link->layer->onPreparationFinished();
            }
        });
    });
    scheduleUpdate();
}

// Only raises the flag. The screen is changed by the next update, in step with the frame.
void LoadingScene::onPreparationFinished() { setIsEndLoadScene(true); }

// Time spent on this screen counts as play time from the moment setupEvent schedules the updates.
void LoadingScene::update(float dt) {
    GameManager* gm = GameManager::getInstance();
    gm->setPlayTime(gm->getPlayTime() + dt);
    // The first flag makes this a one-time step: update keeps running each frame, but the closing
    // animation must not start again.
    if (!getIsViewNextButton() && getIsEndLoadScene()) {
        endLoadingAnimation();
        setIsViewNextButton(true);
    }
}

void LoadingScene::endLoadingAnimation() {
    vq::Node* root = getMainNode();
    vq::Node* circle = root ? vq::ui::seekNodeByName(root, "SpriteLoadingCircle") : nullptr;
    vq::Node* text = root ? vq::ui::seekNodeByName(root, "TextLoading") : nullptr;
    if (!circle || !text) {
        // Without the indicator there is nothing to wind down: move on as the
        // end of the animation would.
        vq::logWarning("%s: SpriteLoadingCircle or TextLoading is not found.", LAYOUT_FILE);
        finishLoading();
        return;
    }
    vq::RefPtr<vq::Node> keepCircle = circle;
    vq::RefPtr<vq::Node> keepText = text;
    keepCircle->runAction(vq::Spawn::create(vq::FadeOut::create(kEndFade), vq::ScaleTo::create(kEndFade, 0)));
    keepText->runAction(vq::FadeOut::create(kEndFade));
    runAction(
        vq::Sequence::create(vq::DelayTime::create(kEndFade), vq::CallFunc::create([this, keepCircle, keepText]() {
                                 keepCircle->removeFromParentAndCleanup(true);
                                 keepText->removeFromParentAndCleanup(true);
                                 finishLoading();
                             })));
}

void LoadingScene::finishLoading() {
    // Only an ad on screen is worth the player's tap; with none the next
    // scene follows at once.
    if (!_isAdShown) {
        moveToNextScene();
        return;
    }
    if (auto* ok = getMainNode() ? vq::ui::seekByName<vq::ui::Button>(getMainNode(), "ButtonOK") : nullptr) {
        ok->setEnabled(true);
        ok->setVisible(true);
    } else {
        vq::logWarning("%s: ButtonOK is not found.", LAYOUT_FILE);
        moveToNextScene();
    }
}

void LoadingScene::moveToNextScene() {
    if (_isMoving || !_nextSceneObj) {
        return;
    }
    _isMoving = true;
    GameManager* gm = GameManager::getInstance();
    if (getAdType() == AdType::Wait) {
        gm->setEnableRectangleAd(false);
    }
    gm->setEnableBannerAd(true);
    vq::Director::getInstance()->replaceScene(vq::TransitionFade::create(kNextSceneFade, _nextSceneObj.get()));
}

vq::Node* LoadingScene::getMainNode() const { return _mainNode.get(); }
void LoadingScene::setMainNode(vq::Node* mainNode) { _mainNode = mainNode; }
LoadingScene::NextSceneType LoadingScene::getNextSceneType() const { return _nextSceneType; }
void LoadingScene::setNextSceneType(NextSceneType type) { _nextSceneType = type; }
vq::Scene* LoadingScene::getNextSceneObj() const { return _nextSceneObj.get(); }
// The layer keeps its own reference, so the next scene stays alive between its creation and the
// moment the director takes it over.
void LoadingScene::setNextSceneObj(vq::Scene* scene) { _nextSceneObj = scene; }
LoadingScene::AdType LoadingScene::getAdType() const { return _adType; }
void LoadingScene::setAdType(AdType type) { _adType = type; }
int LoadingScene::getInfoType() const { return _infoType; }
void LoadingScene::setInfoType(int type) { _infoType = type; }
bool LoadingScene::getIsSaved() const { return _isSaved; }
void LoadingScene::setIsSaved(bool saved) { _isSaved = saved; }
// This flag and the one below form the hand-over to update: it acts only when loading has ended
// and the next button has not yet been dealt with.
bool LoadingScene::getIsEndLoadScene() const { return _isEndLoadScene; }
void LoadingScene::setIsEndLoadScene(bool end) { _isEndLoadScene = end; }
bool LoadingScene::getIsViewNextButton() const { return _isViewNextButton; }
void LoadingScene::setIsViewNextButton(bool view) { _isViewNextButton = view; }

#include "scenes/LoadingScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameManager.h"
#include "services/MathHelper.h"

#include <thread>
#include <utility>

namespace {
constexpr float kCircleTurnTime = 1.0f; // one turn a second
constexpr float kEndWait = 1.0f;
constexpr float kEndFade = 0.5f;
constexpr float kEndRemoveWait = 0.75f;
constexpr float kNextSceneFade = 0.5f;
constexpr float kCharaJumpHeight = 100.0f;
constexpr float kCharaJumpTime = 0.5f;
constexpr float kCharaTurnTime = 5.0f;
constexpr float kCharaMoveTime = 2.5f;
constexpr float kCharaMargin = 100.0f;
constexpr const char* kBackToChapterInfo = "ひと息ついたら、また続きを。";
} // namespace

vq::Scene* LoadingScene::createScene() {
    vq::Scene* scene = vq::Scene::create();
    if (LoadingScene* layer = LoadingScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

LoadingScene* LoadingScene::create() { return vq::initAutoreleased(new LoadingScene()); }

LoadingScene* LoadingScene::findLayer(vq::Scene* scene) {
    return scene ? scene->getChildByName<LoadingScene>(LAYER_NAME) : nullptr;
}

void LoadingScene::changeScene(NextSceneType type, AdType adType, int infoType, bool isSaved, float fadeTime) {
    vq::Scene* scene = createScene();
    LoadingScene* loading = findLayer(scene);
    if (!loading) {
        vq::logWarning("LoadingScene could not be built");
        return;
    }
    loading->setNextSceneType(type);
    loading->setAdType(adType);
    loading->setInfoType(infoType);
    loading->setIsSaved(isSaved);
    loading->setupScene();
    vq::Director::getInstance()->replaceScene(vq::TransitionFade::create(fadeTime, scene));
}

LoadingScene::~LoadingScene() {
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
    if (drawn.width > 0 && drawn.height > 0) {
        root->setPosition((design.width - drawn.width) / 2, (design.height - drawn.height) / 2);
    }
    addChild(root);
    setMainNode(root);

    if (vq::Node* circle = vq::ui::seekNodeByName(root, "SpriteLoadingCircle")) {
        circle->runAction(vq::RepeatForever::create(vq::RotateBy::create(kCircleTurnTime, 360)));
    }
    if (vq::Node* saved = vq::ui::seekNodeByName(root, "PanelSaved")) {
        saved->setVisible(false);
    }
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
            circle->runAction(vq::Sequence::create(
                vq::Spawn::create(vq::RotateBy::create(1.25f, 450), vq::DelayTime::create(1.25f)),
                vq::Spawn::create(vq::RotateBy::create(1.0f, 360), vq::FadeOut::create(0.5f),
                                  vq::ScaleTo::create(0.5f, 0))));
        }
        if (vq::Node* text = vq::ui::seekNodeByName(root, "TextSaved")) {
            text->runAction(vq::Sequence::create(vq::DelayTime::create(1.5f), vq::FadeOut::create(0.5f)));
        }
    }
    vq::Node* center = vq::ui::seekNodeByName(root, "PanelCenter");
    if (getAdType() == AD_NONE) {
        if (center) {
            center->setVisible(false);
        }
        return;
    }
    if (getNextSceneType() == NEXT_CHAPTER) {
        // The layout's line sends the player on to the next part; a way back
        // to the chapter select ends a sitting instead.
        if (auto* info = vq::ui::seekByName<vq::ui::Text>(root, "TextInfo")) {
            info->setString(kBackToChapterInfo);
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
    const float width = AppDelegate::_designResolutionSize.width > 0 ? AppDelegate::_designResolutionSize.width
                                                                      : vq::Director::getInstance()->getWinSize().width;
    // The panel may sit anywhere; the walk spans the screen in the panel's own space.
    vq::Node* parent = chara->getParent();
    const float left = parent ? parent->convertToNodeSpace(vq::Vec2(kCharaMargin, 0)).x : kCharaMargin;
    const float right = parent ? parent->convertToNodeSpace(vq::Vec2(width - kCharaMargin, 0)).x : width - kCharaMargin;
    const float y = chara->getPositionY();
    chara->runAction(vq::RepeatForever::create(
        vq::Spawn::create(vq::RotateBy::create(kCharaTurnTime, 180),
                          vq::Sequence::create(vq::MoveTo::create(kCharaMoveTime, vq::Vec2(left, y)),
                                               vq::MoveTo::create(kCharaMoveTime, vq::Vec2(right, y))))));
}

void LoadingScene::onEnterTransitionDidFinish() {
    vq::Layer::onEnterTransitionDidFinish();
    setupEvent();
}

void LoadingScene::setupEvent() {
    if (_nextSceneObj) {
        return; // already loading
    }
    GameManager* gm = GameManager::getInstance();
    if (getAdType() == AD_WAIT) {
        gm->setEnableBannerAd(false);
        gm->setEnableRectangleAd(true);
    }
    setNextSceneObj(createNextScene());
    // The scene before this one is gone by now; what the next scene did not
    // take up of its pictures can go.
    vq::TextureCache::getInstance()->removeUnusedTextures();

    vq::RefPtr<vq::Scene> next = _nextSceneObj;
    std::shared_ptr<Link> link = _link;
    vq::Scheduler* scheduler = vq::Director::getInstance()->getScheduler();
    // The thread holds the next scene (retained here, on the main thread) and
    // hands it back with the completion, which the main thread runs and
    // destroys; the scheduler outlives every scene.
    std::thread([next = std::move(next), link = std::move(link), scheduler]() mutable {
        prepareScene(next.get());
        scheduler->runOnMainThread([next = std::move(next), link = std::move(link)]() {
            if (link->layer) {
                link->layer->onPreparationFinished();
            }
        });
    }).detach();
    scheduleUpdate();
}

void LoadingScene::onPreparationFinished() { setIsEndLoadScene(true); }

void LoadingScene::update(float dt) {
    GameManager* gm = GameManager::getInstance();
    gm->setPlayTime(gm->getPlayTime() + dt);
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
        if (getAdType() == AD_NONE) {
            moveToNextScene();
        } else if (auto* ok = root ? vq::ui::seekByName<vq::ui::Button>(root, "ButtonOK") : nullptr) {
            ok->setEnabled(true);
            ok->setVisible(true);
        } else {
            moveToNextScene();
        }
        return;
    }
    vq::RefPtr<vq::Node> keepCircle = circle;
    vq::RefPtr<vq::Node> keepText = text;
    runAction(vq::Sequence::create(
        vq::DelayTime::create(kEndWait), vq::CallFunc::create([keepCircle, keepText]() {
            keepCircle->runAction(vq::Spawn::create(vq::FadeOut::create(kEndFade), vq::ScaleTo::create(kEndFade, 0)));
            keepText->runAction(vq::FadeOut::create(kEndFade));
        }),
        vq::DelayTime::create(kEndRemoveWait), vq::CallFunc::create([this, keepCircle, keepText]() {
            keepCircle->removeFromParentAndCleanup(true);
            keepText->removeFromParentAndCleanup(true);
            if (getAdType() == AD_NONE) {
                moveToNextScene();
                return;
            }
            if (auto* ok = vq::ui::seekByName<vq::ui::Button>(getMainNode(), "ButtonOK")) {
                ok->setEnabled(true);
                ok->setVisible(true);
            } else {
                vq::logWarning("%s: ButtonOK is not found.", LAYOUT_FILE);
                moveToNextScene();
            }
        })));
}

void LoadingScene::moveToNextScene() {
    if (_isMoving || !_nextSceneObj) {
        return;
    }
    _isMoving = true;
    GameManager* gm = GameManager::getInstance();
    if (getAdType() == AD_WAIT) {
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
void LoadingScene::setNextSceneObj(vq::Scene* scene) { _nextSceneObj = scene; }
LoadingScene::AdType LoadingScene::getAdType() const { return _adType; }
void LoadingScene::setAdType(AdType type) { _adType = type; }
int LoadingScene::getInfoType() const { return _infoType; }
void LoadingScene::setInfoType(int type) { _infoType = type; }
bool LoadingScene::getIsSaved() const { return _isSaved; }
void LoadingScene::setIsSaved(bool saved) { _isSaved = saved; }
bool LoadingScene::getIsEndLoadScene() const { return _isEndLoadScene; }
void LoadingScene::setIsEndLoadScene(bool end) { _isEndLoadScene = end; }
bool LoadingScene::getIsViewNextButton() const { return _isViewNextButton; }
void LoadingScene::setIsViewNextButton(bool view) { _isViewNextButton = view; }

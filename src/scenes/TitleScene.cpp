#include "scenes/TitleScene.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameSettings.h"

namespace {
constexpr float kBlinkOutTime = 1.5f;
constexpr float kBlinkInTime = 1.0f;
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
    if (!root) {
        // Logged by the loader; the scene stays, empty, so the game can go on.
        return true;
    }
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
        vq::log("%s: SpriteStart is not found.", LAYOUT_FILE);
    }
    if (auto* version = vq::ui::seekByName<vq::ui::Text>(root, "TextVersion")) {
        version->setString("Ver." + GameSettings::GAME_VERSION_STR);
    } else {
        vq::log("%s: TextVersion is not found.", LAYOUT_FILE);
    }
    return true;
}

vq::Node* TitleScene::getMainNode() const { return _mainNode.get(); }
void TitleScene::setMainNode(vq::Node* mainNode) { _mainNode = mainNode; }
bool TitleScene::getIsStarted() const { return _isStarted; }
void TitleScene::setIsStarted(bool isStarted) { _isStarted = isStarted; }

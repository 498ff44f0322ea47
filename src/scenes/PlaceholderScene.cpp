/*
 * Shows a dark screen naming the missing scene and turns the first finished tap into a change to
 * the chapter select. createScene wraps a scene around the layer from create, whose init draws the
 * text and registers the touch listener; from then on only the listener's callbacks act.
 */
#include "scenes/PlaceholderScene.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "scenes/LoadingScene.h"

namespace {
constexpr const char* kFont = "fonts/GenJyuuGothic-Regular.ttf";
}

vq::Scene* PlaceholderScene::createScene(const std::string& missingScene) {
    vq::Scene* scene = vq::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, just an empty one.
    if (PlaceholderScene* layer = PlaceholderScene::create(missingScene)) {
        scene->addChild(layer);
    }
    return scene;
}

PlaceholderScene* PlaceholderScene::create(const std::string& missingScene) {
    return vq::initAutoreleased(new PlaceholderScene(), missingScene);
}

bool PlaceholderScene::init(const std::string& missingScene) {
    if (!vq::Layer::init()) {
        return false;
    }
    setName(LAYER_NAME);
    _missingScene = missingScene;
    const vq::Size size = vq::Director::getInstance()->getWinSize();
    addChild(vq::LayerColor::create(vq::Color4B(16, 14, 36, 255), size.width, size.height));
    if (vq::ui::Text* text = vq::ui::Text::create(missingScene + "\n(not built yet)\n\ntap: chapter select", kFont, 30)) {
        text->setPosition(vq::Vec2(size.width / 2, size.height / 2));
        addChild(text);
    }
    auto* touch = vq::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](vq::Touch*, vq::Event*) { return true; };
    touch->onTouchEnded = [this](vq::Touch*, vq::Event*) {
        // The layer stays up while the loading scene fades in, so another tap can still arrive;
        // without the flag it would start a second scene change.
        if (!_isLeaving) {
            _isLeaving = true;
            LoadingScene::changeScene(LoadingScene::NEXT_CHAPTER);
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    return true;
}

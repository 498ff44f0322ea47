#include "scenes/TitleScene.h"

#include "engine/base/Log.h"
#include "engine/scene/InitAutoreleased.h"
#include "engine/scene/Scene.h"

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

    vq::log("%s: the layout loader is not in this build yet", LAYOUT_FILE);
    return true;
}

vq::Node* TitleScene::getMainNode() const { return _mainNode.get(); }
void TitleScene::setMainNode(vq::Node* mainNode) { _mainNode = mainNode; }
bool TitleScene::getIsStarted() const { return _isStarted; }
void TitleScene::setIsStarted(bool isStarted) { _isStarted = isStarted; }

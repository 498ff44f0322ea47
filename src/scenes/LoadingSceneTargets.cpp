// Which scene each next-scene type opens, and how it is prepared. The chapter
// select is this layer's own; the story and the development part live in
// layers beside this one, so the router makes and prepares them.

#include "scenes/LoadingScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "scenes/ChapterScene.h"

vq::Scene* LoadingScene::createNextScene() {
    const NextSceneType type = getNextSceneType();
    if (type == NextSceneType::Chapter) {
        return ChapterScene::createScene();
    }
    if (vq::Scene* scene = SceneRouter::createScene(type)) {
        return scene;
    }
    // A caller passed a type no scene answers to (or the router could not
    // make it); rather than leave the player on the loading screen for ever,
    // go to the chapter select.
    if (!SceneRouter::isKnown(type)) {
        vq::log("LoadingScene: unknown next scene type %d; opening the chapter select", static_cast<int>(type));
    }
    setNextSceneType(NextSceneType::Chapter);
    return ChapterScene::createScene();
}

void LoadingScene::asyncLoadScene(vq::Scene* scene) { prepareScene(getNextSceneType(), scene); }

void LoadingScene::prepareScene(NextSceneType type, vq::Scene* scene) {
    if (!scene) {
        return;
    }
    // The chapter select does on this thread what the engine allows here and
    // hands the rest to the main thread itself.
    if (type == NextSceneType::Chapter) {
        if (auto* chapter = scene->getChildByName<ChapterScene>(ChapterScene::LAYER_NAME)) {
            chapter->asyncLoadScenes();
        }
        return;
    }
    SceneRouter::prepareScene(type, scene);
}

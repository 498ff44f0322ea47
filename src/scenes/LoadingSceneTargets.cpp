// Which scene each next-scene type opens, and how it is prepared.

#include "scenes/LoadingScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "scenes/ChapterScene.h"
#include "scenes/PlaceholderScene.h"

vq::Scene* LoadingScene::createNextScene() {
    switch (getNextSceneType()) {
    case NEXT_CHAPTER:
        return ChapterScene::createScene();
    case NEXT_NOVEL:
        // Stand-in until the story scene joins the build: a plain scene that says so.
        vq::log("LoadingScene: the story scene is not built yet; opening a placeholder");
        return PlaceholderScene::createScene("NovelScene");
    case NEXT_GAME:
        // Stand-in until the development part joins the build: a plain scene that says so.
        vq::log("LoadingScene: the development part is not built yet; opening a placeholder");
        return PlaceholderScene::createScene("GameScene");
    }
    // A caller passed a type no scene answers to; rather than leave the
    // player on the loading screen for ever, go to the chapter select.
    vq::log("LoadingScene: unknown next scene type %d; opening the chapter select",
            static_cast<int>(getNextSceneType()));
    setNextSceneType(NEXT_CHAPTER);
    return ChapterScene::createScene();
}

void LoadingScene::asyncLoadScene(vq::Scene* scene) { prepareScene(scene); }

void LoadingScene::prepareScene(vq::Scene* scene) {
    if (!scene) {
        return;
    }
    if (auto* chapter = scene->getChildByName<ChapterScene>(ChapterScene::LAYER_NAME)) {
        chapter->asyncLoadScenes();
    }
    // The story and development scenes' preparation joins here with them.
}

// Which scene each next-scene type opens, and how it is prepared.

#include "scenes/LoadingScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "scenes/ChapterScene.h"
#include "scenes/ScenePreparation.h"
#include "story/NovelScene.h"

vq::Scene* LoadingScene::createNextScene() {
    switch (getNextSceneType()) {
    case NEXT_CHAPTER:
        return ChapterScene::createScene();
    case NEXT_NOVEL:
        return NovelScene::createScene();
    case NEXT_GAME:
        return GameScene::createScene();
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
    // The chapter select and the story do on this thread what the engine
    // allows here and hand the rest to the main thread themselves.
    if (auto* chapter = scene->getChildByName<ChapterScene>(ChapterScene::LAYER_NAME)) {
        chapter->asyncLoadScenes();
    } else if (auto* novel = scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME)) {
        novel->asyncLoadScenes();
    } else if (auto* game = scene->getChildByName<GameScene>(GameScene::LAYER_NAME)) {
        // The development part's preparation wires widgets and preloads
        // through the audio manager throughout: main-thread work in this
        // engine, so it runs there, before the completion this thread posts.
        ScenePreparation::onMainThread([game] { game->asyncLoadScenes(); });
    }
}

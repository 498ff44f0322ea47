// Which class makes each kind of big scene, for the router the story, the
// development part and the loading scene change scenes through. Only the
// application knows every layer; the layers below know the router alone.

#include "foundation/AppDelegate.h"

#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "scenes/ChapterScene.h"
#include "scenes/LoadingScene.h"
#include "ui/ScenePreparation.h"
#include "story/NovelScene.h"
#include "ui/SceneRouter.h"

void AppDelegate::installSceneRoutes() {
    // The chapter select is the loading scene's own, in its layer: no route.
    // The story does on the preparation thread what the engine allows there
    // and hands the rest to the main thread itself.
    SceneRouter::setRoute(SceneKind::Novel, {&NovelScene::createScene, [](vq::Scene* scene) {
                              if (auto* novel = scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME)) {
                                  novel->asyncLoadScenes();
                              }
                          }});
    // The development part's preparation wires widgets and preloads through
    // the audio manager throughout: main-thread work in this engine, so it
    // runs there, before the completion the preparation thread posts.
    SceneRouter::setRoute(SceneKind::Game, {&GameScene::createScene, [](vq::Scene* scene) {
                              if (auto* game = scene->getChildByName<GameScene>(GameScene::LAYER_NAME)) {
                                  ScenePreparation::onMainThread([game] { game->asyncLoadScenes(); });
                              }
                          }});
    SceneRouter::setTransition(&LoadingScene::show);
    SceneRouter::setPositionStart(&NovelScene::startFromPositionBlob);
}

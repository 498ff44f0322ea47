/*
 * Opens the story scene named by the run configuration by resetting the story state, storing a new
 * save record under the warp slot and running the loading scene with the novel scene as its next
 * stop. The scene number travels in that record, while the label goes separately through
 * NovelScene.
 */
#include "story/StoryWarp.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "scenes/LoadingScene.h"
#include "story/NovelScene.h"
#include "story/SceneData.h"

namespace StoryWarp {

bool begin(const vq::RunConfig& config) {
    // Zero or a negative number means no warp; this returns before any state changes.
    if (config.startScene <= 0) {
        return false;
    }
    // The file name serves only the log line.
    const std::string file = SceneData::getFileName(config.startScene);
    vq::log("warp: story scene %d (%s)%s%s", config.startScene, file.c_str(),
            config.startLabel.empty() ? "" : " at label ", config.startLabel.c_str());

    GameManager* game = GameManager::getInstance();
    game->_vertsList.clear();
    game->_novelSelectedList.clear();
    game->setSceneType(2);

    SaveManager* saves = SaveManager::getInstance();
    // The slot is selected before the record is handed over.
    saves->setSaveDataNo(WARP_SLOT);
    SaveData* slot = SaveData::create();
    slot->setPlayingNovelSceneNo(config.startScene);
    slot->setPlayingNovelPoint("");
    slot->setPlayingChapter(game->getChapterNo());
    saves->setSaveData(slot);
    NovelScene::setWarpLabel(config.startLabel);

    vq::Scene* scene = LoadingScene::createScene();
    LoadingScene* loading = LoadingScene::findLayer(scene);
    if (!loading) {
        vq::log("warp: the loading scene could not be built");
        return false;
    }
    loading->setNextSceneType(LoadingScene::NEXT_NOVEL);
    loading->setupScene();
    vq::Director::getInstance()->runWithScene(scene);
    return true;
}

} // namespace StoryWarp

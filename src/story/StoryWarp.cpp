/*
 * Starts the game directly in a story scene. The scene number is looked up in the chapter table,
 * the result goes into the game manager and into a fresh save record for the warp slot, and only
 * then does the router change to the novel scene. The order matters, since the record copies its
 * chapter from the game manager.
 */
#include "story/StoryWarp.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "foundation/GameCommandLine.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "story/NovelScene.h"
#include "story/SceneData.h"
#include "ui/SceneRouter.h"

namespace StoryWarp {

// Goes through the chapters once. An exact match returns at once, even if an earlier chapter
// already matched by hundred; otherwise the first hundred match is used. For 402, a part starting
// at 401 matches because both divide to 4.
ChapterPart findChapterPart(int sceneNo) {
    ChapterPart part;
    ChapterPart sameHundred;
    for (const auto& [key, chapter] : GameManager::getInstance()->_chapterList) {
        if (!chapter) {
            continue;
        }
        const struct {
            int scene;
            int route;
            int sceneType;
        } parts[] = {{chapter->firstSceneNo, 0, SaveData::SCENE_NOVEL_FIRST},
                     {chapter->first2SceneNo, 1, SaveData::SCENE_NOVEL_FIRST},
                     {chapter->secondSceneNo, 0, SaveData::SCENE_NOVEL_SECOND},
                     {chapter->second2SceneNo, 1, SaveData::SCENE_NOVEL_SECOND}};
        for (const auto& p : parts) {
            // A part number of 0 would otherwise share its hundred with scenes 1 to 99.
            if (p.scene <= 0) {
                continue;
            }
            if (p.scene == sceneNo) {
                return {true, chapter->chapterNo, p.route, p.sceneType};
            }
            if (!sameHundred.found && p.scene / 100 == sceneNo / 100) {
                sameHundred = {true, chapter->chapterNo, 0, SaveData::SCENE_NOVEL_FIRST};
            }
        }
    }
    return sameHundred.found ? sameHundred : part;
}

bool begin(const vq::RunConfig& runConfig) {
    const GameOptions config = GameOptions::fromRunConfig(runConfig);
    if (config.startScene <= 0) {
        return false;
    }
    const std::string file = SceneData::getFileName(config.startScene);
    vq::log("warp: story scene %d (%s)%s%s", config.startScene, file.c_str(),
            config.startLabel.empty() ? "" : " at label ", config.startLabel.c_str());

    GameManager* game = GameManager::getInstance();
    // Variables and choices left from an earlier story would otherwise carry over into the warped
    // scene.
    game->_vertsList.clear();
    game->_novelSelectedList.clear();
    // The part's own chapter, so that an "end" of the scene opens that
    // chapter's development part and the menu names the right chapter.
    const ChapterPart part = findChapterPart(config.startScene);
    if (part.found) {
        game->setChapterNo(part.chapterNo);
        game->setChapterPartNo(part.route);
        vq::log("warp: scene %d belongs to chapter %d (route %d)", config.startScene, part.chapterNo, part.route);
    } else {
        vq::log("warp: scene %d belongs to no chapter of the chapter table; chapter %d stays", config.startScene,
                game->getChapterNo());
    }
    // Also runs when no chapter was found; the part then holds its default, the first half.
    game->setSceneType(part.sceneType);

    SaveManager* saves = SaveManager::getInstance();
    saves->setSaveDataNo(WARP_SLOT);
    SaveData* slot = SaveData::create();
    slot->setPlayingNovelSceneNo(config.startScene);
    slot->setPlayingNovelPoint("");
    // Read back from the game manager, so a scene of no chapter records the chapter that was
    // already set.
    slot->setPlayingChapter(game->getChapterNo());
    slot->setPlayingChapterPart(game->getChapterPartNo());
    // The story takes its half from the slot: the heading and what follows the scene's end.
    slot->setEndSceneType(static_cast<SaveData::SceneType>(part.sceneType));
    saves->setSaveData(slot);
    // Set before the scene change, so the label is in place when the change begins.
    NovelScene::setWarpLabel(config.startLabel);

    SceneChange change;
    change.next = SceneKind::Novel;
    change.first = true;
    if (!SceneRouter::changeScene(change)) {
        vq::logWarning("warp: the loading scene could not be built");
        return false;
    }
    return true;
}

} // namespace StoryWarp

// Writes the saves of a player who stands at one screen of the sample game,
// for the peers script's window figures: every chapter part opened, the hero
// named, and the play slot left at the chapter select (1) or in a
// development part (9) of chapter 2, whose development part has no tutorial.
// The game opens that screen after the title's tap.
//
//   velquor_peer_saves DATA_DIR SCENE_TYPE

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "persistence/SaveManager.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR SCENE_TYPE (1 chapter select, 9 development part)\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const int sceneType = std::atoi(argv[2]);
    if (sceneType != SaveData::SCENE_CHAPTER && sceneType != SaveData::SCENE_GAME) {
        std::fprintf(stderr, "peer-saves: the scene type is 1 or 9, not %s\n", argv[2]);
        return 2;
    }
    vq::setLogQuiet(true);
    vq::FileUtils::createDirectory(folder);
    vq::FileUtils::getInstance()->setWritablePath(folder);
    // The sample game's parts, each cleared or opened (2 and 4: opened, not played through).
    const std::map<int, int> everything = {{101, 9}, {102, 9}, {103, 9}, {191, 9}, {201, 9}, {202, 9}, {203, 9},
                                           {221, 9}, {222, 9}, {223, 9}, {291, 9}, {292, 2}, {301, 9}, {302, 9},
                                           {303, 4}, {391, 9}, {392, 9}, {401, 2}, {491, 9}};
    bool written = false;
    {
        vq::AutoreleasePool::Scope pool;
        SaveManager* saves = SaveManager::getInstance();
        saves->writeCommonData();
        SaveCommonData* common = saves->getSaveCommonData();
        common->ChapterUnlockedList = everything;
        common->setHeroName("ミナト");
        saves->setSaveData(SaveData::create());
        saves->getSaveData()->setEndSceneType(static_cast<SaveData::SceneType>(sceneType));
        saves->getSaveData()->setPlayingChapter(2);
        written = saves->writeCommonData() && saves->writeSaveData();
        SaveManager::deleteInstance();
    }
    if (!written) {
        std::fprintf(stderr, "peer-saves: the saves could not be written to %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

// Stand-ins for the exact story position, until it is built: a position here
// is what the resume slot knows (the scene, its last save point, the story
// variables there and when the scene was entered, the choices and the
// backlog), and starting one goes through the resume at save points, which
// replays the scene to that point under the loading cover. A slot saved
// between two save points therefore comes back at the earlier one.

#include "story/NovelScene.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/Plist.h"
#include "foundation/GameManager.h"
#include "persistence/SaveData.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "ui/SceneRouter.h"

namespace {

constexpr const char* kStubHeader = "velquor-position-stand-in 1\n";
constexpr float kStartFade = 0.5f;

} // namespace

std::string NovelScene::capturePositionBlob() const {
    vq::log("NovelScene: the position of scene %d is taken by the stand-in: the last save point \"%s\", not the line "
            "on screen",
            getSceneNo(), SaveManager::getInstance()->getSaveData()
                              ? SaveManager::getInstance()->getSaveData()->getPlayingNovelPoint().c_str()
                              : "");
    vq::ValueMap dict = SaveManager::getInstance()->buildSaveDictionary();
    // The team is the player's progress, not a place in the story: loading a
    // slot leaves it as it stands.
    dict.erase("CharacterList");
    // A scene opened for authors records no part yet: it plays as a first half.
    if (dict["EndSceneType"].asInt() == SaveData::SCENE_NONE) {
        dict["EndSceneType"] = static_cast<int>(SaveData::SCENE_NOVEL_FIRST);
    }
    std::string text;
    if (!vq::Plist::writeToString(dict, text)) {
        return {};
    }
    return kStubHeader + text;
}

bool NovelScene::startFromPositionBlob(const std::string& blob) {
    const std::string header = kStubHeader;
    vq::ValueMap dict;
    if (blob.compare(0, header.size(), header) != 0 ||
        !vq::Plist::readData(blob.data() + header.size(), blob.size() - header.size(), dict, "position")) {
        vq::logWarning("NovelScene: the position is not one the stand-in wrote; nothing is started");
        return false;
    }
    SaveManager* saves = SaveManager::getInstance();
    vq::RefPtr<SaveData> previous = saves->getSaveData();
    SaveData* record = SaveData::create();
    saves->setSaveData(record);
    // Every value is brought into its range, as for a save read from disk.
    saves->applySaveDictionary(dict);
    const int type = record->getEndSceneType();
    if (type != SaveData::SCENE_NOVEL_FIRST && type != SaveData::SCENE_NOVEL_SECOND) {
        vq::logWarning("NovelScene: the position names scene type %d, not a story part; nothing is started", type);
        saves->setSaveData(previous.get());
        return false;
    }
    if (previous) {
        record->CharacterList = previous->CharacterList;
    }
    vq::log("NovelScene: the stand-in starts scene %d at its save point \"%s\" (not the exact position)",
            record->getPlayingNovelSceneNo(), record->getPlayingNovelPoint().c_str());
    GameManager* game = GameManager::getInstance();
    game->setChapterNo(record->getPlayingChapter());
    game->setChapterPartNo(record->getPlayingChapterPart());
    game->setSceneType(type);
    game->_vertsList = record->VertsList;
    record->setEndTime(0);
    saves->writeSaveData();
    AudioManager::getInstance()->stopBgm(kStartFade, true);
    SceneChange change;
    change.next = SceneKind::Novel;
    change.isSaved = true;
    change.fadeTime = kStartFade;
    SceneRouter::changeScene(change);
    return true;
}

#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "foundation/CharacterData.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The record of one play slot: where play stands inside a chapter, the
// story's state and the team members' play state.
class SaveData : public vq::Ref {
public:
    // Where the slot was left; the values are stored in the saves.
    enum SceneType : int {
        SCENE_NONE = 0,          // nothing recorded yet (new slot)
        SCENE_CHAPTER = 1,       // chapter select (also right after a development part was chosen)
        SCENE_NOVEL_FIRST = 2,   // story first half
        SCENE_NOVEL_SECOND = 3,  // story second half
        SCENE_GAME = 9,          // development part in progress
    };

    // Member number -> the registry's own CharacterData object, retained.
    using CharacterMap = std::map<int, vq::RefPtr<CharacterData>>;

    static SaveData* create();

    ~SaveData() override;

    virtual int getPlayingChapter() const;
    virtual void setPlayingChapter(int chapter);
    virtual int getPlayingChapterPart() const;
    virtual void setPlayingChapterPart(int part);
    virtual SceneType getEndSceneType() const;
    virtual void setEndSceneType(SceneType type);
    virtual int getEndTime() const;
    virtual void setEndTime(int endTime);
    virtual int getPlayingNovelSceneNo() const;
    virtual void setPlayingNovelSceneNo(int sceneNo);
    virtual std::string getPlayingNovelPoint() const;
    virtual void setPlayingNovelPoint(std::string point);
    virtual bool init();

    CharacterMap CharacterList;
    // Choices taken in the current scene.
    std::vector<std::string> SceneSelectedList;
    // The message backlog of the current scene.
    std::vector<std::string> BackLogList;
    // Story variables (mirror of GameManager::_vertsList).
    std::map<std::string, int> VertsList;
    // Kept beside the point so that a resume replays the scene as it was
    // first played: the story variables as they stood when the scene was
    // entered, and how many messages the scene had played when the point was
    // saved. Absent (nullopt, -1) in saves from before these keys.
    std::optional<std::map<std::string, int>> EntryVertsList;
    int PlayingNovelMessageCount = -1;
    // The exact position kept when the game was closed or sent to the
    // background (an encoded story position), "" when play left the story
    // since or stands at a save point; the next start continues from it.
    std::string StoryPosition;

protected:
    SaveData() = default;
    template <typename T, typename... Args>
    friend T* vq::createAutoreleased(Args&&... args);

private:
    int _playingChapter = 0;
    int _playingChapterPart = 0;
    SceneType _endSceneType = SCENE_NONE;
    int _endTime = 0;
    int _playingNovelSceneNo = 0;
    std::string _playingNovelPoint;
};

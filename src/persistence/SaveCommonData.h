#pragma once

#include "engine/base/Ref.h"
#include "foundation/AwardData.h"
#include "persistence/PlayOptions.h"
#include "persistence/ReadTextLog.h"
#include "foundation/PlayerTotals.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// The player-wide record kept in the common save (slot 0): totals, options,
// opened parts, development-part results, award states and the hero's name.
// Scenes fill it from GameManager just before asking SaveManager to write.
class SaveCommonData : public vq::Ref {
public:
    // The hero's name in a new common record, until the player chooses one.
    static constexpr const char* DEFAULT_HERO_NAME = "僕";

    // Progress level of a part or an ending. The numbers are those stored in
    // the saves (an absent key means not opened at all); the lists keep them as
    // ints, and stored() and releaseOf() are the one crossing between the two.
    // Any int may arrive from a save, so the type is open: the named levels are
    // those the game tests, the others are only compared (above 5 counts as
    // played through).
    enum class ReleaseType : int {
        RELEASE_NONE = 0,              // not opened (no key in the list)
        RELEASE_SECOND_HELD = 1,       // second half held back: opens as 4
        RELEASE_OPENED = 2,            // opened, not played yet ("next" pointer)
        RELEASE_LEVEL_3 = 3,
        RELEASE_SECOND_OPENED = 4,     // second half opened, not played yet
        RELEASE_LEVEL_5 = 5,
        RELEASE_SECOND_HELD_LATER = 6, // second half held back: opens as 7
        RELEASE_SECOND_LATER = 7,      // a later level of an opened second half
        RELEASE_LEVEL_8 = 8,
        RELEASE_CLEARED = 9,           // done: clear stamp, awards, endings
    };
    static constexpr int stored(ReleaseType type) { return static_cast<int>(type); }
    static constexpr ReleaseType releaseOf(int stored) { return static_cast<ReleaseType>(stored); }

    // Keys of the release list that the game reads by number rather than from
    // the chapter table. Chapter 5 has an extra rule: its pointers and its
    // "all endings" test also look at these two parts; what the parts are is
    // the scene scripts' business.
    enum class StoryKey : int {
        CHAPTER_5_EXTRA_OPEN = 1,   // opened: the extra rule applies
        CHAPTER_5_EXTRA_DONE = 522, // opened: the extra rule is over
    };
    static constexpr int keyOf(StoryKey key) { return static_cast<int>(key); }

    // Values are release levels kept as plain ints, as in GameManager, so the
    // lists copy across in one assignment.
    using ChapterUnlockedMap = std::map<int, int>;
    using GameClearMap = std::map<int, std::map<std::string, int>>;
    using AwardStateMap = std::map<int, AwardData::AwardStateType>;

    static constexpr float DEFAULT_BGM_VOLUME = 0.5f;
    static constexpr float DEFAULT_SE_VOLUME = 0.6f;
    static constexpr float DEFAULT_VOICE_VOLUME = 0.6f;

    static SaveCommonData* create();

    ~SaveCommonData() override;

    virtual std::string getHeroName() const;
    virtual void setHeroName(std::string heroName);
    // The totals as one value; the accessors below read and write its fields.
    const PlayerTotals& getTotals() const { return _totals; }
    void setTotals(const PlayerTotals& totals) { _totals = totals; }
    virtual int getStartDateTime() const;
    virtual void setStartDateTime(int startDateTime);
    virtual int getLastDateTime() const;
    virtual void setLastDateTime(int lastDateTime);
    virtual double getPlayTime() const;
    virtual void setPlayTime(double playTime);
    virtual int getDrinkCount() const;
    virtual void setDrinkCount(int drinkCount);
    virtual int getKataCount() const;
    virtual void setKataCount(int kataCount);
    virtual int getTanCount() const;
    virtual void setTanCount(int tanCount);
    virtual int getCriticalCount() const;
    virtual void setCriticalCount(int criticalCount);
    virtual int getVideoEndTime() const;
    virtual void setVideoEndTime(int videoEndTime);
    virtual float getConfigBgmVolume() const;
    virtual void setConfigBgmVolume(float volume);
    virtual float getConfigSeVolume() const;
    virtual void setConfigSeVolume(float volume);
    virtual float getConfigVoiceVolume() const;
    virtual void setConfigVoiceVolume(float volume);
    virtual bool getConfigFlashDisabled() const;
    virtual void setConfigFlashDisabled(bool disabled);
    virtual bool getConfigHighPerformance() const;
    virtual void setConfigHighPerformance(bool highPerformance);
    virtual bool init();

    // Story choice numbers recorded as taken (mirror of GameManager::_novelSelectedList).
    std::vector<int> NovelSelectedList;
    // Part or ending number -> release state (mirror of _chapterUnlockedList).
    ChapterUnlockedMap ChapterUnlockedList;
    // Development-part key -> {"ChallengeCount", "ClearCount"} (mirror of _gameClearList).
    GameClearMap GameClearList;
    // Award number -> state (mirror of _awardStateList).
    AwardStateMap AwardStateList;
    // Later additions, under keys of their own (SaveCommonExtras): the story
    // play options beyond the phone dialog and the messages already read.
    PlayOptions PlayOptionList;
    ReadTextLog ReadTextList;
    // The extras: the event pictures the story has shown (their files under
    // pictures/) and the music the player has heard (audio list keys).
    std::set<std::string> SeenPictureList;
    std::set<std::string> HeardTrackList;

protected:
    SaveCommonData() = default;
    template <typename T, typename... Args>
    friend T* vq::createAutoreleased(Args&&... args);

private:
    std::string _heroName;
    PlayerTotals _totals;
    float _configBgmVolume = DEFAULT_BGM_VOLUME;
    float _configSeVolume = DEFAULT_SE_VOLUME;
    float _configVoiceVolume = DEFAULT_VOICE_VOLUME;
    bool _configFlashDisabled = false;
    bool _configHighPerformance = false;
};

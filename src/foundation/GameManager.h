#pragma once

#include "engine/base/RefPtr.h"
#include "foundation/AwardData.h"
#include "foundation/ChapterData.h"
#include "foundation/CharacterData.h"
#include "foundation/PlayerTotals.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The one store of shared game state: the master data tables read at launch,
// the player's progress lists, the totals and options the common save keeps,
// and the chapter / route / scene type that scenes hand to each other.
// It is not persisted by itself; the save manager copies it to and from the
// save records.
class GameManager {
public:
    static GameManager* getInstance();
    // Frees the registry and every record it holds.
    static void deleteInstance();

    // Where a rewarded video stands: the development game asks for one, the
    // host reports its course, the game pays out and clears it. Not stored;
    // the numbers are the ones the status has always had.
    enum class RewardVideoStatus : int {
        VIDEO_NONE = 0,     // none in flight
        VIDEO_ASKED = 1,    // asked for, no answer yet
        VIDEO_SHOWING = 5,
        VIDEO_CLOSED = 6,   // closed without reward
        VIDEO_REWARDED = 9, // paid out and closed
        VIDEO_ERROR = -1,
    };
    static RewardVideoStatus _rewardVideoStatus;

    // Team members by number; 1 is the hero. The map holds a reference to each record.
    std::map<int, vq::RefPtr<CharacterData>> _characterList;
    // Entry c-1: quota of each team member in chapter c.
    std::vector<int> _gameNormaList;
    // Story choice numbers recorded as taken; no duplicates.
    std::vector<int> _novelSelectedList;
    // Part or ending number -> release state (1..9); absent = not opened.
    std::map<int, int> _chapterUnlockedList;
    // Development part key (chapter, or chapter * 10 + route for route B) ->
    // "ChallengeCount" / "ClearCount".
    std::map<int, std::map<std::string, int>> _gameClearList;
    // Award number -> state, for awards that changed or were saved.
    std::map<int, AwardData::AwardStateType> _awardStateList;
    // Story variables.
    std::map<std::string, int> _vertsList;
    // Chapters by the number of their settings key (0..99).
    std::map<int, vq::RefPtr<ChapterData>> _chapterList;
    // Awards by award number.
    std::map<int, vq::RefPtr<AwardData>> _awardList;

    virtual ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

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
    virtual int getChapterNo() const;
    virtual void setChapterNo(int chapterNo);
    virtual int getChapterPartNo() const;
    virtual void setChapterPartNo(int chapterPartNo);
    virtual int getSceneType() const;
    virtual void setSceneType(int sceneType);
    virtual void setShareContext(std::string shareContext);
    virtual std::string getShareContext() const;
    virtual void setShareFooter(std::string shareFooter);
    virtual std::string getShareFooter() const;
    virtual double getSessionPlayTime() const;
    virtual void setSessionPlayTime(double sessionPlayTime);
    virtual bool getIsCapturing() const;
    virtual void setIsCapturing(bool isCapturing);

    // The member with that number, or nullptr.
    CharacterData* getCharacter(int no) const;
    // The chapter stored under that number, or nullptr.
    ChapterData* getChapterData(int no) const;
    // The chapter of ChapterNo, or nullptr.
    ChapterData* getChapterData() const;

    bool isExistSelectedNum(int n) const;
    // False when n is already recorded.
    bool addSelectedNum(int n);
    // False when n is absent; otherwise removes every occurrence.
    bool removeSelectedNum(int n);

    // Master data, read once at launch in this order. Each returns false only
    // when the text is not valid JSON (awards also when "Awards" is no array).
    bool readCharactersFile();
    // Who is handed the character records each time they are read: the
    // story's markup parser shares them, so a renamed hero shows at once.
    // Kept across deleteInstance().
    using CharacterListListener = std::function<void(const std::map<int, vq::RefPtr<CharacterData>>& table)>;
    static void setCharacterListListener(CharacterListListener listener);
    bool readSettingsFile();
    bool readAwardsFile();
    // The language the award texts are read in: the device's, when the game's
    // texts exist in it ("Languages" of the settings, all when not given),
    // else the first language the game lists.
    std::string getTextLanguage() const;
    // The player's language changed: the awards show their texts in it where
    // the game is complete in it ("Languages"), else in the first language listed.
    void useTextLanguage(const std::string& language);
    // An award's name or description as shown: [c no=N] and [cf no=N] stand for
    // the name and full name of character N, as in the story's messages.
    std::string replaceCharacterNames(const std::string& text) const;

    // Raises award no to state (never lowers it); save writes the common save.
    void setAwardState(int no, bool save, AwardData::AwardStateType state);
    // Who keeps the award states when setAwardState is asked to save them:
    // the save layer writes them into the common save. Kept across deleteInstance().
    using AwardStatesListener = std::function<void(const std::map<int, AwardData::AwardStateType>& states)>;
    static void setAwardStatesListener(AwardStatesListener listener);
    // Raises every computed award whose condition holds to 7; save writes the
    // common save once when something changed. state is not used.
    void checkUnlockAward(bool save, AwardData::AwardStateType state);

    // The game shows no banner or rectangle ads: both always ask the host to hide them.
    void setEnableBannerAd(bool enable);
    void setEnableRectangleAd(bool enable);
    // Captures the screen and opens the share sheet with text (or ShareContext
    // when empty) followed by ShareFooter. Ignored while a capture is running
    // and for SHARE_SETTLE_TIME after a share was handed to the host: quick
    // taps on a share button are one request, one share.
    void openShareDialog(std::string text);
    static constexpr float SHARE_SETTLE_TIME = 0.5f;
    // The text a share sends: text, or ShareContext when text is empty, then ShareFooter.
    std::string composeShareText(const std::string& text) const;
    // The host's rewarded-video report: only the status text is read.
    static void callbackRewardedVideos(const char* name, int value, const char* status);

protected:
    GameManager() = default;

private:
    static GameManager* _instance;

    PlayerTotals _totals;
    float _configBgmVolume = 0.5f;
    float _configSeVolume = 0.6f;
    float _configVoiceVolume = 0.6f;
    bool _configFlashDisabled = false;
    bool _configHighPerformance = false;
    int _chapterNo = 1;
    int _chapterPartNo = 0;
    int _sceneType = 0;
    std::string _shareContext;
    std::string _shareFooter;
    std::vector<std::string> _textLanguages; // the languages the game's texts are complete in
    std::string _shownLanguage;              // the player's language once one is in force
    double _sessionPlayTime = 0.0;
    bool _isCapturing = false;
    bool _shareHanded = false;
    unsigned long long _shareHandedFrame = 0; // the director's frame the last share was handed over in
};

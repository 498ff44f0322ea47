/*
 * Holds the state the whole run shares: play totals, settings, the current chapter and scene, the
 * story's selected numbers, and the character and chapter records found by number. getInstance
 * builds the one object on first use, and deleteInstance frees it so that the next call builds a
 * new one. The state of the rewarded video is static and lives outside that object, so
 * deleteInstance resets it separately. The listener for those videos is registered while the
 * program's statics are set up, without building the registry.
 */
#include "foundation/GameManager.h"

#include "services/NativeBridge.h"

#include <algorithm>

GameManager* GameManager::_instance = nullptr;
GameManager::RewardVideoStatus GameManager::_rewardVideoStatus = RewardVideoStatus::VIDEO_NONE;

namespace {

// The host's reports on the rewarded video reach the registry: in every
// program that has a registry, as this file is part of it.
[[maybe_unused]] const bool kHearsRewardedVideos = [] {
    // Runs as part of initializing the constant, which exists only to get this call made. The
    // order of statics across source files is not fixed, so the setter must not depend on another
    // file's static being ready.
    PlatformEx::NativeBridge::setRewardedVideoListener(&GameManager::callbackRewardedVideos);
    return true;
}();

} // namespace

GameManager* GameManager::getInstance() {
    // The check and the creation take no lock, so the first call must not be made from two threads
    // at once.
    if (!_instance) {
        _instance = new GameManager();
    }
    return _instance;
}

void GameManager::deleteInstance() {
    // Pointers kept from getInstance are dead after this, so fetch the registry again. Deleting
    // null does nothing, which lets this be called before the first use or twice.
    delete _instance;
    _instance = nullptr;
    // A fresh registry starts with no video in flight.
    _rewardVideoStatus = RewardVideoStatus::VIDEO_NONE;
}

GameManager::~GameManager() = default;

// The accessors from here to the video end time all work on _totals, so replacing that one member
// changes every one of them together.
int GameManager::getStartDateTime() const { return _totals.startDateTime; }
void GameManager::setStartDateTime(int startDateTime) { _totals.startDateTime = startDateTime; }
int GameManager::getLastDateTime() const { return _totals.lastDateTime; }
void GameManager::setLastDateTime(int lastDateTime) { _totals.lastDateTime = lastDateTime; }
double GameManager::getPlayTime() const { return _totals.playTime; }
void GameManager::setPlayTime(double playTime) { _totals.playTime = playTime; }
int GameManager::getDrinkCount() const { return _totals.drinkCount; }
void GameManager::setDrinkCount(int drinkCount) { _totals.drinkCount = drinkCount; }
int GameManager::getKataCount() const { return _totals.kataCount; }
void GameManager::setKataCount(int kataCount) { _totals.kataCount = kataCount; }
int GameManager::getTanCount() const { return _totals.tanCount; }
void GameManager::setTanCount(int tanCount) { _totals.tanCount = tanCount; }
int GameManager::getCriticalCount() const { return _totals.criticalCount; }
void GameManager::setCriticalCount(int criticalCount) { _totals.criticalCount = criticalCount; }
int GameManager::getVideoEndTime() const { return _totals.videoEndTime; }
void GameManager::setVideoEndTime(int videoEndTime) { _totals.videoEndTime = videoEndTime; }
float GameManager::getConfigBgmVolume() const { return _configBgmVolume; }
// The volume is stored as given, with no range check, and no sound is touched here; the caller has
// to apply it.
void GameManager::setConfigBgmVolume(float volume) { _configBgmVolume = volume; }
float GameManager::getConfigSeVolume() const { return _configSeVolume; }
void GameManager::setConfigSeVolume(float volume) { _configSeVolume = volume; }
float GameManager::getConfigVoiceVolume() const { return _configVoiceVolume; }
void GameManager::setConfigVoiceVolume(float volume) { _configVoiceVolume = volume; }
bool GameManager::getConfigFlashDisabled() const { return _configFlashDisabled; }
void GameManager::setConfigFlashDisabled(bool disabled) { _configFlashDisabled = disabled; }
bool GameManager::getConfigHighPerformance() const { return _configHighPerformance; }
void GameManager::setConfigHighPerformance(bool highPerformance) { _configHighPerformance = highPerformance; }
int GameManager::getChapterNo() const { return _chapterNo; }
// Also decides which record getChapterData() without a number returns.
void GameManager::setChapterNo(int chapterNo) { _chapterNo = chapterNo; }
int GameManager::getChapterPartNo() const { return _chapterPartNo; }
void GameManager::setChapterPartNo(int chapterPartNo) { _chapterPartNo = chapterPartNo; }
int GameManager::getSceneType() const { return _sceneType; }
void GameManager::setSceneType(int sceneType) { _sceneType = sceneType; }
void GameManager::setShareContext(std::string shareContext) { _shareContext = std::move(shareContext); }
std::string GameManager::getShareContext() const { return _shareContext; }
void GameManager::setShareFooter(std::string shareFooter) { _shareFooter = std::move(shareFooter); }
std::string GameManager::getShareFooter() const { return _shareFooter; }
double GameManager::getSessionPlayTime() const { return _sessionPlayTime; }
void GameManager::setSessionPlayTime(double sessionPlayTime) { _sessionPlayTime = sessionPlayTime; }
bool GameManager::getIsCapturing() const { return _isCapturing; }
void GameManager::setIsCapturing(bool isCapturing) { _isCapturing = isCapturing; }

CharacterData* GameManager::getCharacter(int no) const {
    // find adds no empty entry for an unknown number, as operator[] would. The caller must expect
    // nullptr, and the raw pointer holds no reference of its own.
    auto it = _characterList.find(no);
    return it == _characterList.end() ? nullptr : it->second.get();
}

ChapterData* GameManager::getChapterData(int no) const {
    auto it = _chapterList.find(no);
    return it == _chapterList.end() ? nullptr : it->second.get();
}

ChapterData* GameManager::getChapterData() const { return getChapterData(_chapterNo); }

bool GameManager::isExistSelectedNum(int n) const {
    return std::find(_novelSelectedList.begin(), _novelSelectedList.end(), n) != _novelSelectedList.end();
}

bool GameManager::addSelectedNum(int n) {
    // Keeps a number from being listed twice and tells whether the list changed: adding 5 two
    // times to an empty list returns true, then false, and stores one 5.
    if (isExistSelectedNum(n)) {
        return false;
    }
    _novelSelectedList.push_back(n);
    return true;
}

bool GameManager::removeSelectedNum(int n) {
    // A hand-edited save may hold a number twice; remove them all.
    const auto removed = std::erase(_novelSelectedList, n);
    // For a list of 3, 5, 3, removing 3 leaves only 5 and returns true; a second try erases
    // nothing and returns false.
    return removed > 0;
}

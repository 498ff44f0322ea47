// The common save (slot 0): its dictionary, reading, writing and the copy into the registry.
#include "persistence/SaveManager.h"

#include "engine/base/Log.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveValueRules.h"
#include "services/AudioManager.h"

#include <ctime>
#include <string>

using namespace SaveValueRules;

namespace {

constexpr const char* kHeroNameDefault = "僕";
constexpr int kFirstPart = 101;
constexpr int kFirstPartTestMode = 901;

} // namespace

bool SaveManager::checkCommonDictionary(const vq::ValueMap& dict, std::string& why) {
    if (!checkSingles(dict,
                      {"GameVersion", "StartDateTime", "LastDateTime", "PlayTime", "HeroName", "DrinkCount",
                       "KataCount", "TanCount", "CriticalCount", "VideoEndTime", "ConfigBgmVolume", "ConfigSeVolume",
                       "ConfigVoiceVolume", "ConfigFlashDisabled", "ConfigHighPerformance"},
                      why) ||
        !checkArrayOfSingles(dict, "NovelSelectedList", why) ||
        !checkDictOfSingles(dict, "ChapterUnlockedList", why) || !checkDictOfSingles(dict, "AwardStateList", why)) {
        return false;
    }
    if (const vq::Value* clears = find(dict, "GameClearList")) {
        if (clears->getType() != vq::Value::Type::MAP) {
            return wrong(why, "GameClearList", "a dictionary");
        }
        for (const auto& [key, entry] : clears->asValueMap()) {
            if (isEmptyValue(entry)) {
                continue;
            }
            if (entry.getType() != vq::Value::Type::MAP) {
                return wrong(why, "GameClearList/" + key, "a dictionary");
            }
            if (!checkSingles(entry.asValueMap(), {"ChallengeCount", "ClearCount"}, why, "GameClearList/" + key + "/")) {
                return false;
            }
        }
    }
    return true;
}

vq::ValueMap SaveManager::buildCommonDictionary(int now) {
    if (!_saveCommonData) {
        setSaveCommonData(SaveCommonData::create());
    }
    SaveCommonData* record = _saveCommonData.get();
    if (record->getStartDateTime() == 0) {
        record->setStartDateTime(now);
    }
    vq::ValueVector selected;
    selected.reserve(record->NovelSelectedList.size());
    for (int n : record->NovelSelectedList) {
        selected.emplace_back(n);
    }
    vq::ValueMap unlocked;
    for (const auto& [part, state] : record->ChapterUnlockedList) {
        unlocked.emplace(std::to_string(part), vq::Value(state));
    }
    vq::ValueMap clears;
    for (const auto& entry : record->GameClearList) {
        const std::map<std::string, int>& counts = entry.second;
        const auto count = [&counts](const char* name) {
            const auto it = counts.find(name);
            return it == counts.end() ? 0 : it->second;
        };
        clears.emplace(std::to_string(entry.first),
                       vq::ValueMap{{"ChallengeCount", vq::Value(count("ChallengeCount"))},
                                    {"ClearCount", vq::Value(count("ClearCount"))}});
    }
    vq::ValueMap awards;
    for (const auto& [no, state] : record->AwardStateList) {
        awards.emplace(std::to_string(no), vq::Value(static_cast<int>(state)));
    }
    return vq::ValueMap{
        {"GameVersion", vq::Value(GameSettings::GAME_VERSION)},
        {"StartDateTime", vq::Value(record->getStartDateTime())},
        {"LastDateTime", vq::Value(record->getLastDateTime())},
        {"PlayTime", vq::Value(record->getPlayTime())},
        {"HeroName", vq::Value(record->getHeroName())},
        {"DrinkCount", vq::Value(record->getDrinkCount())},
        {"KataCount", vq::Value(record->getKataCount())},
        {"TanCount", vq::Value(record->getTanCount())},
        {"CriticalCount", vq::Value(record->getCriticalCount())},
        {"VideoEndTime", vq::Value(record->getVideoEndTime())},
        {"ConfigBgmVolume", vq::Value(record->getConfigBgmVolume())},
        {"ConfigSeVolume", vq::Value(record->getConfigSeVolume())},
        {"ConfigVoiceVolume", vq::Value(record->getConfigVoiceVolume())},
        {"ConfigFlashDisabled", vq::Value(record->getConfigFlashDisabled())},
        {"ConfigHighPerformance", vq::Value(record->getConfigHighPerformance())},
        {"NovelSelectedList", vq::Value(std::move(selected))},
        {"ChapterUnlockedList", vq::Value(std::move(unlocked))},
        {"GameClearList", vq::Value(std::move(clears))},
        {"AwardStateList", vq::Value(std::move(awards))},
    };
}

bool SaveManager::applyCommonDictionary(const vq::ValueMap& dict) {
    std::string why;
    if (!checkCommonDictionary(dict, why)) {
        vq::log("SaveManager: the common save is refused: %s", why.c_str());
        return false;
    }
    if (!_saveCommonData) {
        setSaveCommonData(SaveCommonData::create());
    }
    SaveCommonData* record = _saveCommonData.get();
    if (const vq::Value* v = find(dict, "GameVersion")) { setGameVersion(v->asInt()); }
    if (const vq::Value* v = find(dict, "StartDateTime")) { record->setStartDateTime(v->asInt()); }
    if (const vq::Value* v = find(dict, "LastDateTime")) { record->setLastDateTime(v->asInt()); }
    if (const vq::Value* v = find(dict, "PlayTime")) { record->setPlayTime(v->asDouble()); }
    if (const vq::Value* v = find(dict, "HeroName")) { record->setHeroName(v->asString()); }
    if (const vq::Value* v = find(dict, "DrinkCount")) { record->setDrinkCount(v->asInt()); }
    if (const vq::Value* v = find(dict, "KataCount")) { record->setKataCount(v->asInt()); }
    if (const vq::Value* v = find(dict, "TanCount")) { record->setTanCount(v->asInt()); }
    if (const vq::Value* v = find(dict, "CriticalCount")) { record->setCriticalCount(v->asInt()); }
    if (const vq::Value* v = find(dict, "VideoEndTime")) { record->setVideoEndTime(v->asInt()); }
    if (const vq::Value* v = find(dict, "ConfigBgmVolume")) { record->setConfigBgmVolume(v->asFloat()); }
    if (const vq::Value* v = find(dict, "ConfigSeVolume")) { record->setConfigSeVolume(v->asFloat()); }
    if (const vq::Value* v = find(dict, "ConfigVoiceVolume")) { record->setConfigVoiceVolume(v->asFloat()); }
    if (const vq::Value* v = find(dict, "ConfigFlashDisabled")) { record->setConfigFlashDisabled(v->asBool()); }
    if (const vq::Value* v = find(dict, "ConfigHighPerformance")) { record->setConfigHighPerformance(v->asBool()); }

    if (const vq::Value* v = find(dict, "NovelSelectedList")) {
        record->NovelSelectedList.clear();
        for (const vq::Value& element : v->asValueVector()) {
            record->NovelSelectedList.push_back(element.asInt());
        }
    }
    if (const vq::Value* v = find(dict, "ChapterUnlockedList")) {
        record->ChapterUnlockedList.clear();
        for (const auto& [key, state] : v->asValueMap()) {
            record->ChapterUnlockedList[keyToInt(key)] = state.asInt();
        }
    }
    if (const vq::Value* v = find(dict, "GameClearList")) {
        record->GameClearList.clear();
        for (const auto& [key, entry] : v->asValueMap()) {
            if (isEmptyValue(entry)) {
                continue;
            }
            const vq::ValueMap& counts = entry.asValueMap();
            const vq::Value* challenge = find(counts, "ChallengeCount");
            const vq::Value* clear = find(counts, "ClearCount");
            record->GameClearList[keyToInt(key)] = {{"ChallengeCount", challenge ? challenge->asInt() : 0},
                                                    {"ClearCount", clear ? clear->asInt() : 0}};
        }
    }
    if (const vq::Value* v = find(dict, "AwardStateList")) {
        record->AwardStateList.clear();
        for (const auto& [key, state] : v->asValueMap()) {
            record->AwardStateList[keyToInt(key)] = static_cast<AwardData::AwardStateType>(state.asInt());
        }
    }
    return true;
}

bool SaveManager::writeCommonData() {
    const int now = static_cast<int>(std::time(nullptr));
    if (!_saveCommonData) {
        SaveCommonData* record = SaveCommonData::create();
        record->setHeroName(kHeroNameDefault);
        record->ChapterUnlockedList[GameSettings::TEST_MODE == 1 ? kFirstPartTestMode : kFirstPart] =
            SaveCommonData::RELEASE_OPENED;
        record->setStartDateTime(now);
        setSaveCommonData(record);
    }
    return writeSlotDictionary(COMMON_SLOT, buildCommonDictionary(now));
}

bool SaveManager::readCommonData() {
    vq::ValueMap dict;
    if (!readSlotDictionary(COMMON_SLOT, dict) || !applyCommonDictionary(dict)) {
        vq::log("%s is not found or read faild.", getCryptSavePath(COMMON_SLOT).c_str());
        return false;
    }
    return true;
}

bool SaveManager::setInstanceFromCommonData() {
    SaveCommonData* record = _saveCommonData.get();
    if (!record) {
        return false;
    }
    GameManager* game = GameManager::getInstance();
    if (CharacterData* hero = game->getCharacter(1)) {
        hero->setName(record->getHeroName());
    }
    game->setStartDateTime(record->getStartDateTime());
    game->setLastDateTime(record->getLastDateTime());
    game->setPlayTime(record->getPlayTime());
    game->setDrinkCount(record->getDrinkCount());
    game->setKataCount(record->getKataCount());
    game->setTanCount(record->getTanCount());
    game->setCriticalCount(record->getCriticalCount());
    game->setVideoEndTime(record->getVideoEndTime());
    game->setConfigBgmVolume(record->getConfigBgmVolume());
    game->setConfigSeVolume(record->getConfigSeVolume());
    game->setConfigVoiceVolume(record->getConfigVoiceVolume());

    AudioManager* audio = AudioManager::getInstance();
    audio->initVolume(record->getConfigBgmVolume(), record->getConfigSeVolume());
    audio->setBgmVolume(record->getConfigBgmVolume(), true);
    audio->setSeVolume(record->getConfigSeVolume());

    game->setConfigFlashDisabled(record->getConfigFlashDisabled());
    game->setConfigHighPerformance(record->getConfigHighPerformance());
    game->_novelSelectedList = record->NovelSelectedList;
    game->_chapterUnlockedList = record->ChapterUnlockedList;
    game->_gameClearList = record->GameClearList;
    game->_awardStateList = record->AwardStateList;
    for (const auto& [no, state] : game->_awardStateList) {
        const auto award = game->_awardList.find(no);
        if (award != game->_awardList.end() && award->second) {
            award->second->setState(state);
        }
    }
    return true;
}

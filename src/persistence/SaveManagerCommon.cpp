// The common save (slot 0): its dictionary, reading, writing and the copy into the registry.
#include "persistence/SaveManager.h"

#include "engine/base/Log.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveCommonExtras.h"
#include "persistence/SaveValueRules.h"
#include "services/AudioManager.h"

#include <ctime>
#include <string>

using namespace SaveValueRules;

namespace {

constexpr int kFirstPart = 101;
constexpr int kFirstPartTestMode = 901;

} // namespace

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
    vq::ValueMap dict{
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
    SaveCommonExtras::write(*record, dict);
    return dict;
}

bool SaveManager::applyCommonDictionary(const vq::ValueMap& dict) {
    KeyReader read("common save");
    if (!_saveCommonData) {
        setSaveCommonData(SaveCommonData::create());
    }
    SaveCommonData* record = _saveCommonData.get();
    if (const vq::Value* v = read.single(dict, "GameVersion")) { setGameVersion(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "StartDateTime")) { record->setStartDateTime(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "LastDateTime")) { record->setLastDateTime(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "PlayTime")) { record->setPlayTime(v->asDouble()); }
    if (const vq::Value* v = read.single(dict, "HeroName")) { record->setHeroName(v->asString()); }
    if (const vq::Value* v = read.single(dict, "DrinkCount")) { record->setDrinkCount(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "KataCount")) { record->setKataCount(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "TanCount")) { record->setTanCount(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "CriticalCount")) { record->setCriticalCount(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "VideoEndTime")) { record->setVideoEndTime(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "ConfigBgmVolume")) { record->setConfigBgmVolume(v->asFloat()); }
    if (const vq::Value* v = read.single(dict, "ConfigSeVolume")) { record->setConfigSeVolume(v->asFloat()); }
    if (const vq::Value* v = read.single(dict, "ConfigVoiceVolume")) { record->setConfigVoiceVolume(v->asFloat()); }
    if (const vq::Value* v = read.single(dict, "ConfigFlashDisabled")) { record->setConfigFlashDisabled(v->asBool()); }
    if (const vq::Value* v = read.single(dict, "ConfigHighPerformance")) {
        record->setConfigHighPerformance(v->asBool());
    }

    if (const vq::ValueVector* list = read.array(dict, "NovelSelectedList")) {
        record->NovelSelectedList.clear();
        for (size_t i = 0; i < list->size(); ++i) {
            if (read.element((*list)[i], "NovelSelectedList/" + std::to_string(i))) {
                record->NovelSelectedList.push_back((*list)[i].asInt());
            }
        }
    }
    if (const vq::ValueMap* list = read.dictionary(dict, "ChapterUnlockedList")) {
        record->ChapterUnlockedList.clear();
        for (const auto& [key, state] : *list) {
            if (read.element(state, "ChapterUnlockedList/" + key)) {
                record->ChapterUnlockedList[keyToInt(key)] = state.asInt();
            }
        }
    }
    if (const vq::ValueMap* list = read.dictionary(dict, "GameClearList")) {
        record->GameClearList.clear();
        for (const auto& [key, entry] : *list) {
            if (isEmptyValue(entry)) {
                continue;
            }
            const std::string where = "GameClearList/" + key;
            const vq::ValueMap* counts = read.dictionary(entry, where);
            if (!counts) {
                continue;
            }
            const vq::Value* challenge = read.single(*counts, "ChallengeCount", where + "/");
            const vq::Value* clear = read.single(*counts, "ClearCount", where + "/");
            record->GameClearList[keyToInt(key)] = {{"ChallengeCount", challenge ? challenge->asInt() : 0},
                                                    {"ClearCount", clear ? clear->asInt() : 0}};
        }
    }
    if (const vq::ValueMap* list = read.dictionary(dict, "AwardStateList")) {
        record->AwardStateList.clear();
        for (const auto& [key, state] : *list) {
            if (read.element(state, "AwardStateList/" + key)) {
                record->AwardStateList[keyToInt(key)] = static_cast<AwardData::AwardStateType>(state.asInt());
            }
        }
    }
    SaveCommonExtras::read(dict, *record, read);
    return read.wrongKeys() == 0;
}

bool SaveManager::writeCommonData() {
    const int now = static_cast<int>(std::time(nullptr));
    if (!_saveCommonData) {
        SaveCommonData* record = SaveCommonData::create();
        record->setHeroName(SaveCommonData::DEFAULT_HERO_NAME);
        record->ChapterUnlockedList[GameSettings::TEST_MODE == 1 ? kFirstPartTestMode : kFirstPart] =
            SaveCommonData::RELEASE_OPENED;
        record->setStartDateTime(now);
        setSaveCommonData(record);
    }
    return writeSlotDictionary(COMMON_SLOT, buildCommonDictionary(now));
}

bool SaveManager::readCommonData() {
    vq::ValueMap dict;
    if (!readSlotDictionary(COMMON_SLOT, dict)) {
        vq::log("%s is not found or read faild.", getCryptSavePath(COMMON_SLOT).c_str());
        return false;
    }
    if (!applyCommonDictionary(dict)) {
        keepOriginalBeforeNextWrite(COMMON_SLOT);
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

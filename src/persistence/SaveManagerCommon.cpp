// The common save (slot 0): its dictionary, reading, writing and the copy into the registry.
#include "persistence/SaveManager.h"

#include "engine/base/Log.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveCommonExtras.h"
#include "persistence/SaveValueRules.h"
#include "services/AudioManager.h"

#include <climits>
#include <cmath>
#include <ctime>
#include <optional>
#include <string>

using namespace SaveValueRules;

namespace {

// The part that is open on a first launch; writeCommonData picks the second number when TEST_MODE
// is 1.
constexpr int kFirstPart = 101;
constexpr int kFirstPartTestMode = 901;

// Two keys that name the same number ("101" and "0101") keep the greater
// value: states and counts only ever rise.
template <typename Map, typename Key, typename Value> void keepGreater(Map& map, const Key& key, Value value) {
    // emplace leaves an existing entry untouched and hands back its position, so the comparison
    // works in either order: 2 then 9, or 9 then 2, both end as 9.
    const auto [it, added] = map.emplace(key, value);
    if (!added && it->second < value) {
        it->second = value;
    }
}

// A choice number is what a script named: a whole number in the int range, or nothing.
std::optional<int> choiceNumber(KeyReader& read, const vq::Value& v, const std::string& where) {
    if (!read.element(v, where)) {
        return std::nullopt;
    }
    const std::optional<double> n = read.number(v, where);
    // Tested before the cast, because converting a double outside the int range is undefined. 3.0
    // passes as 3, while 2.5 is left out, and so is NaN, which is unequal even to itself. The
    // number is dropped, not rounded or clamped, since a neighbouring number would stand for
    // another choice.
    if (n && (*n != std::trunc(*n) || *n < INT_MIN || *n > INT_MAX)) {
        read.leftOut(where, "holds " + v.asString() + ", which is no choice number");
        return std::nullopt;
    }
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

// A release state is 1 to 9. The key is only ever made when a part is
// opened, so a state below 1 is a damaged state of an opened part: it reads
// as 2, opened and not yet played (1 would also mark the chapter's
// development part cleared when the key is a second half). Above 9 reads as
// 9: states only rise, so a greater number was never less than cleared.
std::optional<int> releaseState(KeyReader& read, const vq::Value& v, const std::string& where) {
    const std::optional<double> n = read.number(v, where);
    if (!n) {
        return std::nullopt;
    }
    constexpr int kLowest = SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_SECOND_HELD);
    // Handled ahead of fit, so a low state does not depend on the lower bound passed there: 0 or
    // -4 gives 2, while 5 goes on to fit.
    if (*n < kLowest) {
        read.corrected(where, v, "below the lowest release state 1 (the part is opened)", "2");
        return SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_OPENED);
    }
    return read.fit(*n, v, where, kLowest, SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_CLEARED));
}

// An award state is 0 to 9. Below 0 the entry is left out, so the award keeps
// the state the awards file gives it (a saved state replaces that one, and a
// damaged one must not hide a listed award).
std::optional<int> awardState(KeyReader& read, const vq::Value& v, const std::string& where) {
    const std::optional<double> n = read.number(v, where);
    if (!n) {
        return std::nullopt;
    }
    constexpr int kLowest = AwardData::stored(AwardData::AWARD_STATE_HIDDEN);
    // Unlike a release state, a low value yields no entry at all: -1 returns nothing, and the
    // caller then adds nothing to AwardStateList.
    if (*n < kLowest) {
        read.leftOut(where, "holds " + v.asString() + ", below the lowest award state 0");
        return std::nullopt;
    }
    return read.fit(*n, v, where, kLowest, AwardData::stored(AwardData::AWARD_STATE_OBTAINED));
}

} // namespace

vq::ValueMap SaveManager::buildCommonDictionary(int now) {
    if (!_saveCommonData) {
        setSaveCommonData(SaveCommonData::create());
    }
    SaveCommonData* record = _saveCommonData.get();
    // 0 stands for "not set yet". The time goes into the record itself, so later calls find it set
    // and keep the first one.
    if (record->getStartDateTime() == 0) {
        record->setStartDateTime(now);
    }
    vq::ValueVector selected;
    selected.reserve(record->NovelSelectedList.size());
    // Order and repeated numbers are kept as they are; the reader appends them in the same order.
    for (int n : record->NovelSelectedList) {
        selected.emplace_back(n);
    }
    vq::ValueMap unlocked;
    for (const auto& [part, state] : record->ChapterUnlockedList) {
        // Property list dictionaries have text keys, so part 101 is stored under "101"; numberKey
        // turns it back into a number on reading.
        unlocked.emplace(std::to_string(part), vq::Value(state));
    }
    vq::ValueMap clears;
    for (const auto& entry : record->GameClearList) {
        // A named reference instead of a structured binding, because a lambda cannot capture a
        // structured binding before C++20.
        const std::map<std::string, int>& counts = entry.second;
        const auto count = [&counts](const char* name) {
            const auto it = counts.find(name);
            // A counter the record lacks is written as 0, so both keys are present for every part.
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
    constexpr const char* kRecord = "common save";
    // GameVersion comes from GameSettings, not from _gameVersion, which holds what was last read:
    // a save with another version gets this program's number at its next write. PlayTime and the
    // volumes pass through helpers with a fallback value, as a float can hold NaN or infinity. The
    // local lists are moved in and must not be used after this. A key added here needs its
    // counterpart in applyCommonDictionary.
    vq::ValueMap dict{
        {"GameVersion", vq::Value(GameSettings::GAME_VERSION)},
        {"StartDateTime", vq::Value(record->getStartDateTime())},
        {"LastDateTime", vq::Value(record->getLastDateTime())},
        {"PlayTime", vq::Value(finiteForWrite(record->getPlayTime(), 0.0, kRecord, "PlayTime"))},
        {"HeroName", vq::Value(record->getHeroName())},
        {"DrinkCount", vq::Value(record->getDrinkCount())},
        {"KataCount", vq::Value(record->getKataCount())},
        {"TanCount", vq::Value(record->getTanCount())},
        {"CriticalCount", vq::Value(record->getCriticalCount())},
        {"VideoEndTime", vq::Value(record->getVideoEndTime())},
        {"ConfigBgmVolume",
         finiteFloat(record->getConfigBgmVolume(), SaveCommonData::DEFAULT_BGM_VOLUME, kRecord, "ConfigBgmVolume")},
        {"ConfigSeVolume",
         finiteFloat(record->getConfigSeVolume(), SaveCommonData::DEFAULT_SE_VOLUME, kRecord, "ConfigSeVolume")},
        {"ConfigVoiceVolume", finiteFloat(record->getConfigVoiceVolume(), SaveCommonData::DEFAULT_VOICE_VOLUME, kRecord,
                                          "ConfigVoiceVolume")},
        {"ConfigFlashDisabled", vq::Value(record->getConfigFlashDisabled())},
        {"ConfigHighPerformance", vq::Value(record->getConfigHighPerformance())},
        {"NovelSelectedList", vq::Value(std::move(selected))},
        {"ChapterUnlockedList", vq::Value(std::move(unlocked))},
        {"GameClearList", vq::Value(std::move(clears))},
        {"AwardStateList", vq::Value(std::move(awards))},
    };
    // Takes the dictionary once the keys above are in it; applyCommonDictionary likewise calls the
    // matching read last.
    SaveCommonExtras::write(*record, dict);
    return dict;
}

// Applies the dictionary on top of the current record: a key that is absent or of the wrong kind
// leaves the record's value as it was, and a list that is present replaces the old one whole.
// Damage in one key does not stop the others from being read.
bool SaveManager::applyCommonDictionary(const vq::ValueMap& dict) {
    // One reader serves the whole dictionary, because its repair count decides the return value; a
    // key read through another reader would not be counted.
    KeyReader read("common save");
    if (!_saveCommonData) {
        setSaveCommonData(SaveCommonData::create());
    }
    SaveCommonData* record = _saveCommonData.get();
    // Goes to the manager, not into the record, and is not written back from there.
    if (const auto v = read.integer(dict, "GameVersion", 1, INT_MAX)) {
        setGameVersion(*v);
    }
    // The ranges of the record's numbers, as docs/saves.md states them.
    const struct {
        const char* key;
        int low;
        int high;
        // The setter is held as a pointer to member, so one loop can serve every row. A new
        // whole-number field needs a row here and an entry in buildCommonDictionary.
        void (SaveCommonData::*set)(int);
    } integers[] = {
        {"StartDateTime", 0, INT_MAX, &SaveCommonData::setStartDateTime},
        {"LastDateTime", 0, INT_MAX, &SaveCommonData::setLastDateTime},
        {"DrinkCount", 0, COUNT_MAX, &SaveCommonData::setDrinkCount},
        {"KataCount", 0, COUNT_MAX, &SaveCommonData::setKataCount},
        {"TanCount", 0, COUNT_MAX, &SaveCommonData::setTanCount},
        {"CriticalCount", 0, COUNT_MAX, &SaveCommonData::setCriticalCount},
        {"VideoEndTime", 0, INT_MAX, &SaveCommonData::setVideoEndTime},
    };
    for (const auto& field : integers) {
        // An empty result skips the setter, so the record keeps the value it had.
        if (const auto v = read.integer(dict, field.key, field.low, field.high)) {
            (record->*field.set)(*v);
        }
    }
    if (const auto v = read.real(dict, "PlayTime", 0, PLAY_TIME_MAX)) {
        record->setPlayTime(*v);
    }
    const struct {
        const char* key;
        void (SaveCommonData::*set)(float);
    } volumes[] = {
        {"ConfigBgmVolume", &SaveCommonData::setConfigBgmVolume},
        {"ConfigSeVolume", &SaveCommonData::setConfigSeVolume},
        {"ConfigVoiceVolume", &SaveCommonData::setConfigVoiceVolume},
    };
    for (const auto& field : volumes) {
        // Brought into 0 to 1 as a double first and narrowed to the float the setters take
        // afterwards.
        if (const auto v = read.real(dict, field.key, 0, 1)) {
            (record->*field.set)(static_cast<float>(*v));
        }
    }
    if (const vq::Value* v = read.single(dict, "HeroName")) { record->setHeroName(v->asString()); }
    if (const auto v = read.boolean(dict, "ConfigFlashDisabled")) {
        record->setConfigFlashDisabled(*v);
    }
    if (const auto v = read.boolean(dict, "ConfigHighPerformance")) {
        record->setConfigHighPerformance(*v);
    }

    if (const vq::ValueVector* list = read.array(dict, "NovelSelectedList")) {
        // Cleared inside the test: without a usable list the record keeps its choices, while an
        // empty list does empty them.
        record->NovelSelectedList.clear();
        for (size_t i = 0; i < list->size(); ++i) {
            // Uses the position in the saved list, so log lines still point at the right element
            // after earlier ones were left out.
            const std::string where = "NovelSelectedList/" + std::to_string(i);
            if (const auto no = choiceNumber(read, (*list)[i], where)) {
                record->NovelSelectedList.push_back(*no);
            }
        }
    }
    if (const vq::ValueMap* list = read.dictionary(dict, "ChapterUnlockedList")) {
        record->ChapterUnlockedList.clear();
        for (const auto& [key, state] : *list) {
            const std::string where = "ChapterUnlockedList/" + key;
            const auto part = read.numberKey(key, where);
            // The order of the tests matters: the state is looked at when the key is a number and
            // the value a single element, so an entry with a bad key is dropped without judging
            // its state.
            const auto value = part && read.element(state, where) ? releaseState(read, state, where) : std::nullopt;
            if (value) {
                keepGreater(record->ChapterUnlockedList, *part, *value);
            }
        }
    }
    if (const vq::ValueMap* list = read.dictionary(dict, "GameClearList")) {
        record->GameClearList.clear();
        for (const auto& [key, entry] : *list) {
            // Skipped before the reader sees the key or the value, so an empty entry does not
            // count as a repair and does not cause a copy of the file to be kept.
            if (isEmptyValue(entry)) {
                continue;
            }
            const std::string where = "GameClearList/" + key;
            const auto part = read.numberKey(key, where);
            const vq::ValueMap* counts = part ? read.dictionary(entry, where) : nullptr;
            if (!counts) {
                continue;
            }
            // Finds the entry made by another spelling of the same part, or makes a new one.
            auto& kept = record->GameClearList[*part];
            for (const char* name : {"ChallengeCount", "ClearCount"}) {
                // Each counter is merged by itself. With "101" holding 3 challenges and 1 clear,
                // and "0101" holding 2 and 4, the part ends with 3 and 4. A counter that is absent
                // or unusable counts as 0, which cannot lower one already kept.
                keepGreater(kept, name, read.integer(*counts, name, 0, COUNT_MAX, where + "/").value_or(0));
            }
        }
    }
    if (const vq::ValueMap* list = read.dictionary(dict, "AwardStateList")) {
        record->AwardStateList.clear();
        for (const auto& [key, state] : *list) {
            const std::string where = "AwardStateList/" + key;
            const auto no = read.numberKey(key, where);
            const auto value = no && read.element(state, where) ? awardState(read, state, where) : std::nullopt;
            if (value) {
                // stateOf gets the number after awardState has dealt with those outside 0 to 9. As
                // with the release states, two spellings of one award number leave the greater
                // state.
                keepGreater(record->AwardStateList, *no, AwardData::stateOf(*value));
            }
        }
    }
    // Shares the reader, so repairs among the extra keys also make the result false.
    SaveCommonExtras::read(dict, *record, read);
    return read.repairs() == 0;
}

// Builds the first-launch record when none is in memory, then hands the dictionary to
// writeSlotDictionary, whose result it returns. It does not read the archive itself, so a caller
// that wants the saved values must call readCommonData first.
bool SaveManager::writeCommonData() {
    const int now = static_cast<int>(std::time(nullptr));
    if (!_saveCommonData) {
        SaveCommonData* record = SaveCommonData::create();
        record->setHeroName(SaveCommonData::DEFAULT_HERO_NAME);
        // With TEST_MODE 1 the record starts with part 901 opened, otherwise with part 101; no
        // other part is entered.
        record->ChapterUnlockedList[GameSettings::TEST_MODE == 1 ? kFirstPartTestMode : kFirstPart] =
            SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_OPENED);
        // Set here from the same clock reading that is passed on below, so buildCommonDictionary
        // finds a start time and leaves it alone.
        record->setStartDateTime(now);
        // Installed before the write, so the record stays in memory when the disk fails and a
        // later call writes it again. keepAwardStates depends on this.
        setSaveCommonData(record);
    }
    return writeSlotDictionary(COMMON_SLOT, buildCommonDictionary(now));
}

bool SaveManager::readCommonData() {
    vq::ValueMap dict;
    // The dictionary is applied after the whole archive has been read and parsed, so a failed read
    // leaves the record and _gameVersion untouched.
    if (!readSlotDictionary(COMMON_SLOT, dict)) {
        vq::log("%s is not found or read faild.", getCryptSavePath(COMMON_SLOT).c_str());
        return false;
    }
    if (!applyCommonDictionary(dict)) {
        // Some values were mended, so the file on disk says something else than the record. The
        // read still succeeds; the mark has the next write copy the file aside first.
        keepOriginalBeforeNextWrite(COMMON_SLOT);
    }
    return true;
}

// Hands the record's values to the registry and the audio layer. It reads no file, so the record
// must have been read or made before; without one nothing is touched.
bool SaveManager::setInstanceFromCommonData() {
    SaveCommonData* record = _saveCommonData.get();
    if (!record) {
        return false;
    }
    GameManager* game = GameManager::getInstance();
    // Without a character 1 the name is skipped and everything else is still copied.
    if (CharacterData* hero = game->getCharacter(1)) {
        hero->setName(record->getHeroName());
    }
    game->setTotals(record->getTotals());
    game->setConfigBgmVolume(record->getConfigBgmVolume());
    game->setConfigSeVolume(record->getConfigSeVolume());
    game->setConfigVoiceVolume(record->getConfigVoiceVolume());

    AudioManager* audio = AudioManager::getInstance();
    // Music and effect volumes go to the audio layer as well as the registry; the voice volume is
    // set in the registry alone.
    audio->initVolume(record->getConfigBgmVolume(), record->getConfigSeVolume());
    audio->setBgmVolume(record->getConfigBgmVolume(), true);
    audio->setSeVolume(record->getConfigSeVolume());

    game->setConfigFlashDisabled(record->getConfigFlashDisabled());
    game->setConfigHighPerformance(record->getConfigHighPerformance());
    // The four lists are assigned whole, so what the registry held in them before is replaced, not
    // merged.
    game->_novelSelectedList = record->NovelSelectedList;
    game->_chapterUnlockedList = record->ChapterUnlockedList;
    game->_gameClearList = record->GameClearList;
    game->_awardStateList = record->AwardStateList;
    // Runs after the list is assigned, since it walks the registry's own copy. An award without a
    // saved state keeps the one it has, and a saved number with no listed award, or with a null
    // one, is passed over but stays in _awardStateList.
    for (const auto& [no, state] : game->_awardStateList) {
        const auto award = game->_awardList.find(no);
        if (award != game->_awardList.end() && award->second) {
            award->second->setState(state);
        }
    }
    return true;
}

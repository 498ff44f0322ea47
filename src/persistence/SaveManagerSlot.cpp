// The play slot saves (slot SaveDataNo): their dictionary, reading and writing.
#include "persistence/SaveManager.h"

#include "engine/base/Log.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveSlotExtras.h"
#include "persistence/SaveValueRules.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <string>

using namespace SaveValueRules;

namespace {

constexpr int kFirstMember = 1;
constexpr int kLastMember = 6;
// Chapter keys of the settings file run from 0 to 99; 99 is the test build's chapter.
constexpr int kLastChapter = 99;
constexpr int kTestChapter = 99;

// Member number -> its dictionary, for the numbers a slot stores; a member
// that is not a dictionary is read as absent, another key is left out.
std::map<int, const vq::ValueMap*> membersOf(KeyReader& read, const vq::ValueMap& characters) {
    std::map<int, const vq::ValueMap*> members;
    for (const auto& [key, member] : characters) {
        const std::string where = "CharacterList/" + key;
        const std::optional<int> no = read.numberKey(key, where);
        if (!no) {
            continue;
        }
        if (*no < kFirstMember || *no > kLastMember) {
            read.leftOut(where, "is no member number (1 to 6)");
            continue;
        }
        if (const vq::ValueMap* fields = read.dictionary(member, where)) {
            members[*no] = fields;
        }
    }
    return members;
}

constexpr float kLongestCondition = CharacterData::LONGEST_CONDITION_TIME;

// A member's play state from its dictionary, each value brought into its
// range: the level into the character's experience table, the tasks into
// what the level lets it hold, the progress into what those tasks can still
// take. An absent or unreadable value gives 0 (the level 1).
void restoreMember(KeyReader& read, const vq::ValueMap& fields, int no, CharacterData& member) {
    const std::string where = "CharacterList/" + std::to_string(no) + "/";
    const int highestLevel =
        member.ExpTable.empty() ? LEVEL_MAX_WITHOUT_TABLE : std::max(1, static_cast<int>(member.ExpTable.size()));
    member.setLv(read.integer(fields, "Lv", 1, highestLevel, where).value_or(1));
    // Only the capacity changes without a reset; a development part recomputes it anyway.
    if (no == 1) {
        member.setHeroStatus(0, false);
    } else {
        member.setStatus(0, false);
    }
    const int capacity = member.getMaxReserveTask();
    member.setTask(read.integer(fields, "Task", 0, capacity, where).value_or(0));
    member.setClearedTask(read.integer(fields, "ClearedTask", 0, COUNT_MAX, where).value_or(0));
    member.setNowTaskProcess(
        static_cast<float>(read.real(fields, "NowTaskProcess", 0, 100.0 * capacity, where).value_or(0)));
    member.setUseDrinkCount(read.integer(fields, "UseDrinkCount", 0, COUNT_MAX, where).value_or(0));
    member.setSumClearedTask(read.integer(fields, "SumClearedTask", 0, COUNT_MAX, where).value_or(0));
    const vq::Value* condition = read.single(fields, "Condition", where);
    const std::optional<int> conditionValue =
        condition ? read.oneOf(*condition, where + "Condition",
                               {CharacterData::CONDITION_SLUMP, CharacterData::CONDITION_NORMAL,
                                CharacterData::CONDITION_TOP, CharacterData::CONDITION_SPECIAL},
                               CharacterData::CONDITION_NORMAL, "a condition")
                  : std::nullopt;
    member.setCondition(static_cast<CharacterData::CONDITION_TYPE>(conditionValue.value_or(0)));
    member.setConditionTime(
        static_cast<float>(read.real(fields, "ConditionTime", 0, kLongestCondition, where).value_or(0)));
}

bool standsInAPart(SaveData::SceneType type) {
    return type == SaveData::SCENE_NOVEL_FIRST || type == SaveData::SCENE_NOVEL_SECOND || type == SaveData::SCENE_GAME;
}

// The playing chapter is one of the chapter table (or 0 while none was
// chosen), and so is the chapter of a slot left in a part. A slot that
// cannot be resumed where it stands (a development part of a chapter the
// table lacks would start with no background, no quota and no name) goes
// back to the chapter select, where every opened part is there to choose:
// the common record keeps all progress, the slot its team.
void checkPlayingPart(KeyReader& read, SaveData& record, bool chapterDamaged, bool sceneNoDamaged) {
    const GameManager* game = GameManager::getInstance();
    const int chapterNo = record.getPlayingChapter();
    const bool testChapter = GameSettings::TEST_MODE == 1 && chapterNo == kTestChapter;
    const auto found = game->_chapterList.find(chapterNo);
    // Without a chapter table (a tool reading a save) the range of the key is all there is to check.
    const bool known = game->_chapterList.empty() || testChapter || found != game->_chapterList.end();
    if (!known && chapterNo != 0) {
        read.corrected("PlayingChapter", vq::Value(chapterNo), "not a chapter of the chapter table", "0");
        record.setPlayingChapter(0);
    }
    const SaveData::SceneType type = record.getEndSceneType();
    const char* why = nullptr;
    if (!standsInAPart(type)) {
        return;
    }
    if (chapterDamaged) {
        why = "a part whose chapter or route was damaged";
    } else if (!known) {
        why = "a part of a chapter the chapter table does not have";
    } else if (sceneNoDamaged && type != SaveData::SCENE_GAME) {
        why = "a story part whose scene number was damaged";
    }
    if (why) {
        read.corrected("EndSceneType", vq::Value(static_cast<int>(type)), why, "1 (the chapter select)");
        record.setEndSceneType(SaveData::SCENE_CHAPTER);
    }
}

vq::ValueVector textArray(const std::vector<std::string>& texts) {
    vq::ValueVector array;
    array.reserve(texts.size());
    for (const std::string& text : texts) {
        array.emplace_back(text);
    }
    return array;
}

// Reads the elements in order and leaves out those that are not single values, so the result can
// be shorter than the array. `where` must end with a slash: "BackLogList/" and index 2 are logged
// as "BackLogList/2".
std::vector<std::string> textsOf(KeyReader& read, const vq::ValueVector& array, const std::string& where) {
    std::vector<std::string> texts;
    texts.reserve(array.size());
    for (size_t i = 0; i < array.size(); ++i) {
        if (read.element(array[i], where + std::to_string(i))) {
            texts.push_back(array[i].asString());
        }
    }
    return texts;
}

} // namespace

vq::ValueMap SaveManager::buildSaveDictionary() {
    if (!_saveData) {
        setSaveData(SaveData::create());
    }
    SaveData* record = _saveData.get();
    if (record->CharacterList.empty()) {
        for (const auto& [no, member] : GameManager::getInstance()->_characterList) {
            record->CharacterList[no] = member;
        }
    }
    vq::ValueMap verts;
    for (const auto& [name, value] : record->VertsList) {
        verts.emplace(name, vq::Value(value));
    }
    constexpr const char* kRecord = "slot save";
    vq::ValueMap characters;
    for (int no = kFirstMember; no <= kLastMember; ++no) {
        const auto it = record->CharacterList.find(no);
        if (it == record->CharacterList.end() || !it->second) {
            continue;
        }
        const CharacterData* member = it->second.get();
        const std::string where = "CharacterList/" + std::to_string(no) + "/";
        characters.emplace(
            std::to_string(no),
            vq::ValueMap{
                {"Lv", vq::Value(member->getLv())},
                {"Task", vq::Value(member->getTask())},
                {"ClearedTask", vq::Value(member->getClearedTask())},
                {"NowTaskProcess", finiteFloat(member->getNowTaskProcess(), 0, kRecord, where + "NowTaskProcess")},
                {"UseDrinkCount", vq::Value(member->getUseDrinkCount())},
                {"SumClearedTask", vq::Value(member->getSumClearedTask())},
                {"Condition", vq::Value(static_cast<int>(member->getCondition()))},
                {"ConditionTime", finiteFloat(member->getConditionTime(), 0, kRecord, where + "ConditionTime")},
            });
    }
    vq::ValueMap dict{
        {"PlayingChapter", vq::Value(record->getPlayingChapter())},
        {"PlayingChapterPart", vq::Value(record->getPlayingChapterPart())},
        {"EndSceneType", vq::Value(static_cast<int>(record->getEndSceneType()))},
        {"EndTime", vq::Value(record->getEndTime())},
        {"PlayingNovelSceneNo", vq::Value(record->getPlayingNovelSceneNo())},
        {"PlayingNovelPoint", vq::Value(record->getPlayingNovelPoint())},
        {"SceneSelectedList", vq::Value(textArray(record->SceneSelectedList))},
        {"BackLogList", vq::Value(textArray(record->BackLogList))},
        {"VertsList", vq::Value(std::move(verts))},
        {"CharacterList", vq::Value(std::move(characters))},
    };
    SaveSlotExtras::write(*record, dict);
    return dict;
}

bool SaveManager::applySaveDictionary(const vq::ValueMap& dict) {
    KeyReader read("slot save");
    if (!_saveData) {
        setSaveData(SaveData::create());
    }
    SaveData* record = _saveData.get();
    // A damaged chapter, route or scene number is not brought to a
    // neighbour: where the slot stood is lost, and checkPlayingPart says
    // where play goes on.
    const auto changes = [&read](const auto& readKey) {
        const int before = read.repairs();
        readKey();
        return read.repairs() != before;
    };
    const bool chapterDamaged = changes([&] {
        if (const auto v = read.integer(dict, "PlayingChapter", 0, kLastChapter)) {
            record->setPlayingChapter(*v);
        }
    });
    const bool routeDamaged = changes([&] {
        const vq::Value* v = read.single(dict, "PlayingChapterPart");
        if (const auto route = v ? read.oneOf(*v, "PlayingChapterPart", {0, 1}, 0, "a route") : std::nullopt) {
            record->setPlayingChapterPart(*route);
        }
    });
    if (const vq::Value* v = read.single(dict, "EndSceneType")) {
        const auto type = read.oneOf(*v, "EndSceneType",
                                     {SaveData::SCENE_NONE, SaveData::SCENE_CHAPTER, SaveData::SCENE_NOVEL_FIRST,
                                      SaveData::SCENE_NOVEL_SECOND, SaveData::SCENE_GAME},
                                     SaveData::SCENE_CHAPTER, "a scene type");
        if (type) {
            record->setEndSceneType(static_cast<SaveData::SceneType>(*type));
        }
    }
    if (const auto v = read.integer(dict, "EndTime", 0, INT_MAX)) {
        record->setEndTime(*v);
    }
    const bool sceneNoDamaged = changes([&] {
        if (const auto v = read.integer(dict, "PlayingNovelSceneNo", 0, INT_MAX)) {
            record->setPlayingNovelSceneNo(*v);
        }
    });
    if (const vq::Value* v = read.single(dict, "PlayingNovelPoint")) { record->setPlayingNovelPoint(v->asString()); }
    checkPlayingPart(read, *record, chapterDamaged || routeDamaged, sceneNoDamaged);
    if (const vq::ValueVector* list = read.array(dict, "SceneSelectedList")) {
        record->SceneSelectedList = textsOf(read, *list, "SceneSelectedList/");
    }
    if (const vq::ValueVector* list = read.array(dict, "BackLogList")) {
        record->BackLogList = textsOf(read, *list, "BackLogList/");
    }
    if (const vq::ValueMap* verts = read.dictionary(dict, "VertsList")) {
        record->VertsList.clear();
        for (const auto& [name, value] : *verts) {
            const std::string where = "VertsList/" + name;
            if (!read.element(value, where)) {
                continue;
            }
            if (const auto v = read.integer(value, where, INT_MIN, INT_MAX)) {
                record->VertsList[name] = *v;
            }
        }
    }
    SaveSlotExtras::read(dict, *record, read);
    if (const vq::ValueMap* characters = read.dictionary(dict, "CharacterList")) {
        record->CharacterList.clear();
        GameManager* game = GameManager::getInstance();
        for (const auto& [no, fields] : membersOf(read, *characters)) {
            CharacterData* member = game->getCharacter(no);
            if (!member) {
                // Not this game's member: its state would be lost at the next save, so the file is kept aside.
                read.leftOut("CharacterList/" + std::to_string(no), "is a member the characters file does not have");
                continue;
            }
            restoreMember(read, *fields, no, *member);
            record->CharacterList[no] = member;
        }
    }
    return read.repairs() == 0;
}

// The dictionary is built before writeSlotDictionary looks at _savingOff, so the record is created
// and its members filled in even when nothing will be written. There is one record for whichever
// number is selected: after setSaveDataNo, a write without a read stores the current record under
// the new number.
bool SaveManager::writeSaveData() { return writeSlotDictionary(_saveDataNo, buildSaveDictionary()); }

bool SaveManager::readSaveData() {
    vq::ValueMap dict;
    if (!readSlotDictionary(_saveDataNo, dict)) {
        // Unlike a failed common read, this drops the record held so far, so progress from another
        // slot is not carried over. The game's characters are not reset here, and since the fresh
        // record's list is filled from them, the next write stores their present values.
        setSaveData(SaveData::create());
        vq::log("%s is not found or read faild.", getCryptSavePath(_saveDataNo).c_str());
        return false;
    }
    // As with the common save, wrong keys still count as a successful read. The mark has to follow
    // readSlotDictionary, which has just set the slot to TRUSTED.
    if (!applySaveDictionary(dict)) {
        keepOriginalBeforeNextWrite(_saveDataNo);
    }
    return true;
}

// The play slot saves (slot SaveDataNo): their dictionary, reading and writing.
#include "persistence/SaveManager.h"

#include "engine/base/Log.h"
#include "foundation/GameManager.h"
#include "persistence/SaveValueRules.h"

#include <map>
#include <string>

using namespace SaveValueRules;

namespace {

constexpr int kFirstMember = 1;
constexpr int kLastMember = 6;
constexpr std::initializer_list<const char*> kMemberKeys = {
    "Lv", "Task", "ClearedTask", "NowTaskProcess", "UseDrinkCount", "SumClearedTask", "Condition", "ConditionTime"};

// Member number -> its dictionary, for the numbers a slot stores.
std::map<int, const vq::ValueMap*> membersOf(const vq::Value& characters) {
    std::map<int, const vq::ValueMap*> members;
    for (const auto& [key, member] : characters.asValueMap()) {
        const int no = keyToInt(key);
        if (no >= kFirstMember && no <= kLastMember) {
            members[no] = &member.asValueMap();
        }
    }
    return members;
}

int intOf(const vq::ValueMap& dict, const char* key) {
    const vq::Value* v = find(dict, key);
    return v ? v->asInt() : 0;
}

float floatOf(const vq::ValueMap& dict, const char* key) {
    const vq::Value* v = find(dict, key);
    return v ? v->asFloat() : 0.0f;
}

vq::ValueVector textArray(const std::vector<std::string>& texts) {
    vq::ValueVector array;
    array.reserve(texts.size());
    for (const std::string& text : texts) {
        array.emplace_back(text);
    }
    return array;
}

std::vector<std::string> textsOf(const vq::Value& array) {
    std::vector<std::string> texts;
    texts.reserve(array.asValueVector().size());
    for (const vq::Value& element : array.asValueVector()) {
        texts.push_back(element.asString());
    }
    return texts;
}

} // namespace

bool SaveManager::checkSaveDictionary(const vq::ValueMap& dict, std::string& why) {
    if (!checkSingles(dict,
                      {"PlayingChapter", "PlayingChapterPart", "EndSceneType", "EndTime", "PlayingNovelSceneNo",
                       "PlayingNovelPoint"},
                      why) ||
        !checkArrayOfSingles(dict, "SceneSelectedList", why) || !checkArrayOfSingles(dict, "BackLogList", why) ||
        !checkDictOfSingles(dict, "VertsList", why)) {
        return false;
    }
    if (const vq::Value* characters = find(dict, "CharacterList")) {
        if (characters->getType() != vq::Value::Type::MAP) {
            return wrong(why, "CharacterList", "a dictionary");
        }
        for (const auto& [key, member] : characters->asValueMap()) {
            const int no = keyToInt(key);
            if (no < kFirstMember || no > kLastMember) {
                continue;
            }
            if (member.getType() != vq::Value::Type::MAP) {
                return wrong(why, "CharacterList/" + key, "a dictionary");
            }
            if (!checkSingles(member.asValueMap(), kMemberKeys, why, "CharacterList/" + key + "/")) {
                return false;
            }
        }
    }
    return true;
}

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
    vq::ValueMap characters;
    for (int no = kFirstMember; no <= kLastMember; ++no) {
        const auto it = record->CharacterList.find(no);
        if (it == record->CharacterList.end() || !it->second) {
            continue;
        }
        const CharacterData* member = it->second.get();
        characters.emplace(std::to_string(no),
                           vq::ValueMap{
                               {"Lv", vq::Value(member->getLv())},
                               {"Task", vq::Value(member->getTask())},
                               {"ClearedTask", vq::Value(member->getClearedTask())},
                               {"NowTaskProcess", vq::Value(member->getNowTaskProcess())},
                               {"UseDrinkCount", vq::Value(member->getUseDrinkCount())},
                               {"SumClearedTask", vq::Value(member->getSumClearedTask())},
                               {"Condition", vq::Value(static_cast<int>(member->getCondition()))},
                               {"ConditionTime", vq::Value(member->getConditionTime())},
                           });
    }
    return vq::ValueMap{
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
}

bool SaveManager::applySaveDictionary(const vq::ValueMap& dict) {
    std::string why;
    if (!checkSaveDictionary(dict, why)) {
        vq::log("SaveManager: the slot save is refused: %s", why.c_str());
        return false;
    }
    if (!_saveData) {
        setSaveData(SaveData::create());
    }
    SaveData* record = _saveData.get();
    if (const vq::Value* v = find(dict, "PlayingChapter")) { record->setPlayingChapter(v->asInt()); }
    if (const vq::Value* v = find(dict, "PlayingChapterPart")) { record->setPlayingChapterPart(v->asInt()); }
    if (const vq::Value* v = find(dict, "EndSceneType")) {
        record->setEndSceneType(static_cast<SaveData::SceneType>(v->asInt()));
    }
    if (const vq::Value* v = find(dict, "EndTime")) { record->setEndTime(v->asInt()); }
    if (const vq::Value* v = find(dict, "PlayingNovelSceneNo")) { record->setPlayingNovelSceneNo(v->asInt()); }
    if (const vq::Value* v = find(dict, "PlayingNovelPoint")) { record->setPlayingNovelPoint(v->asString()); }
    if (const vq::Value* v = find(dict, "SceneSelectedList")) { record->SceneSelectedList = textsOf(*v); }
    if (const vq::Value* v = find(dict, "BackLogList")) { record->BackLogList = textsOf(*v); }
    if (const vq::Value* v = find(dict, "VertsList")) {
        record->VertsList.clear();
        for (const auto& [name, value] : v->asValueMap()) {
            record->VertsList[name] = value.asInt();
        }
    }
    if (const vq::Value* v = find(dict, "CharacterList")) {
        record->CharacterList.clear();
        GameManager* game = GameManager::getInstance();
        for (const auto& [no, fields] : membersOf(*v)) {
            CharacterData* member = game->getCharacter(no);
            if (!member) {
                continue;
            }
            member->setLv(intOf(*fields, "Lv"));
            member->setTask(intOf(*fields, "Task"));
            member->setClearedTask(intOf(*fields, "ClearedTask"));
            member->setNowTaskProcess(floatOf(*fields, "NowTaskProcess"));
            member->setUseDrinkCount(intOf(*fields, "UseDrinkCount"));
            member->setSumClearedTask(intOf(*fields, "SumClearedTask"));
            member->setCondition(static_cast<CharacterData::CONDITION_TYPE>(intOf(*fields, "Condition")));
            member->setConditionTime(floatOf(*fields, "ConditionTime"));
            record->CharacterList[no] = member;
        }
    }
    return true;
}

bool SaveManager::writeSaveData() { return writeSlotDictionary(_saveDataNo, buildSaveDictionary()); }

bool SaveManager::readSaveData() {
    vq::ValueMap dict;
    if (!readSlotDictionary(_saveDataNo, dict) || !applySaveDictionary(dict)) {
        setSaveData(SaveData::create());
        vq::log("%s is not found or read faild.", getCryptSavePath(_saveDataNo).c_str());
        return false;
    }
    return true;
}

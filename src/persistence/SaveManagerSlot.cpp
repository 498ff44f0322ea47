// The play slot saves (slot SaveDataNo): their dictionary, reading and writing.
#include "persistence/SaveManager.h"

#include "engine/base/Log.h"
#include "foundation/GameManager.h"
#include "persistence/SaveSlotExtras.h"
#include "persistence/SaveValueRules.h"

#include <map>
#include <string>

using namespace SaveValueRules;

namespace {

constexpr int kFirstMember = 1;
constexpr int kLastMember = 6;

// Member number -> its dictionary, for the numbers a slot stores; a member
// that is not a dictionary is read as absent.
std::map<int, const vq::ValueMap*> membersOf(KeyReader& read, const vq::ValueMap& characters) {
    std::map<int, const vq::ValueMap*> members;
    for (const auto& [key, member] : characters) {
        const int no = keyToInt(key);
        if (no < kFirstMember || no > kLastMember) {
            continue;
        }
        if (const vq::ValueMap* fields = read.dictionary(member, "CharacterList/" + key)) {
            members[no] = fields;
        }
    }
    return members;
}

vq::ValueVector textArray(const std::vector<std::string>& texts) {
    vq::ValueVector array;
    array.reserve(texts.size());
    for (const std::string& text : texts) {
        array.emplace_back(text);
    }
    return array;
}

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
    if (const vq::Value* v = read.single(dict, "PlayingChapter")) { record->setPlayingChapter(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "PlayingChapterPart")) { record->setPlayingChapterPart(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "EndSceneType")) {
        record->setEndSceneType(static_cast<SaveData::SceneType>(v->asInt()));
    }
    if (const vq::Value* v = read.single(dict, "EndTime")) { record->setEndTime(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "PlayingNovelSceneNo")) { record->setPlayingNovelSceneNo(v->asInt()); }
    if (const vq::Value* v = read.single(dict, "PlayingNovelPoint")) { record->setPlayingNovelPoint(v->asString()); }
    if (const vq::ValueVector* list = read.array(dict, "SceneSelectedList")) {
        record->SceneSelectedList = textsOf(read, *list, "SceneSelectedList/");
    }
    if (const vq::ValueVector* list = read.array(dict, "BackLogList")) {
        record->BackLogList = textsOf(read, *list, "BackLogList/");
    }
    if (const vq::ValueMap* verts = read.dictionary(dict, "VertsList")) {
        record->VertsList.clear();
        for (const auto& [name, value] : *verts) {
            if (read.element(value, "VertsList/" + name)) {
                record->VertsList[name] = value.asInt();
            }
        }
    }
    SaveSlotExtras::read(dict, *record, read);
    if (const vq::ValueMap* characters = read.dictionary(dict, "CharacterList")) {
        record->CharacterList.clear();
        GameManager* game = GameManager::getInstance();
        for (const auto& [no, found] : membersOf(read, *characters)) {
            CharacterData* member = game->getCharacter(no);
            const vq::ValueMap& fields = *found;
            if (!member) {
                continue;
            }
            const std::string where = "CharacterList/" + std::to_string(no) + "/";
            const auto intOf = [&](const char* key) {
                const vq::Value* v = read.single(fields, key, where);
                return v ? v->asInt() : 0;
            };
            const auto floatOf = [&](const char* key) {
                const vq::Value* v = read.single(fields, key, where);
                return v ? v->asFloat() : 0.0f;
            };
            member->setLv(intOf("Lv"));
            member->setTask(intOf("Task"));
            member->setClearedTask(intOf("ClearedTask"));
            member->setNowTaskProcess(floatOf("NowTaskProcess"));
            member->setUseDrinkCount(intOf("UseDrinkCount"));
            member->setSumClearedTask(intOf("SumClearedTask"));
            member->setCondition(static_cast<CharacterData::CONDITION_TYPE>(intOf("Condition")));
            member->setConditionTime(floatOf("ConditionTime"));
            record->CharacterList[no] = member;
        }
    }
    return read.wrongKeys() == 0;
}

bool SaveManager::writeSaveData() { return writeSlotDictionary(_saveDataNo, buildSaveDictionary()); }

bool SaveManager::readSaveData() {
    vq::ValueMap dict;
    if (!readSlotDictionary(_saveDataNo, dict)) {
        setSaveData(SaveData::create());
        vq::log("%s is not found or read faild.", getCryptSavePath(_saveDataNo).c_str());
        return false;
    }
    if (!applySaveDictionary(dict)) {
        keepOriginalBeforeNextWrite(_saveDataNo);
    }
    return true;
}

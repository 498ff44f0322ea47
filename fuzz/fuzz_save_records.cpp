// Feeds arbitrary property lists to the readers of both save records, then
// writes the records as the game would. What is written must hold no nan or
// infinity, and must read back with nothing to mend: every value the reader
// brings into range stays there, so a save never drifts from one run to the
// next and never asks for another copy of itself to be kept aside.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/Plist.h"
#include "foundation/ChapterData.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void broken(const char* what, const vq::ValueMap& dict) {
    const std::string text = vq::Plist::getStringFromValueMap(dict);
    std::fprintf(stderr, "save records: %s\n--- written record ---\n%.*s\n", what,
                 static_cast<int>(text.size() < 4096 ? text.size() : 4096), text.c_str());
    std::abort();
}

bool allFinite(const vq::Value& v) {
    switch (v.getType()) {
    case vq::Value::Type::FLOAT:
    case vq::Value::Type::DOUBLE:
        return std::isfinite(v.asDouble());
    case vq::Value::Type::VECTOR:
        for (const vq::Value& e : v.asValueVector()) {
            if (!allFinite(e)) {
                return false;
            }
        }
        return true;
    case vq::Value::Type::MAP:
        for (const auto& [key, e] : v.asValueMap()) {
            if (!allFinite(e)) {
                return false;
            }
        }
        return true;
    default:
        return true;
    }
}

// A registry as the game has it after reading its master data: six members
// with the sample game's 40 levels, chapters 1 and 2.
void setUpRegistry() {
    GameManager* game = GameManager::getInstance();
    std::vector<int32_t> table(40);
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<int32_t>(i * i);
    }
    for (int no = 1; no <= 6; ++no) {
        CharacterData* member = CharacterData::create();
        member->setNo(no);
        member->ExpTable = table;
        game->_characterList[no] = member;
    }
    for (int no : {1, 2}) {
        ChapterData* chapter = ChapterData::create();
        chapter->chapterNo = no;
        chapter->firstNo = no * 100 + 1;
        chapter->gameNo = no * 100 + 2;
        game->_chapterList[no] = chapter;
    }
    vq::AutoreleasePool::current().clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (vq::setLogQuiet(true), setUpRegistry(), true);
    (void)ready;

    vq::ValueMap dict;
    if (!vq::Plist::readData(reinterpret_cast<const char*>(data), size, dict, "fuzz input")) {
        return 0;
    }
    SaveManager* saves = SaveManager::getInstance();
    saves->setSaveCommonData(SaveCommonData::create());
    saves->setSaveData(SaveData::create());
    // The same dictionary as either record: each reader takes its own keys.
    saves->applyCommonDictionary(dict);
    saves->applySaveDictionary(dict);
    const vq::ValueMap common = saves->buildCommonDictionary(1700000000);
    const vq::ValueMap slot = saves->buildSaveDictionary();
    if (!allFinite(vq::Value(common))) {
        broken("the common record is written with a non-finite number", common);
    }
    if (!allFinite(vq::Value(slot))) {
        broken("the slot is written with a non-finite number", slot);
    }
    // Through the text, as it goes to disk.
    vq::ValueMap commonBack;
    vq::ValueMap slotBack;
    if (!vq::Plist::readString(vq::Plist::getStringFromValueMap(common), commonBack, "common record") ||
        !vq::Plist::readString(vq::Plist::getStringFromValueMap(slot), slotBack, "slot")) {
        broken("a written record does not read back", common);
    }
    if (!saves->applyCommonDictionary(commonBack)) {
        broken("the written common record reads back with values to mend", common);
    }
    if (!saves->applySaveDictionary(slotBack)) {
        broken("the written slot reads back with values to mend", slot);
    }
    saves->getSaveData()->CharacterList.clear();
    vq::AutoreleasePool::current().clear();
    return 0;
}

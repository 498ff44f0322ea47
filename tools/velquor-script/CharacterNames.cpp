/*
 * Turns the "Characters" array of a JSON file into a table keyed by "No" and hands it to
 * ScriptManager in one call at the end, so text that fails to parse leaves the manager's table as
 * it was.
 */
#include "ScriptTool.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "foundation/CharacterData.h"
#include "story/script/ScriptManager.h"

#include <map>

bool loadCharacterNames(const std::string& path) {
    std::string text;
    // A failed read is not handled here; the flag goes to printFileError, which then gives a null
    // position instead of a syntax error's.
    const bool readable = vq::FileUtils::getInstance()->getContents(toAbsolutePath(path), text);
    rapidjson::Document doc;
    if (!vq::json::parse(text, doc)) {
        vq::log("JSON解析エラー:%u", static_cast<unsigned>(doc.GetParseError()));
        printFileError(path, text, readable);
        return false;
    }
    const char* context = path.c_str();
    vq::AutoreleasePool::Scope pool;
    std::map<int, vq::RefPtr<CharacterData>> table;
    if (const rapidjson::Value* characters = vq::json::readArray(doc, "Characters", context)) {
        for (const rapidjson::Value& element : characters->GetArray()) {
            int no = 0;
            if (!vq::json::readInt(element, "No", no, context)) {
                continue;
            }
            CharacterData* character = CharacterData::create();
            character->setNo(no);
            std::string name;
            if (vq::json::readString(element, "Name", name, context)) {
                character->setName(name);
            }
            std::string fullName;
            if (vq::json::readString(element, "FullName", fullName, context)) {
                character->setFullName(fullName);
            }
            // With a repeated number the later element replaces the earlier one.
            table[no] = character;
        }
    }
    // Without a readable "Characters" array the table set here is empty and the result is still
    // true.
    ScriptManager::getInstance()->setCharacterData(table);
    return true;
}

/*
 * Supplies two views of the game's sound keys: those read from a JSON object into a table, and a
 * fixed list of those the code plays by name. Neither function consults the other, so comparing
 * them is left to the caller. Each fixed entry holds the table name, the key and a note on where
 * it is heard.
 */
#include "services/AudioList.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace AudioList {

void readTable(const rapidjson::Value& root, const char* member, const std::string& path, Table& table) {
    // On a missing object the table is left as the caller passed it, not emptied.
    const rapidjson::Value* object = vq::json::readObject(root, member, path.c_str());
    if (object == nullptr) {
        vq::logWarning("%s: \"%s\" is missing; no %s keys", path.c_str(), member, member);
        return;
    }
    for (auto it = object->MemberBegin(); it != object->MemberEnd(); ++it) {
        if (it->value.IsString()) {
            // Entries are added to what the table already holds; a key already present takes the
            // newer file name.
            table[it->name.GetString()] = it->value.GetString();
        } else {
            // A value of another type skips only its own entry, and reading goes on.
            vq::log("%s: %s \"%s\" is not a file name", path.c_str(), member, it->name.GetString());
        }
    }
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<CodeKey>& getCodeKeys() {
    // Kept beside the calls: a new playSe or playBgm with a fixed key adds its line here.
    static const std::vector<CodeKey> keys{
        {"BGM", "title", "the title screen"},
        {"BGM", "chapter_select", "the chapter select and the end of a development part"},
        {"BGM", "game01", "the development part"},
        {"BGM", "game02", "the development part of chapter 7"},
        {"BGM", "game_clear", "a development part's quota met"},
        {"SE", "ui_ok", "buttons and choices"},
        {"SE", "ui_cancel", "cancel buttons"},
        {"SE", "ui_start", "the title's start"},
        {"SE", "award", "an award banner"},
        {"SE", "condition_burst", "the development part"},
        {"SE", "key_enter", "the development part's typing"},
        {"SE", "key_press", "the development part's typing"},
        {"SE", "lvup", "a level up"},
        {"SE", "task_drop", "the development part"},
        {"SE", "task_end", "the development part"},
        {"SE", "task_pop", "the development part"},
        {"SE", "view_next", "the development part's result"},
    };
    return keys;
}

} // namespace AudioList

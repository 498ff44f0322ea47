#include "persistence/SaveSlotExtras.h"

#include "persistence/SaveData.h"
#include "persistence/SaveValueRules.h"

#include <climits>
#include <string>

namespace SaveSlotExtras {

void write(const SaveData& record, vq::ValueMap& dict) {
    if (record.EntryVertsList) {
        vq::ValueMap verts;
        for (const auto& [name, value] : *record.EntryVertsList) {
            verts.emplace(name, vq::Value(value));
        }
        dict["EntryVertsList"] = vq::Value(std::move(verts));
    }
    if (record.PlayingNovelMessageCount >= 0) {
        dict["PlayingNovelMessageCount"] = vq::Value(record.PlayingNovelMessageCount);
    }
    if (!record.StoryPosition.empty()) {
        dict["StoryPosition"] = vq::Value(record.StoryPosition);
    }
}

void read(const vq::ValueMap& dict, SaveData& record, SaveValueRules::KeyReader& reader) {
    record.EntryVertsList.reset();
    if (const vq::ValueMap* verts = reader.dictionary(dict, "EntryVertsList")) {
        std::map<std::string, int> entry;
        for (const auto& [name, value] : *verts) {
            if (const auto v = reader.integer(value, "EntryVertsList/" + name, INT_MIN, INT_MAX)) {
                entry[name] = *v;
            }
        }
        record.EntryVertsList = std::move(entry);
    }
    record.PlayingNovelMessageCount = -1;
    if (const auto v = reader.integer(dict, "PlayingNovelMessageCount", INT_MIN, INT_MAX)) {
        // Any negative count means "not known", as a save without the key.
        record.PlayingNovelMessageCount = *v < 0 ? -1 : *v;
    }
    // Read as it stands: the story decodes it, and one it cannot use (damaged,
    // of another version) resumes at the save point as a save without it.
    record.StoryPosition.clear();
    const auto it = dict.find("StoryPosition");
    if (it != dict.end() && it->second.getType() == vq::Value::Type::STRING) {
        record.StoryPosition = it->second.asString();
    }
}

} // namespace SaveSlotExtras

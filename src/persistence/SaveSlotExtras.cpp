#include "persistence/SaveSlotExtras.h"

#include "persistence/SaveData.h"
#include "persistence/SaveValueRules.h"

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
}

void read(const vq::ValueMap& dict, SaveData& record, SaveValueRules::KeyReader& reader) {
    record.EntryVertsList.reset();
    if (const vq::ValueMap* verts = reader.dictionary(dict, "EntryVertsList")) {
        std::map<std::string, int> entry;
        for (const auto& [name, value] : *verts) {
            if (reader.element(value, "EntryVertsList/" + name)) {
                entry[name] = value.asInt();
            }
        }
        record.EntryVertsList = std::move(entry);
    }
    record.PlayingNovelMessageCount = -1;
    if (const vq::Value* v = reader.single(dict, "PlayingNovelMessageCount")) {
        // Any negative count means "not known", as a save without the key.
        record.PlayingNovelMessageCount = v->asInt() < 0 ? -1 : v->asInt();
    }
}

} // namespace SaveSlotExtras

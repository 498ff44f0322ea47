/*
 * Copies the play options and the read-message log between the common record and a keyed
 * dictionary. Both directions must use the same key strings, and reading overwrites a value only
 * when the key reader yields one, so the record passed in supplies the rest.
 */
#include "persistence/SaveCommonExtras.h"

#include "engine/base/Log.h"
#include "persistence/SaveCommonData.h"
#include "persistence/SaveValueRules.h"

#include <string>

namespace SaveCommonExtras {

void write(const SaveCommonData& record, vq::ValueMap& dict) {
    const PlayOptions& options = record.PlayOptionList;
    dict["ConfigTextSpeed"] = vq::Value(options.textSpeed);
    dict["ConfigAutoSpeed"] = vq::Value(options.autoSpeed);
    dict["ConfigWindowOpacity"] = vq::Value(options.windowOpacity);
    dict["ConfigSkipUnread"] = vq::Value(options.skipUnread);
    vq::ValueMap read;
    // Scene numbers become text keys, 12 being stored under "12"; read turns them back with
    // keyToInt.
    for (const auto& [sceneNo, runs] : record.ReadTextList.getScenes()) {
        read.emplace(std::to_string(sceneNo), vq::Value(ReadTextLog::formatRuns(runs)));
    }
    dict["ReadTextList"] = vq::Value(std::move(read));
}

void read(const vq::ValueMap& dict, SaveCommonData& record, SaveValueRules::KeyReader& reader) {
    PlayOptions& options = record.PlayOptionList;
    // A fresh set of options supplies the fallback given to clampUnit, independent of what the
    // record holds at that moment.
    const PlayOptions defaults;
    if (const vq::Value* v = reader.single(dict, "ConfigTextSpeed")) {
        options.textSpeed = PlayOptions::clampUnit(v->asFloat(), defaults.textSpeed);
    }
    if (const vq::Value* v = reader.single(dict, "ConfigAutoSpeed")) {
        options.autoSpeed = PlayOptions::clampUnit(v->asFloat(), defaults.autoSpeed);
    }
    if (const vq::Value* v = reader.single(dict, "ConfigWindowOpacity")) {
        options.windowOpacity = PlayOptions::clampUnit(v->asFloat(), defaults.windowOpacity);
    }
    if (const vq::Value* v = reader.single(dict, "ConfigSkipUnread")) {
        options.skipUnread = v->asBool();
    }
    if (const vq::ValueMap* scenes = reader.dictionary(dict, "ReadTextList")) {
        // Cleared only once a dictionary was found, so without one the log already in the record
        // stays.
        record.ReadTextList.clear();
        for (const auto& [key, runs] : *scenes) {
            // An element the reader rejects skips that scene alone.
            if (!reader.element(runs, "ReadTextList/" + key)) {
                continue;
            }
            // A failed parse is logged and the loop goes on, so one damaged scene does not cost
            // the others.
            if (!record.ReadTextList.parseScene(SaveValueRules::keyToInt(key), runs.asString())) {
                vq::log("common save: ReadTextList/%s is partly unreadable; those messages count as unread",
                        key.c_str());
            }
        }
    }
}

} // namespace SaveCommonExtras

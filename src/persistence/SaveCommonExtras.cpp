#include "persistence/SaveCommonExtras.h"

#include "engine/base/Log.h"
#include "persistence/SaveCommonData.h"
#include "persistence/SaveValueRules.h"

#include <string>

namespace SaveCommonExtras {

void write(const SaveCommonData& record, vq::ValueMap& dict) {
    const PlayOptions& options = record.PlayOptionList;
    const PlayOptions defaults;
    using SaveValueRules::finiteFloat;
    constexpr const char* kRecord = "common save";
    dict["ConfigTextSpeed"] = finiteFloat(options.textSpeed, defaults.textSpeed, kRecord, "ConfigTextSpeed");
    dict["ConfigAutoSpeed"] = finiteFloat(options.autoSpeed, defaults.autoSpeed, kRecord, "ConfigAutoSpeed");
    dict["ConfigWindowOpacity"] =
        finiteFloat(options.windowOpacity, defaults.windowOpacity, kRecord, "ConfigWindowOpacity");
    dict["ConfigSkipUnread"] = vq::Value(options.skipUnread);
    dict["ConfigRollback"] = vq::Value(options.rollback);
    vq::ValueMap read;
    for (const auto& [sceneNo, runs] : record.ReadTextList.getScenes()) {
        read.emplace(std::to_string(sceneNo), vq::Value(ReadTextLog::formatRuns(runs)));
    }
    dict["ReadTextList"] = vq::Value(std::move(read));
}

void read(const vq::ValueMap& dict, SaveCommonData& record, SaveValueRules::KeyReader& reader) {
    PlayOptions& options = record.PlayOptionList;
    if (const auto v = reader.real(dict, "ConfigTextSpeed", 0, 1)) {
        options.textSpeed = static_cast<float>(*v);
    }
    if (const auto v = reader.real(dict, "ConfigAutoSpeed", 0, 1)) {
        options.autoSpeed = static_cast<float>(*v);
    }
    if (const auto v = reader.real(dict, "ConfigWindowOpacity", 0, 1)) {
        options.windowOpacity = static_cast<float>(*v);
    }
    if (const auto v = reader.boolean(dict, "ConfigSkipUnread")) {
        options.skipUnread = *v;
    }
    if (const auto v = reader.boolean(dict, "ConfigRollback")) {
        options.rollback = *v;
    }
    if (const vq::ValueMap* scenes = reader.dictionary(dict, "ReadTextList")) {
        record.ReadTextList.clear();
        for (const auto& [key, runs] : *scenes) {
            const std::string where = "ReadTextList/" + key;
            const auto sceneNo = reader.numberKey(key, where);
            if (!sceneNo || !reader.element(runs, where)) {
                continue;
            }
            if (*sceneNo < 0) {
                reader.leftOut(where, "is no scene number");
                continue;
            }
            if (!record.ReadTextList.parseScene(*sceneNo, runs.asString())) {
                vq::logWarning("common save: ReadTextList/%s is partly unreadable; those messages count as unread",
                        key.c_str());
            }
        }
    }
}

} // namespace SaveCommonExtras

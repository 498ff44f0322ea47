/*
 * Carries the play options, the read messages and the seen and heard names between a
 * SaveCommonData and the dictionary of the common save. The two functions mirror each other: a key
 * or value format changed in write has to change in read as well. Writing takes the record as it
 * stands, while reading passes values through the KeyReader and drops bad entries one by one, so
 * that one damaged entry does not cost the rest of its list.
 */
#include "persistence/SaveCommonExtras.h"

#include "engine/base/Log.h"
#include "persistence/SaveCommonData.h"
#include "persistence/SaveValueRules.h"

#include <string>

namespace SaveCommonExtras {

namespace {
// Longer than any picture file or audio key the game has, short enough that a
// hostile save cannot make the lists large by their names.
constexpr size_t kLongestExtrasName = 128;
// Far more than the game's pictures and tracks; what is past it is not read.
constexpr size_t kMostExtrasNames = 1024;
} // namespace

// Adds its keys to dict and leaves the others in it alone, so it can share the dictionary with
// other writers.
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
    // The size is a plain int in the options, so it passes through knownTextSize before it is
    // stored.
    dict["ConfigTextSize"] = vq::Value(PlayOptions::knownTextSize(options.textSize));
    // No key is written while no language is chosen; read then finds nothing and leaves the field
    // as it was.
    if (!options.language.empty()) {
        dict["ConfigLanguage"] = vq::Value(options.language);
    }
    dict["ConfigRollback"] = vq::Value(options.rollback);
    // Dictionary keys are text, so scene 12 goes under "12" with its runs formatted as one string;
    // read turns both back.
    vq::ValueMap read;
    for (const auto& [sceneNo, runs] : record.ReadTextList.getScenes()) {
        read.emplace(std::to_string(sceneNo), vq::Value(ReadTextLog::formatRuns(runs)));
    }
    dict["ReadTextList"] = vq::Value(std::move(read));
    // One body serves both sets, reached by pointer so that building the list of pairs does not
    // copy them. The names a and b become the keys a and b, each holding true, and an empty set
    // still writes its key.
    for (const auto& [key, names] : {std::pair<const char*, const std::set<std::string>*>{"SeenPictureList",
                                                                                        &record.SeenPictureList},
                                     {"HeardTrackList", &record.HeardTrackList}}) {
        vq::ValueMap seen;
        for (const std::string& name : *names) {
            seen.emplace(name, vq::Value(true));
        }
        dict[key] = vq::Value(std::move(seen));
    }
}

// A field changes only when the reader hands over a value for its key. For a save without the key
// the record keeps what it held before the call, so defaults must already be in place.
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
    if (const auto v = reader.integer(dict, "ConfigTextSize", PlayOptions::TEXT_SIZE_SMALL, PlayOptions::TEXT_SIZE_LARGE)) {
        options.textSize = *v;
    }
    if (const vq::Value* language = reader.single(dict, "ConfigLanguage")) {
        // A language this build does not have is no choice: the system's locale decides again.
        const std::string code = language->asString();
        // The codes are compared exactly: "ja" is kept, while "JA" or "fr" ends as no choice and
        // is reported.
        options.language = code == "en" || code == "ja" ? code : "";
        if (options.language.empty()) {
            reader.leftOut("ConfigLanguage", "is no language of the game");
        }
    }
    if (const auto v = reader.boolean(dict, "ConfigRollback")) {
        options.rollback = *v;
    }
    if (const vq::ValueMap* scenes = reader.dictionary(dict, "ReadTextList")) {
        // Cleared only once the dictionary is found: a stored list replaces the record's list
        // instead of merging with it, and a missing one leaves it untouched.
        record.ReadTextList.clear();
        for (const auto& [key, runs] : *scenes) {
            const std::string where = "ReadTextList/" + key;
            const auto sceneNo = reader.numberKey(key, where);
            if (!sceneNo || !reader.element(runs, where)) {
                continue;
            }
            // A key such as "-3" can be a number and still name no scene, hence this separate
            // test.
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
    // Names as keys, each true: a name that is false, of another kind or too
    // long to be a file name or a key counts as not seen.
    for (const auto& [key, names] : {std::pair<const char*, std::set<std::string>*>{"SeenPictureList",
                                                                                  &record.SeenPictureList},
                                     {"HeardTrackList", &record.HeardTrackList}}) {
        const vq::ValueMap* seen = reader.dictionary(dict, key);
        if (!seen) {
            continue;
        }
        names->clear();
        for (const auto& [name, value] : *seen) {
            // The limit counts names accepted so far, not entries looked at. With 1024 accepted,
            // one further entry of whatever kind ends this list with a report; the break leaves
            // the inner loop, so the other list is still read.
            if (names->size() >= kMostExtrasNames) {
                reader.leftOut(key, "holds more names than the game has; the rest is not read");
                break;
            }
            const std::string where = std::string(key) + "/" + name;
            // The length is in bytes: 128 pass and 129 do not. A name in a multi-byte encoding
            // reaches the limit with fewer characters.
            if (name.empty() || name.size() > kLongestExtrasName) {
                reader.leftOut(where, "is no picture or track name");
                continue;
            }
            // Both parts are needed: the first says that a boolean was there, the second that it
            // is true.
            if (const auto on = reader.boolean(*seen, name.c_str()); on && *on) {
                names->insert(name);
            }
        }
    }
}

} // namespace SaveCommonExtras

/*
 * Turns the JSON text that names the event pictures and the music tracks into two lists for the
 * extras' pages. Loading reads the file and hands its text to the parser, which fills each list on
 * its own through one shared reader. A fault costs only the part it touches: a lost file empties
 * both lists, a missing list only itself, an entry without an id just its own place.
 */
#include "scenes/ExtrasCatalog.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// Far more than a game has; a file past it is not read further.
constexpr size_t kMostEntries = 512;

void readEntries(const rapidjson::Value& doc, const char* key, const char* idKey, const std::string& context,
                 std::vector<ExtrasCatalog::Entry>& out) {
    const rapidjson::Value* list = vq::json::readArray(doc, key, context.c_str());
    if (!list) {
        vq::logWarning("%s: there is no \"%s\" list; the extras show none", context.c_str(), key);
        return;
    }
    // The cap counts the entries kept, so those left out do not use it up.
    for (rapidjson::SizeType i = 0; i < list->Size() && out.size() < kMostEntries; ++i) {
        // The index is the place in the file, so a warning reads like data/extras.json Tracks[4]
        // even when earlier entries were left out.
        const std::string where = context + " " + key + "[" + std::to_string(i) + "]";
        ExtrasCatalog::Entry entry;
        if (!vq::json::readString((*list)[i], idKey, entry.id, where.c_str()) || entry.id.empty()) {
            vq::logWarning("%s has no \"%s\"; it is left out", where.c_str(), idKey);
            continue;
        }
        if (!vq::json::readString((*list)[i], "Name", entry.name, where.c_str()) || entry.name.empty()) {
            vq::logWarning("%s has no \"Name\"; it shows as %s", where.c_str(), entry.id.c_str());
            entry.name = entry.id;
        }
        out.push_back(std::move(entry));
    }
}

} // namespace

ExtrasCatalog ExtrasCatalog::parse(const std::string& text, const std::string& context) {
    ExtrasCatalog catalog;
    rapidjson::Document doc;
    if (!vq::json::parse(text, doc) || !doc.IsObject()) {
        vq::logWarning("%s cannot be read as a JSON object; the extras show nothing", context.c_str());
        return catalog;
    }
    readEntries(doc, "Pictures", "File", context, catalog.pictures);
    readEntries(doc, "Tracks", "Key", context, catalog.tracks);
    return catalog;
}

ExtrasCatalog ExtrasCatalog::load(const std::string& file) {
    std::string text;
    if (!vq::FileUtils::getInstance()->getContents(file, text)) {
        vq::logWarning("%s is not found; the extras show nothing", file.c_str());
        return {};
    }
    return parse(text, file);
}

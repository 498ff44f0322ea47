#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vq {

// The translations of one language, read from GNU gettext PO files: each
// entry maps an original text exactly as it stands in the game (a scene
// script's message with its markup, a text of the code or a layout) to the
// text shown instead. An entry with a context (msgctxt) only answers a lookup
// with that context. Untranslated entries (an empty msgstr) and obsolete ones
// (#~) are kept for the checks of a translation but never answer a lookup.
class TranslationCatalog {
public:
    struct Entry {
        std::string context;
        std::string original;
        std::string translation;
        bool obsolete = false;
        std::string file;
        int line = 0;  // of the msgid
        int scene = 0; // the scene script a scenes/sceneNNN.po file translates; 0 for the shared files
    };

    // Reads one PO text. A faulty entry (a broken string, a keyword out of
    // place, a second entry for the same original and context that says
    // something else) is left out with a warning naming `where` and its line;
    // what was read before and after it stays. A second entry with the same
    // translation is left out quietly: two shared files may well both hold
    // "Saved". Entries read for a scene (`scene` not 0) answer only lookups for
    // that scene, so one scene's "はい。" may be "Sure." and another's "Yes.".
    // Returns the number of translated entries added.
    int addPoText(std::string_view text, const std::string& where, int scene = 0);
    // Every .po file under the folder and its subfolders, in path order; a
    // file scenes/sceneNNN.po translates scene NNN alone. A missing folder adds
    // nothing and warns; an unreadable file is left out.
    int addFolder(const std::string& folder);

    // The translation of `original` (under `context`) in scene `scene`, else
    // in the shared files, or nullptr.
    const std::string* find(std::string_view original, std::string_view context = {}, int scene = 0) const;
    // The translated entry itself (where it stands, for a checker), or nullptr.
    const Entry* findEntry(std::string_view original, std::string_view context = {}, int scene = 0) const;
    const std::vector<Entry>& entries() const { return _entries; }
    bool empty() const { return _index.empty(); }

private:
    static std::string key(std::string_view context, std::string_view original, int scene);
    std::vector<Entry> _entries;
    std::unordered_map<std::string, size_t> _index; // context \x04 original -> entry, translated ones only
    std::unordered_set<std::string> _seen;          // every live entry's key: a second one is a fault
};

// The language the player reads, shared by every display point. "ja" (the
// language the game is written in) has no catalog: every lookup gives the
// original back.
namespace Translation {

constexpr const char* kOriginalLanguage = "ja";
// A custom event sent after the language changed, so that what is on screen is shown again in it.
constexpr const char* EVENT_CHANGED = "velquor.language_changed";

// Makes `catalog` the one lookups read, for language `code`.
void install(const std::string& code, TranslationCatalog catalog);
const std::string& language();
const TranslationCatalog& catalog();
// Counts every install: a text laid out under an older count is stale.
uint64_t revision();

// The text to show for `original`: its translation, or the original itself.
std::string text(const std::string& original);
std::string text(const std::string& context, const std::string& original);
// A text of scene script `scene`: that scene's own translation first, then the shared one.
std::string sceneText(int scene, const std::string& original);

} // namespace Translation

// The display-point shorthand: tr("はい").
inline std::string tr(const std::string& original) { return Translation::text(original); }
// The translation with `value` where it holds the first %s or %d: a translation may move it.
inline std::string trWith(const std::string& original, const std::string& value) {
    std::string text = tr(original);
    size_t at = text.find("%s");
    if (at == std::string::npos) {
        at = text.find("%d");
    }
    return at == std::string::npos ? text : text.replace(at, 2, value);
}

} // namespace vq

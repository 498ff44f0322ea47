/*
 * Reads GNU gettext PO files into a catalog and answers text lookups from the installed one.
 * addFolder gathers the files in sorted order and hands each text, with a scene number taken from
 * its path, to addPoText, which parses line by line into a Reading and files finished entries
 * under a string built by key. findEntry builds the same string, so both sides must agree on its
 * form. Lookups go through one shared State that install replaces; text and sceneText give the
 * original back when nothing is found.
 */
#include "engine/text/Translation.h"

#include "engine/base/Log.h"
#include "engine/base/LogText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vq {

namespace {

// A PO file bigger than this is not a translation of this game; it is left out.
constexpr uintmax_t kMaxPoBytes = 16u * 1024 * 1024;

// substr cuts the count to what is there, so a text shorter than start compares unequal instead of
// reading past its end.
bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Dropping the carriage return lets files with CRLF line ends read the same as LF ones.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Appends one quoted PO string with its C escapes; false when it is not one.
bool unquote(std::string_view text, std::string& out) {
    text = trimmed(text);
    // The size test matters for a lone quote mark, which would otherwise pass as both the opening
    // and the closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return false;
    }
    text = text.substr(1, text.size() - 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            return false; // a quote inside must be escaped
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // The backslash was the last character before the closing quote, so it escaped that quote
        // and the string has no end. out keeps what was appended before the failure, so the caller
        // must discard it.
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case 'a': out.push_back('\a'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'v': out.push_back('\v'); break;
        default: return false;
        }
    }
    return true;
}

// The entry being read and which of its strings a continuation line adds to.
struct Reading {
    TranslationCatalog::Entry entry;
    // Points into entry of the same object, so it must not be used after a move; finish puts a
    // fresh Reading in place, where it is null.
    std::string* current = nullptr;
    bool hasId = false;
    bool hasStr = false;
    bool broken = false;
    bool started = false;
    int firstLine = 0;
};

struct State {
    std::string language = Translation::kOriginalLanguage;
    TranslationCatalog catalog;
    uint64_t revision = 0;
};

State& state() {
    static State s;
    return s;
}

// "scenes/scene101.po" (below the language's folder) translates scene 101;
// every other file is shared.
int sceneOfPoFile(const std::filesystem::path& relative) {
    const std::string parent = relative.parent_path().generic_string();
    const std::string stem = relative.stem().string();
    // Six to ten characters means scene plus one to five digits, so the number stops at 99999 and
    // cannot overflow an int. scenes/scene101.po gives 1, 10, then 101; scene000 gives 0 and so
    // counts as shared.
    if (parent != "scenes" || stem.size() < 6 || stem.size() > 10 || stem.compare(0, 5, "scene") != 0) {
        return 0;
    }
    int scene = 0;
    for (size_t i = 5; i < stem.size(); ++i) {
        if (stem[i] < '0' || stem[i] > '9') {
            return 0;
        }
        scene = scene * 10 + (stem[i] - '0');
    }
    return scene;
}

} // namespace

// For context menu and original Yes, scene 101 gives 101\x05menu\x04Yes and scene 0 gives
// menu\x04Yes.
std::string TranslationCatalog::key(std::string_view context, std::string_view original, int scene) {
    std::string k;
    k.reserve(context.size() + 16 + original.size());
    if (scene != 0) {
        k.append(std::to_string(scene));
        k.push_back('\x05'); // the scene apart from the context: no text of the game holds it either
    }
    k.append(context);
    k.push_back('\x04'); // gettext's own separator: no text of the game holds it
    k.append(original);
    return k;
}

int TranslationCatalog::addPoText(std::string_view text, const std::string& where, int scene) {
    const std::string shownWhere = printableText(where, 200);
    int added = 0;
    Reading r;
    auto finish = [&]() {
        if (!r.started) {
            return;
        }
        // r is emptied before the checks, so each early return below leaves the parser ready for
        // the next entry.
        Reading done = std::move(r);
        r = Reading();
        if (done.broken) {
            return;
        }
        if (!done.hasId || !done.hasStr) {
            logWarning("translation %s:%d: an entry without %s is left out", shownWhere.c_str(), done.firstLine,
                       done.hasId ? "msgstr" : "msgid");
            return;
        }
        if (done.entry.original.empty()) {
            return; // the header entry: the file's own details, no translation
        }
        done.entry.file = where;
        done.entry.scene = scene;
        const std::string k = key(done.entry.context, done.entry.original, scene);
        if (!done.entry.obsolete) {
            // The first live entry for a key wins, even one with an empty translation; a later one
            // is dropped whichever file it comes from. Obsolete entries claim no key.
            if (!_seen.insert(k).second) {
                const auto first = _index.find(k);
                const bool same = first != _index.end() && _entries[first->second].translation == done.entry.translation;
                if (!same) {
                    logWarning("translation %s:%d: a second entry for the same original says something else; it is "
                               "left out",
                               shownWhere.c_str(), done.entry.line);
                }
                return;
            }
            if (!done.entry.translation.empty()) {
                // The size is the position the push_back below will fill, so nothing may be added
                // to _entries in between. An index stays right when the vector grows; a pointer
                // would not.
                _index.emplace(k, _entries.size());
                ++added;
            }
        }
        _entries.push_back(std::move(done.entry));
    };
    // Warns at the first fault of an entry and stays quiet for the rest. Setting started turns
    // even a stray string into an entry that finish can drop.
    auto fault = [&](int line, const char* what) {
        if (!r.broken) {
            logWarning("translation %s:%d: %s; the entry is left out (its original is shown)", shownWhere.c_str(), line,
                       what);
        }
        if (!r.started) {
            r.started = true;
            r.firstLine = line;
        }
        r.broken = true;
        r.current = nullptr;
    };

    int lineNo = 0;
    size_t pos = 0;
    // The <= gives the last line its pass when no line feed follows it: end is then text.size()
    // and pos goes one past it, which ends the loop.
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        // Left in place, the byte order mark would become part of the first word, and a msgid
        // there would not be recognised.
        if (lineNo == 1 && startsWith(line, "\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        bool obsolete = false;
        if (startsWith(line, "#~")) {
            obsolete = true;
            line = trimmed(line.substr(2));
        }
        // A comment, obsolete ones' own (#~ #, c-format) too, or a blank line.
        if (!obsolete ? line.empty() || line.front() == '#' : !line.empty() && line.front() == '#') {
            // A blank line or a comment after a complete entry ends it.
            if (r.hasStr) {
                // Without a msgstr the entry stays open, so a blank line or comment between msgid
                // and msgstr does not split it.
                finish();
            }
            continue;
        }
        if (line.empty()) {
            // A bare #~ gets here; unlike a blank line, it leaves the entry open.
            continue;
        }
        // A quote also ends the keyword, so no space is needed before the string, and a line that
        // opens with a quote has an empty keyword, which marks a continuation.
        const std::string_view keyword = line.substr(0, line.find_first_of(" \t\""));
        const std::string_view rest = line.substr(keyword.size());
        if (keyword.empty()) { // a continuation of the last string
            if (!r.current) {
                fault(lineNo, "a string outside an entry");
            } else if (!unquote(line, *r.current)) {
                fault(lineNo, "a broken string");
            }
            continue;
        }
        // A new entry begins: the one before ends, whole or not.
        if ((keyword == "msgctxt" || keyword == "msgid") && (r.hasStr || r.broken || r.hasId)) {
            // A msgid after a well-formed msgctxt does not get here, as none of the three flags is
            // set yet, so both stay in one entry.
            finish();
        }
        if (!r.started) {
            r.started = true;
            r.firstLine = lineNo;
            r.entry.obsolete = obsolete;
        }
        // The flags enforce the order msgctxt, msgid, msgstr, with msgstr[0] taken as msgstr.
        std::string* target = nullptr;
        if (keyword == "msgctxt" && !r.hasId) {
            target = &r.entry.context;
        } else if (keyword == "msgid" && !r.hasId) {
            target = &r.entry.original;
            r.hasId = true;
            r.entry.line = lineNo;
        } else if ((keyword == "msgstr" || keyword == "msgstr[0]") && r.hasId && !r.hasStr) {
            target = &r.entry.translation;
            r.hasStr = true;
        } else if (r.hasStr && (startsWith(keyword, "msgstr[") || keyword == "msgid_plural")) {
            r.current = nullptr; // plural forms: the game has none; the first form stands
            continue;
        } else if (keyword == "msgid_plural" && r.hasId) {
            r.current = nullptr;
            continue;
        } else {
            fault(lineNo, "a keyword out of place");
            continue;
        }
        // hasStr is set above even for a broken entry, so the next blank line can still end it;
        // its string is just not read.
        if (r.broken) {
            continue;
        }
        r.current = target;
        if (!unquote(rest, *target)) {
            fault(lineNo, "a broken string");
        }
    }
    // The text may end right after the last string, with no blank line to close the entry.
    finish();
    return added;
}

int TranslationCatalog::addFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        logWarning("translation: no folder %s; the texts stay as written", printableText(folder, 200).c_str());
        return 0;
    }
    std::vector<fs::path> files;
    // The error_code forms keep file system errors from throwing. An error ends the walk, and the
    // files found up to then are still read.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".po" && it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified and the first entry for a key wins, so sorting makes the
    // outcome repeatable.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const fs::path& file : files) {
        const std::string name = file.string();
        const uintmax_t size = fs::file_size(file, error);
        if (error || size > kMaxPoBytes) {
            logWarning("translation %s: unreadable or too big; left out", printableText(name, 200).c_str());
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Tests the input stream, not text: an empty file sets the fail bit on text alone, and so
        // adds nothing without a warning.
        if (!in) {
            logWarning("translation %s: unreadable; left out", printableText(name, 200).c_str());
            continue;
        }
        added += addPoText(text.str(), name, sceneOfPoFile(file.lexically_relative(folder)));
    }
    return added;
}

const TranslationCatalog::Entry* TranslationCatalog::findEntry(std::string_view original, std::string_view context,
                                                               int scene) const {
    if (_index.empty()) {
        return nullptr;
    }
    // An untranslated scene entry is not in _index, so the lookup goes on to the shared one. The
    // context has no such fallback. The returned pointer holds until entries are added or the
    // catalog is replaced.
    if (scene != 0) {
        if (const auto found = _index.find(key(context, original, scene)); found != _index.end()) {
            return &_entries[found->second];
        }
    }
    const auto found = _index.find(key(context, original, 0));
    return found == _index.end() ? nullptr : &_entries[found->second];
}

const std::string* TranslationCatalog::find(std::string_view original, std::string_view context, int scene) const {
    const Entry* entry = findEntry(original, context, scene);
    return entry ? &entry->translation : nullptr;
}

namespace Translation {

// Pointers that find or findEntry gave from the installed catalog must not be kept across this
// call.
void install(const std::string& code, TranslationCatalog catalog) {
    State& s = state();
    s.language = code;
    s.catalog = std::move(catalog);
    ++s.revision;
}

const std::string& language() { return state().language; }
const TranslationCatalog& catalog() { return state().catalog; }
uint64_t revision() { return state().revision; }

std::string text(const std::string& original) {
    const std::string* found = state().catalog.find(original);
    return found ? *found : original;
}

std::string text(const std::string& context, const std::string& original) {
    // find takes the original first and the context second, the reverse of this function.
    const std::string* found = state().catalog.find(original, context);
    return found ? *found : original;
}

std::string sceneText(int scene, const std::string& original) {
    const std::string* found = state().catalog.find(original, {}, scene);
    return found ? *found : original;
}

} // namespace Translation

} // namespace vq

/*
 * Turns a story position into lines of text and back, and refuses a whole text at its first bad
 * line instead of returning a half-filled record. Encoding goes through the put helpers, which
 * escape names and texts; decoding splits at line breaks, then at the first space, and tries the
 * key against the number table, the variables, the language and the lists. Both directions spell
 * the keys out separately, so a key changed in one must change in the other.
 */
#include "story/StoryPosition.h"

#include "engine/base/Log.h"

#include <charconv>
#include <climits>
#include <cstring>

// The text is one field a line, "key value", the value with '%', line breaks
// and controls written as %XX, so that any history line or variable name
// comes back byte for byte and a line can never be split by its content.
// Keys: "vqpos VERSION" first, then scene, chapter, part, type, event, tapwait,
// done, menu, skip (numbers), lang (a text, when known), entry / verts (NAME=NUMBER, once a
// variable), choice, log (once an entry, in order). An unknown key is ignored, so that a later build may add
// one that this build does not need.

namespace {

constexpr const char* kMagic = "vqpos";

// The cast to unsigned matters: with a signed char, the bytes of UTF-8 text from 0x80 up would be
// negative, pass the test for controls and be escaped as well. A line break, 0x0A, gives the
// digits 0 and 10 and is written as %0A.
void escapeInto(std::string& out, const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '%' || c == '=' || u < 0x20 || u == 0x7f) {
            out += '%';
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
}

// Returns -1 for anything that is not a hex digit. Lower case is read too, although escapeInto
// writes upper case only.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Undoes escapeInto; nothing comes back when a '%' is not followed by two hex digits, so a text
// cut inside an escape is refused. For "%3D" the digits 3 and 13 give 61, the '=' sign.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int hi = hexDigit(text[i + 1]);
        const int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Accepts a value only when the whole text is one decimal number within low and high, both
// included. The end pointer catches trailing characters, as in "12x", and the error code catches a
// value too large for an int.
std::optional<int> number(std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

void putNumber(std::string& out, const char* key, int value) {
    out += key;
    out += ' ';
    out += std::to_string(value);
    out += '\n';
}

void putText(std::string& out, const char* key, const std::string& value) {
    out += key;
    out += ' ';
    escapeInto(out, value);
    out += '\n';
}

// The name's own '=' is escaped, so the first bare '=' in the value is the separator: name "a=b"
// with 3 is written as a%3Db=3.
void putVariable(std::string& out, const char* key, const std::string& name, int value) {
    out += key;
    out += ' ';
    escapeInto(out, name);
    out += '=';
    out += std::to_string(value);
    out += '\n';
}

std::optional<StoryPosition> reject(const char* why, size_t line) {
    vq::logWarning("StoryPosition: the position cannot be used (%s, line %zu); nothing is restored", why, line);
    return std::nullopt;
}

} // namespace

// The version line has to stay first, because decode() accepts no other key before it. Bounds are
// not checked here: a record with sceneNo still 0 is written but refused on reading.
std::string StoryPosition::encode() const {
    std::string out;
    putNumber(out, kMagic, VERSION);
    putNumber(out, "scene", sceneNo);
    putNumber(out, "chapter", chapterNo);
    putNumber(out, "part", chapterPart);
    putNumber(out, "type", sceneType);
    putNumber(out, "event", eventNum);
    putNumber(out, "tapwait", tapWaitPos);
    putNumber(out, "done", messageDone ? 1 : 0);
    putNumber(out, "menu", menuEnabled ? 1 : 0);
    putNumber(out, "skip", skipEnabled ? 1 : 0);
    if (!language.empty()) {
        putText(out, "lang", language);
    }
    for (const auto& [name, value] : entryVerts) {
        putVariable(out, "entry", name, value);
    }
    for (const auto& [name, value] : verts) {
        putVariable(out, "verts", name, value);
    }
    for (const std::string& choice : choices) {
        putText(out, "choice", choice);
    }
    for (const std::string& line : backlog) {
        putText(out, "log", line);
    }
    return out;
}

std::optional<StoryPosition> StoryPosition::decode(const std::string& text) {
    if (text.size() > MAX_BLOB) {
        return reject("longer than the longest position", 0);
    }
    StoryPosition position;
    bool sawMagic = false;
    bool sawScene = false;
    int done = 0;
    int menu = 1;
    int skip = 1;
    size_t lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line break.
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNo;
        const size_t space = line.find(' ');
        // A blank line is refused here as well. A space with nothing after it passes, which is how
        // an empty choice or history line is kept.
        if (space == std::string_view::npos) {
            return reject("a line without a value", lineNo);
        }
        const std::string_view key = line.substr(0, space);
        const std::string_view value = line.substr(space + 1);
        if (!sawMagic) {
            if (key != kMagic) {
                return reject("not a story position", lineNo);
            }
            // A malformed number yields an empty optional, which also differs from VERSION, so one
            // comparison covers both cases.
            if (number(value, VERSION, VERSION) != VERSION) {
                return reject("a version this build does not read", lineNo);
            }
            sawMagic = true;
            continue;
        }
        struct NumberField {
            const char* key;
            int* field;
            int low;
            // The low and high bounds are inclusive and checked before the field is written. The
            // three flags go through local ints, since the table holds int pointers, and are
            // turned into bools at the end. A repeated key overwrites the earlier value.
            int high;
        } numbers[] = {{"scene", &position.sceneNo, 1, INT_MAX},
                       {"chapter", &position.chapterNo, 0, INT_MAX},
                       {"part", &position.chapterPart, 0, 1},
                       {"type", &position.sceneType, 2, 3},
                       {"event", &position.eventNum, 0, MAX_EVENT},
                       {"tapwait", &position.tapWaitPos, 0, MAX_EVENT},
                       {"done", &done, 0, 1},
                       {"menu", &menu, 0, 1},
                       {"skip", &skip, 0, 1}};
        bool known = false;
        for (const NumberField& field : numbers) {
            if (key == field.key) {
                const auto v = number(value, field.low, field.high);
                if (!v) {
                    return reject("a number out of its range", lineNo);
                }
                *field.field = *v;
                sawScene = sawScene || key == "scene";
                known = true;
            }
        }
        if (known) {
            continue;
        }
        if (key == "entry" || key == "verts") {
            const size_t eq = value.find('=');
            // Without an '=' the name and the number both stay empty, so substr is never called
            // with a missing position and the test below refuses the line.
            const auto name = eq == std::string_view::npos ? std::nullopt : unescape(value.substr(0, eq));
            const auto v = eq == std::string_view::npos ? std::nullopt : number(value.substr(eq + 1), INT_MIN, INT_MAX);
            if (!name || !v || name->empty() || name->size() > MAX_NAME) {
                return reject("a variable that is not NAME=NUMBER", lineNo);
            }
            auto& map = key == "entry" ? position.entryVerts : position.verts;
            // A repeated name takes the later value and does not count twice towards the limit.
            map[*name] = *v;
            if (map.size() > MAX_VARIABLES) {
                return reject("too many variables", lineNo);
            }
        } else if (key == "lang") {
            auto code = unescape(value);
            if (!code || code->size() > MAX_LANGUAGE) {
                return reject("a language that is broken or too long", lineNo);
            }
            position.language = std::move(*code);
        } else if (key == "choice" || key == "log") {
            auto entry = unescape(value);
            // The limit applies to the unescaped bytes, so a text full of escapes may take up to
            // three times as much room in its line.
            const size_t limit = key == "choice" ? MAX_NAME : MAX_LINE_TEXT;
            if (!entry || entry->size() > limit) {
                return reject("a text that is broken or too long", lineNo);
            }
            auto& list = key == "choice" ? position.choices : position.backlog;
            list.push_back(std::move(*entry));
            // Checked after adding: 256 choices are accepted and the 257th refuses the text.
            if (list.size() > (key == "choice" ? MAX_CHOICES : MAX_BACKLOG)) {
                return reject("too many entries", lineNo);
            }
        }
    }
    if (!sawMagic) {
        return reject("empty", lineNo);
    }
    // The scene is the only field that must be present; the others keep their defaults when their
    // line is missing.
    if (!sawScene) {
        return reject("no scene", lineNo);
    }
    position.messageDone = done == 1;
    position.menuEnabled = menu == 1;
    position.skipEnabled = skip == 1;
    return position;
}

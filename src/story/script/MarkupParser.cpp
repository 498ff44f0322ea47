#include "story/script/MarkupParser.h"

#include "engine/base/StringUtils.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

template <typename Char>
struct Sets;
template <>
struct Sets<char16_t> {
    static constexpr std::u16string_view spaces = u" \t\v\r\n";
    static constexpr std::u16string_view quotes = u"\"'";
};
template <>
struct Sets<char> {
    static constexpr std::string_view spaces = " \t\v\r\n";
    static constexpr std::string_view quotes = "\"'";
};

template <typename Char>
bool isIn(Char unit, std::basic_string_view<Char> set) {
    return set.find(unit) != std::basic_string_view<Char>::npos;
}

template <typename Char>
std::basic_string_view<Char> trim(std::basic_string_view<Char> text, std::basic_string_view<Char> set) {
    while (!text.empty() && isIn(text.front(), set)) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isIn(text.back(), set)) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

void MarkupParser::assignUtf8(std::string& target, std::u16string_view text) {
    // Names, keys and values are nearly always ASCII; spare them the general conversion.
    target.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 0x80) {
            target = vq::StringUtils::utf16ToUtf8(std::u16string(text));
            return;
        }
        target[i] = static_cast<char>(text[i]);
    }
}

template <typename Char>
MarkupParser::BasicCommandReader<Char>::BasicCommandReader(View text) {
    if (!text.empty() && text.front() == Char('[')) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.back() == Char(']')) {
        text.remove_suffix(1);
    }
    const size_t space = text.find(Char(' '));
    _name = text.substr(0, space);
    if (space != View::npos) {
        _rest = text.substr(space + 1);
        _done = false;
    }
}

template <typename Char>
bool MarkupParser::BasicCommandReader<Char>::nextOption(View& key, View& value) {
    while (!_done) {
        const size_t cut = _rest.find(Char(' '));
        const View piece = trim(_rest.substr(0, cut), Sets<Char>::spaces);
        if (cut == View::npos) {
            _done = true;
        } else {
            _rest.remove_prefix(cut + 1);
        }
        const size_t equals = piece.find(Char('='));
        if (equals == View::npos || piece.find(Char('='), equals + 1) != View::npos) {
            continue;
        }
        key = trim(piece.substr(0, equals), Sets<Char>::spaces);
        // No reader asks for an empty key; dropping it keeps a lone "=" (as in
        // [se name = x]) from turning into an option.
        if (key.empty()) {
            continue;
        }
        value = trim(trim(piece.substr(equals + 1), Sets<Char>::spaces), Sets<Char>::quotes);
        return true;
    }
    return false;
}

template class MarkupParser::BasicCommandReader<char16_t>;
template class MarkupParser::BasicCommandReader<char>;

MarkupParser::Command MarkupParser::parseCommand(std::u16string_view text) {
    CommandReader reader(text);
    Command command;
    assignUtf8(command.name, reader.name());
    std::u16string_view key, value;
    std::string utf8Key;
    while (reader.nextOption(key, value)) {
        assignUtf8(utf8Key, key);
        assignUtf8(command.options[utf8Key], value);
    }
    return command;
}

MarkupParser::Command MarkupParser::parseCommand(std::string_view utf8) {
    Utf8CommandReader reader(utf8);
    Command command;
    command.name.assign(reader.name());
    std::string_view key, value;
    while (reader.nextOption(key, value)) {
        command.options[std::string(key)].assign(value);
    }
    return command;
}

std::string MarkupParser::processText(const std::string& text, const CommandHandler& handler) {
    if (text.find('[') == std::string::npos || text.find(']') == std::string::npos) {
        return text;
    }
    std::string out;
    if (processLetters(text, handler, out)) {
        return out;
    }
    return processUnits(text, handler);
}

namespace {

// A command of a text without a "[" inside any command, by its bytes and by
// the UTF-16 units of the text before it and up to its end.
struct Bracket {
    size_t open;
    size_t close;
    size_t unitsAtOpen;
    size_t unitsAfter;
};

// The high bit of each byte of the eight that is v. Only the lowest one is
// certain (a borrow may mark a byte above it), which is all that is read.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;
inline uint64_t bytesEqual(uint64_t word, unsigned char v) {
    const uint64_t x = word ^ (kOnes * v);
    return (x - kOnes) & ~x & kHighs;
}

// How many of the eight bytes at p come before the first that is not ASCII or is a bracket.
inline size_t plainBytes(const unsigned char* p) {
    if constexpr (std::endian::native != std::endian::little) {
        size_t n = 0;
        while (n < 8 && p[n] < 0x80 && p[n] != '[' && p[n] != ']') {
            ++n;
        }
        return n;
    }
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const uint64_t stops = (word & kHighs) | bytesEqual(word, '[') | bytesEqual(word, ']');
    return stops == 0 ? 8 : static_cast<size_t>(std::countr_zero(stops)) / 8;
}

// One pass over the bytes: the commands, or false when the text is not
// well-formed UTF-8 or a "]" closes a command with a "[" inside it.
bool scanLetters(const std::string& text, std::vector<Bracket>& brackets) {
    const std::string_view view(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t units = 0;
    size_t open = 0;
    size_t unitsAtOpen = 0;
    bool isOpen = false;
    bool nested = false;
    size_t i = 0;
    while (i < size) {
        const unsigned lead = bytes[i];
        if (lead < 0x80) {
            // Plain ASCII letters up to the next bracket or other letter, eight at a time.
            if (i + 8 <= size) {
                const size_t plain = plainBytes(bytes + i);
                if (plain > 0) {
                    units += plain;
                    i += plain;
                    continue;
                }
            }
            if (lead == '[') {
                nested = isOpen;
                isOpen = true;
                open = i;
                unitsAtOpen = units;
            } else if (lead == ']' && isOpen) {
                if (nested) {
                    return false;
                }
                brackets.push_back({open, i, unitsAtOpen, units + 1});
                isOpen = false;
            }
            ++units;
            ++i;
            continue;
        }
        // Kana and kanji, nearly every other letter of a message: three bytes
        // below U+D800 or above U+DFFF, neither overlong nor a surrogate.
        if (lead > 0xE0 && lead <= 0xEF && lead != 0xED && i + 2 < size && (bytes[i + 1] & 0xC0) == 0x80 &&
            (bytes[i + 2] & 0xC0) == 0x80) {
            ++units;
            i += 3;
            continue;
        }
        const size_t letter = vq::StringUtils::wellFormedLetterSize(view, i);
        if (letter == 0) {
            return false;
        }
        units += letter == 4 ? 2 : 1;
        i += letter;
    }
    return true;
}

// UTF-16 units of well-formed UTF-8: one a letter, two for a four-byte one.
size_t unitsOf(const std::string& text) {
    size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;
    }
    return units;
}

} // namespace

// Here every command runs from a "[" to the next "]", so none overlaps
// another and the text between them is copied as it stands: well-formed, it
// would come back from UTF-16 byte for byte.
bool MarkupParser::processLetters(const std::string& text, const CommandHandler& handler, std::string& out) {
    std::vector<Bracket> brackets;
    // A message has a command every few letters.
    brackets.reserve(text.size() / 16);
    if (!scanLetters(text, brackets)) {
        return false;
    }
    if (brackets.empty()) {
        out = text;
        return true;
    }
    out.clear();
    out.reserve(text.size());
    std::string replacement;
    // The output's units differ from the input's by what the commands took out and their replacements put in.
    size_t removed = 0;
    size_t added = 0;
    size_t next = 0;
    for (const Bracket& bracket : brackets) {
        out.append(text, next, bracket.open - next);
        replacement.clear();
        handler(static_cast<int>(bracket.unitsAtOpen - removed + added),
                std::string_view(text).substr(bracket.open, bracket.close + 1 - bracket.open), replacement);
        removed += bracket.unitsAfter - bracket.unitsAtOpen;
        if (replacement.empty()) {
            out.push_back('\r');
            ++added;
        } else {
            // A replacement is shown as UTF-16 would give it back.
            if (!vq::StringUtils::isWellFormedUtf8(replacement)) {
                replacement = vq::StringUtils::utf16ToUtf8(vq::StringUtils::utf8ToUtf16(replacement));
            }
            out += replacement;
            added += unitsOf(replacement);
        }
        next = bracket.close + 1;
    }
    out.append(text, next, std::string::npos);
    return true;
}

// The text is kept as three parts: the output so far (`out`), the tail of the
// output that belongs to a command still open (from opens.front(), present only
// after a "[" inside an open command), and the input not read yet (from `next`).
// A stray "[" keeps its command open: the next "]" closes a command that starts
// at the last open "[" and removes as many units as the stretch from the first
// one, which eats into the input that follows.
std::string MarkupParser::processUnits(const std::string& text, const CommandHandler& handler) {
    const std::u16string in = vq::StringUtils::utf8ToUtf16(text);
    const size_t size = in.size();
    std::u16string out;
    out.reserve(size);
    std::u16string bracket;
    std::string replacement;
    // Output positions of the open brackets of the pending command; the first is where it began.
    std::vector<size_t> opens;
    size_t next = 0;
    bool changed = false;
    // A removal may end inside a surrogate pair. Its second half then stays
    // alone; nothing can pair with it again (it only ever follows whole
    // letters), so it turns into U+FFFD when converted, as it would between passes.
    const auto appendInput = [&](std::u16string& target, size_t from, size_t to) {
        if (from < to) {
            target.append(in, from, to - from);
        }
    };

    for (;;) {
        if (opens.empty()) {
            const size_t open = in.find(u'[', next);
            if (open == std::u16string::npos) {
                break;
            }
            appendInput(out, next, open);
            opens.push_back(out.size());
            out.push_back(u'[');
            next = open + 1;
        }

        size_t close = next;
        size_t lastOpen = std::u16string::npos;
        while (close < size && in[close] != u']') {
            if (in[close] == u'[') {
                lastOpen = close;
            }
            ++close;
        }
        if (close == size) {
            break;
        }

        const size_t first = opens.front();
        bracket.assign(out, first, std::u16string::npos);
        appendInput(bracket, next, close + 1);

        size_t start = 0;
        if (lastOpen != std::u16string::npos) {
            for (size_t i = next; i < lastOpen; ++i) {
                const char16_t unit = in[i];
                if (unit == u'[') {
                    opens.push_back(out.size());
                }
                out.push_back(unit);
            }
            start = out.size();
        } else {
            start = opens.back();
            opens.pop_back();
            out.resize(start);
        }

        // A lone surrogate half in the bracket reads as U+FFFD, as it would once converted.
        replacement.clear();
        handler(static_cast<int>(start), vq::StringUtils::utf16ToUtf8(bracket), replacement);
        if (replacement.empty()) {
            out.push_back(u'\r');
        } else {
            out += vq::StringUtils::utf8ToUtf16(replacement);
        }
        next = std::min(size, close + 1 + (start - first));
        changed = true;
    }

    if (!changed) {
        return text;
    }
    appendInput(out, next, size);
    return vq::StringUtils::utf16ToUtf8(out);
}

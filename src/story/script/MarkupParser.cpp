#include "story/script/MarkupParser.h"

#include "engine/base/StringUtils.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::u16string_view kSpaces = u" \t\v\r\n";
constexpr std::u16string_view kQuotes = u"\"'";

bool isIn(char16_t unit, std::u16string_view set) { return set.find(unit) != std::u16string_view::npos; }

std::u16string_view trim(std::u16string_view text, std::u16string_view set) {
    while (!text.empty() && isIn(text.front(), set)) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isIn(text.back(), set)) {
        text.remove_suffix(1);
    }
    return text;
}

// The text in UTF-16, as vq::StringUtils::utf8ToUtf16 gives it. A message is
// ASCII and three-byte letters nearly throughout; those are decoded here in
// line, and from the first byte of any other kind the rest goes through the
// general conversion, which starts afresh at every letter and so gives the
// same units from there as it would for the whole text.
std::u16string toUtf16(const std::string& text) {
    const size_t size = text.size();
    std::u16string out(size, u'\0');
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = 0;
    size_t n = 0;
    while (i < size) {
        const unsigned lead = bytes[i];
        if (lead < 0x80) {
            out[n++] = static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        if ((lead & 0xF0) == 0xE0 && i + 2 < size && (bytes[i + 1] & 0xC0) == 0x80 && (bytes[i + 2] & 0xC0) == 0x80) {
            const unsigned cp = ((lead & 0x0Fu) << 12) | ((bytes[i + 1] & 0x3Fu) << 6) | (bytes[i + 2] & 0x3Fu);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                out[n++] = static_cast<char16_t>(cp);
                i += 3;
                continue;
            }
        }
        const std::u16string rest = vq::StringUtils::utf8ToUtf16(text.substr(i));
        out.replace(n, std::u16string::npos, rest);
        return out;
    }
    out.resize(n);
    return out;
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

MarkupParser::CommandReader::CommandReader(std::u16string_view text) {
    if (!text.empty() && text.front() == u'[') {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.back() == u']') {
        text.remove_suffix(1);
    }
    const size_t space = text.find(u' ');
    _name = text.substr(0, space);
    if (space != std::u16string_view::npos) {
        _rest = text.substr(space + 1);
        _done = false;
    }
}

bool MarkupParser::CommandReader::nextOption(std::u16string_view& key, std::u16string_view& value) {
    while (!_done) {
        const size_t cut = _rest.find(u' ');
        const std::u16string_view piece = trim(_rest.substr(0, cut), kSpaces);
        if (cut == std::u16string_view::npos) {
            _done = true;
        } else {
            _rest.remove_prefix(cut + 1);
        }
        const size_t equals = piece.find(u'=');
        if (equals == std::u16string_view::npos || piece.find(u'=', equals + 1) != std::u16string_view::npos) {
            continue;
        }
        key = trim(piece.substr(0, equals), kSpaces);
        // No reader asks for an empty key; dropping it keeps a lone "=" (as in
        // [se name = x]) from turning into an option.
        if (key.empty()) {
            continue;
        }
        value = trim(trim(piece.substr(equals + 1), kSpaces), kQuotes);
        return true;
    }
    return false;
}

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

// The text is kept as three parts: the output so far (`out`), the tail of the
// output that belongs to a command still open (from opens.front(), present only
// after a "[" inside an open command), and the input not read yet (from `next`).
// A stray "[" keeps its command open: the next "]" closes a command that starts
// at the last open "[" and removes as many units as the stretch from the first
// one, which eats into the input that follows.
std::string MarkupParser::processText(const std::string& text, const CommandHandler& handler) {
    if (text.find('[') == std::string::npos || text.find(']') == std::string::npos) {
        return text;
    }
    const std::u16string in = toUtf16(text);
    const size_t size = in.size();
    std::u16string out;
    out.reserve(size);
    std::u16string bracket;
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

        const std::u16string replacement = handler(static_cast<int>(start), bracket);
        if (replacement.empty()) {
            out.push_back(u'\r');
        } else {
            out += replacement;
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

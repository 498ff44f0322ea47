#pragma once

// The markup algorithm in its plainest form, kept only to check the real
// parser against: each pass converts the text to UTF-16, collects the leftmost
// complete command, splices it out, converts back to UTF-8 and starts over.
// Quadratic on purpose; never use it outside tests and fuzzing.
//
// Names are looked up in a plain table; callers keep "[" and "]" out of the
// names, because this form would read an inserted name as markup again.

#include "engine/base/StringUtils.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace markup_oracle {

struct Command {
    std::string name;
    std::map<std::string, std::string> options;
    bool operator==(const Command& other) const { return name == other.name && options == other.options; }
};

struct Result {
    std::string text;
    std::map<int, std::vector<Command>> index;
};

// number -> (name, full name)
using Names = std::map<int, std::pair<std::string, std::string>>;

inline std::u16string trimSet(const std::u16string& s, const std::u16string& set) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && set.find(s[b]) != std::u16string::npos) {
        ++b;
    }
    while (e > b && set.find(s[e - 1]) != std::u16string::npos) {
        --e;
    }
    return s.substr(b, e - b);
}

// Cuts at every separator and keeps the empty pieces.
inline std::vector<std::u16string> splitAll(const std::u16string& s, char16_t separator) {
    std::vector<std::u16string> pieces(1);
    for (char16_t c : s) {
        if (c == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

inline Command parseBracket(const std::u16string& bracket) {
    const std::u16string spaces = u" \t\v\r\n";
    const std::u16string inner = bracket.substr(1, bracket.size() - 2);
    Command command;
    const size_t space = inner.find(u' ');
    if (space == std::u16string::npos) {
        command.name = vq::StringUtils::utf16ToUtf8(inner);
        return command;
    }
    command.name = vq::StringUtils::utf16ToUtf8(inner.substr(0, space));
    for (const std::u16string& rawPiece : splitAll(inner.substr(space + 1), u' ')) {
        const std::vector<std::u16string> parts = splitAll(trimSet(rawPiece, spaces), u'=');
        if (parts.size() != 2) {
            continue;
        }
        const std::u16string key = trimSet(parts[0], spaces);
        if (key.empty()) {
            continue;
        }
        const std::u16string value = trimSet(trimSet(parts[1], spaces), u"\"'");
        command.options[vq::StringUtils::utf16ToUtf8(key)] = vq::StringUtils::utf16ToUtf8(value);
    }
    return command;
}

inline std::string replacementFor(const Command& command, const Names& names) {
    if (command.name != "c" && command.name != "cf") {
        return std::string();
    }
    const auto no = command.options.find("no");
    if (no == command.options.end()) {
        return std::string();
    }
    long number = std::strtol(no->second.c_str(), nullptr, 10);
    number = number > INT_MAX ? INT_MAX : (number < INT_MIN ? INT_MIN : number);
    const auto character = names.find(static_cast<int>(number));
    if (character == names.end()) {
        return std::string();
    }
    return command.name == "c" ? character->second.first : character->second.second;
}

inline Result run(const std::string& input, const Names& names) {
    Result result;
    std::string text = input;
    for (;;) {
        std::u16string units = vq::StringUtils::utf8ToUtf16(text);
        std::u16string buffer;
        size_t start = 0;
        bool complete = false;
        for (size_t i = 0; i < units.size(); ++i) {
            const char16_t c = units[i];
            if (c == u'[') {
                start = i;
                buffer += c;
            } else if (!buffer.empty()) {
                buffer += c;
                if (c == u']') {
                    complete = true;
                    break;
                }
            }
        }
        if (!complete) {
            result.text = text;
            return result;
        }
        const Command command = parseBracket(buffer);
        units.erase(start, buffer.size());
        const std::string replacement = replacementFor(command, names);
        if (!replacement.empty()) {
            units.insert(start, vq::StringUtils::utf8ToUtf16(replacement));
        } else {
            result.index[static_cast<int>(start)].push_back(command);
            units.insert(start, 1, u'\r');
        }
        text = vq::StringUtils::utf16ToUtf8(units);
    }
}

} // namespace markup_oracle

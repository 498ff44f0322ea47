/*
 * Reads a text of timed input lines into events sorted by frame, ready to be asked for frame by
 * frame. Loading checks the path and size, then hands the contents to the parser, which goes
 * through every line and gathers messages as it goes. The events are replaced only when the whole
 * text is good; after a failure the script is empty. Sorting at the end is what lets the lookup by
 * frame use a binary search.
 */
#include "engine/platform/desktop/InputScript.h"

#include "engine/base/LogText.h"
#include "engine/base/StringUtils.h"
#include "engine/event/KeyCode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vq {

namespace {

// Far above any scripted play-through; a larger file is a mistake (or a
// device that never ends) and is not read into memory.
constexpr uintmax_t kMaxInputFileBytes = 4u << 20;

// The whole word must be a number above zero: "12" passes, "12a" stops short of the end, "0" and
// "-3" fail the last test, and a number too large for int sets ec. The output may have been
// written even when the result is false.
bool parseFrame(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return !word.empty() && ec == std::errc() && ptr == end && out > 0;
}

bool parseCoordinate(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // from_chars also reads "inf" and "nan", which would make useless positions, so only finite
    // values pass.
    return !word.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

// True when the bytes are well-formed UTF-8 (a round trip changes nothing).
bool isValidUtf8(const std::string& text) {
    // Broken bytes do not survive the trip to UTF-16 and back. The replacement character would, so
    // it is searched for separately and refused even if it was typed on purpose.
    return StringUtils::utf16ToUtf8(StringUtils::utf8ToUtf16(text)) == text &&
           text.find("\xEF\xBF\xBD") == std::string::npos;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The keys a script may name besides back, backspace and return.
bool keyCodeOfName(const std::string& name, int& out) {
    // Sets the code and returns true so that each case is one statement; for an unknown name the
    // output stays untouched.
    auto code = [&out](KeyCode k, int offset = 0) {
        out = static_cast<int>(k) + offset;
        return true;
    };
    if (name == "space") {
        return code(KeyCode::KEY_SPACE);
    }
    if (name == "ctrl") {
        return code(KeyCode::KEY_CTRL);
    }
    if (name == "shift") {
        return code(KeyCode::KEY_SHIFT);
    }
    if (name == "alt") {
        return code(KeyCode::KEY_ALT);
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        // Relies on the letters following each other in KeyCode: "d" gives KEY_A plus 3. Digits
        // and function keys are computed the same way.
        return code(KeyCode::KEY_A, name[0] - 'a');
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return code(KeyCode::KEY_0, name[0] - '0');
    }
    int n = 0;
    // A lone "f" was already taken as the letter. "f10" gives KEY_F1 plus 9, while "f0" fails in
    // parseFrame and "f13" fails the upper limit.
    if (name.size() >= 2 && name[0] == 'f' && parseFrame(name.substr(1), n) && n <= 12) {
        return code(KeyCode::KEY_F1, n - 1);
    }
    return false;
}

} // namespace

bool InputScript::parse(const std::string& contents, std::vector<std::string>& errors) {
    // Cleared before anything can fail, so events of an earlier script never outlive an error.
    _events.clear();
    std::vector<InputEvent> events;
    // The caller's list may already hold messages, so success is judged by whether it grew, not by
    // whether it is empty.
    const size_t errorsBefore = errors.size();
    std::istringstream in(contents);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline removes only the line feed. With Windows line ends the carriage return would
        // otherwise become part of a typed string.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        auto bad = [&](const std::string& why) {
            errors.push_back("line " + std::to_string(number) + ": " + why + ": " + printableText(line));
        };

        // The text command keeps its string as written, so it is cut off
        // before the line is split into words.
        const std::vector<std::string> head = splitWords(line);
        // A fresh event for every line, so fields that a command does not set keep their defaults:
        // "key space" stays a PRESS.
        InputEvent event;
        event.line = number;
        if (head.size() < 2) {
            bad("expected 'FRAME command'");
            continue;
        }
        if (!parseFrame(head[0], event.frame)) {
            bad("the frame must be a whole number from 1");
            continue;
        }
        const std::string& command = head[1];
        if (command == "tap") {
            if (head.size() != 4 || !parseCoordinate(head[2], event.point.x) ||
                !parseCoordinate(head[3], event.point.y)) {
                bad("tap wants two numbers, X and Y in design points");
                continue;
            }
            event.type = InputEvent::Type::TAP;
        } else if (command == "key") {
            // The form with a phase is tried first. Four words that do not fit it, such as "key
            // back down", fall through to the word count check below and are reported there.
            if (head.size() == 4 && (head[3] == "down" || head[3] == "up") && keyCodeOfName(head[2], event.keyCode)) {
                event.type = InputEvent::Type::KEY;
                event.keyPhase = head[3] == "down" ? InputEvent::KeyPhase::DOWN : InputEvent::KeyPhase::UP;
            } else if (head.size() != 3) {
                bad("key wants one key name and maybe down or up");
                continue;
            } else if (keyCodeOfName(head[2], event.keyCode)) {
                event.type = InputEvent::Type::KEY;
            } else if (head[2] == "back") {
                event.type = InputEvent::Type::KEY_BACK;
            } else if (head[2] == "backspace") {
                event.type = InputEvent::Type::KEY_BACKSPACE;
            } else if (head[2] == "return") {
                event.type = InputEvent::Type::KEY_RETURN;
            } else {
                bad("unknown key '" + printableText(head[2], 40) +
                    "' (back, backspace, return, space, ctrl, shift, alt, a-z, 0-9, f1-f12)");
                continue;
            }
        } else if (command == "wheel") {
            // Marks that no point was given, which InputRouter::play turns into the middle of the
            // screen. "5 wheel -1" keeps the mark; "5 wheel 1 320 568" overwrites it.
            event.point = {-1, -1};
            const bool pointOk = head.size() == 3 || (head.size() == 5 && parseCoordinate(head[3], event.point.x) &&
                                                      parseCoordinate(head[4], event.point.y));
            if (!pointOk || !parseCoordinate(head[2], event.notches)) {
                bad("wheel wants the notches (positive away from the player) and maybe X and Y");
                continue;
            }
            event.type = InputEvent::Type::WHEEL;
        } else if (command == "background" || command == "foreground") {
            if (head.size() != 2) {
                bad(command + " takes nothing after it");
                continue;
            }
            event.type = command == "background" ? InputEvent::Type::BACKGROUND : InputEvent::Type::FOREGROUND;
        } else if (command == "text") {
            // Searching from behind the frame number finds the command itself and not a later
            // "text" in the string. In "12 text  hi" the command is at 3, the rest from 7 is two
            // spaces and "hi", and one space is dropped, leaving " hi".
            const size_t at = line.find("text", line.find(head[0]) + head[0].size());
            std::string text = line.substr(at + 4);
            if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) {
                text.erase(0, 1);
            }
            if (text.empty()) {
                bad("text wants the typed string after it");
                continue;
            }
            if (!isValidUtf8(text)) {
                bad("the typed string is not valid UTF-8");
                continue;
            }
            event.type = InputEvent::Type::TEXT;
            event.text = std::move(text);
        } else {
            bad("unknown command '" + printableText(command, 40) + "'");
            continue;
        }
        events.push_back(std::move(event));
    }
    // Checked only after the last line, so the user sees all the bad lines in one run.
    if (errors.size() != errorsBefore) {
        return false;
    }
    // Must be stable: lines for frames 5, 2, 5 become 2, 5, 5 with the two fives still in file
    // order. eventsForFrame depends on this order.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    _events = std::move(events);
    return true;
}

bool InputScript::loadFile(const std::string& path, std::vector<std::string>& errors) {
    // Needed here as well, because the early returns below never reach parse.
    _events.clear();
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error code form does not throw. When the query fails, the checks that follow are passed
    // over and opening the file decides.
    const fs::file_status status = fs::status(path, ec);
    if (!ec && fs::is_directory(status)) {
        errors.push_back("the input file " + printableText(path) + " is a folder");
        return false;
    }
    if (!ec && !fs::is_regular_file(status)) {
        errors.push_back("the input file " + printableText(path) + " is not a plain file");
        return false;
    }
    // Exactly 4194304 bytes still pass; the shift in the message turns the limit back into 4.
    if (const uintmax_t size = fs::file_size(path, ec); !ec && size > kMaxInputFileBytes) {
        errors.push_back("the input file " + printableText(path) + " is larger than " +
                         std::to_string(kMaxInputFileBytes >> 20) + " MB");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        errors.push_back("cannot read the input file " + printableText(path));
        return false;
    }
    std::ostringstream contents;
    // An empty file gives an empty text, which parses successfully into no events.
    contents << file.rdbuf();
    return parse(contents.str(), errors);
}

std::vector<InputEvent> InputScript::eventsForFrame(int frame) const {
    std::vector<InputEvent> result;
    // Finds the first event at or after the frame. If that one belongs to a later frame, the loop
    // ends at once and the result is empty.
    auto first = std::lower_bound(_events.begin(), _events.end(), frame,
                                  [](const InputEvent& e, int f) { return e.frame < f; });
    for (auto it = first; it != _events.end() && it->frame == frame; ++it) {
        result.push_back(*it);
    }
    return result;
}

} // namespace vq

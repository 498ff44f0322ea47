/*
 * Turns text into colours, flags and cleaned or cut strings without keeping any state, so the
 * calls may come in any order.
 */
#include "services/Converter.h"

#include "engine/base/Log.h"

#include <cstdlib>

namespace {
// One two-digit group read the way strtol does: stops at the first non-digit.
uint8_t hexGroup(const std::string& text, size_t offset) {
    const std::string group = text.substr(offset, 2);
    // Two hex digits reach at most 255, so the cast loses nothing; "zz" gives 0.
    return static_cast<uint8_t>(std::strtol(group.c_str(), nullptr, 16));
}
} // namespace

vq::Color4B Converter::fromARGB(const std::string& text) {
    // The exact length keeps every offset below in range. Digits are not checked, and an
    // upper-case "0X" is refused.
    if (text.size() != 10 || text.compare(0, 2, "0x") != 0) {
        vq::log("not supeert format : %s", text.c_str());
        return vq::Color4B::BLACK;
    }
    const uint8_t a = hexGroup(text, 2);
    const uint8_t r = hexGroup(text, 4);
    const uint8_t g = hexGroup(text, 6);
    const uint8_t b = hexGroup(text, 8);
    // Alpha comes first in the text but last in the colour: "0x80FF0000" gives {255, 0, 0, 128}.
    return {r, g, b, a};
}

bool Converter::stringToBool(const std::string& text, bool defaultValue) {
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    return defaultValue;
}

bool Converter::stringToBool(const std::string& text) { return stringToBool(text, false); }

std::string Converter::replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // An empty from-string would match at pos without advancing it, and the loop would never end.
    if (from.empty()) {
        return text;
    }
    std::string result;
    result.reserve(text.size());
    size_t pos = 0;
    for (size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, pos)) {
        result.append(text, pos, hit - pos);
        result += to;
        // Continues behind the match, so matches never overlap: "aaa" with "aa" replaced by "b"
        // gives "ba".
        pos = hit + from.size();
    }
    result.append(text, pos, std::string::npos);
    return result;
}

std::string Converter::trim(const std::string& text, const std::string& characters) {
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = text.find_last_not_of(characters);
    // A first hit guarantees a last one. For " ab " they are 1 and 2, so two characters are kept.
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Converter::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t hit = text.find(separator); hit != std::string::npos; hit = text.find(separator, start)) {
        pieces.emplace_back(text, start, hit - start);
        start = hit + 1;
    }
    // The rest after the last separator, possibly empty: "a," gives "a" and "", and an empty text
    // gives one empty piece.
    pieces.emplace_back(text, start, std::string::npos);
    return pieces;
}

/*
 * Turns the single values of a save dictionary into numbers, truth values and map keys that fit
 * their fields, logging what had to change. Most reads pass through number(), which gives a finite
 * double or nullopt, and then fit(), fitReal() or oneOf(), which bring that double to what the
 * field allows. The reports go through accept(), corrected() and leftOut(), which also raise the
 * two counters that repairs() adds up. finiteForWrite() guards the other direction, replacing nan
 * and infinity before a real is saved.
 */
#include "persistence/SaveValueRules.h"

#include "engine/base/LogText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace SaveValueRules {

namespace {

// Only narrows the view, so the result points into the caller's text and must not outlive it. A
// text of blanks alone ends up empty.
std::string_view trimmed(std::string_view v) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!v.empty() && blank(v.front())) {
        v.remove_prefix(1);
    }
    while (!v.empty() && blank(v.back())) {
        v.remove_suffix(1);
    }
    return v;
}

// The whole text as a decimal number (from_chars, unlike strtod, ignores the locale and stops at nothing silently).
std::optional<double> decimalText(const std::string& text) {
    std::string_view v = trimmed(text);
    // from_chars takes no leading plus, so "+5" needs it cut off first. A lone "+" is kept and
    // then fails to parse.
    if (v.size() > 1 && v.front() == '+') {
        v.remove_prefix(1);
    }
    double d = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // Stopping short of the end is a failure too: "12ab" parses as 12 but leaves "ab" unread, so
    // it is refused rather than read as 12.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) {
        return std::nullopt;
    }
    return d;
}

// What a value held, fit for one log line.
std::string shown(const vq::Value& v) {
    if (v.getType() == vq::Value::Type::STRING) {
        return "\"" + vq::printableText(v.asString(), 40) + "\"";
    }
    return v.getDescription();
}

} // namespace

// Hands `fits` back unchanged, so a caller can test and report in one expression. Each false one
// adds to repairs().
bool KeyReader::accept(bool fits, const std::string& where, const char* expected) {
    if (!fits) {
        ++_wrong;
        vq::log("SaveManager: in the %s, \"%s\" is not %s; it is read as absent", _record,
                vq::printableText(where).c_str(), expected);
    }
    return fits;
}

// Only reports: the caller makes the replacement itself, and `becomes` is merely its text for the
// log, so the two must be kept in step.
void KeyReader::corrected(const std::string& where, const vq::Value& held, const std::string& why,
                          const std::string& becomes) {
    ++_corrected;
    vq::log("SaveManager: in the %s, \"%s\" holds %s, %s; it is read as %s", _record, vq::printableText(where).c_str(),
            shown(held).c_str(), why.c_str(), becomes.c_str());
}

void KeyReader::leftOut(const std::string& where, const std::string& why) {
    ++_corrected;
    vq::log("SaveManager: in the %s, \"%s\" %s; the entry is left out", _record, vq::printableText(where).c_str(),
            why.c_str());
}

// A text may have blanks around it: " 12 " gives 12, while "12ab" is logged and gives nullopt.
// Lists and dictionaries fall to the default case and end the same way.
std::optional<double> KeyReader::number(const vq::Value& v, const std::string& where) {
    std::optional<double> n;
    switch (v.getType()) {
    case vq::Value::Type::INTEGER:
    case vq::Value::Type::FLOAT:
    case vq::Value::Type::DOUBLE:
    case vq::Value::Type::BOOLEAN:
        n = v.asDouble();
        break;
    case vq::Value::Type::STRING:
        n = decimalText(v.asString());
        break;
    default:
        break;
    }
    if (!n) {
        corrected(where, v, "which is not a number", "absent");
        return std::nullopt;
    }
    // from_chars reads "nan" and "inf" as valid numbers, so they get this far. They must stop
    // here: nan fails every range comparison in fit() and would reach its cast to int.
    if (!std::isfinite(*n)) {
        corrected(where, v, "which is not a finite number", "absent");
        return std::nullopt;
    }
    return n;
}

// Expects a finite n and low <= high. The range is checked before the fraction is cut, so with
// 0..10 a 10.5 is logged as above the highest and a -0.5 as below the lowest, while 7.9 becomes 7.
// It also keeps the casts below defined, since a double outside the int range must not be cast.
int KeyReader::fit(double n, const vq::Value& v, const std::string& where, int low, int high) {
    if (n < low) {
        corrected(where, v, "below the lowest " + std::to_string(low), std::to_string(low));
        return low;
    }
    if (n > high) {
        corrected(where, v, "above the highest " + std::to_string(high), std::to_string(high));
        return high;
    }
    const double whole = std::trunc(n);
    if (whole != n) {
        corrected(where, v, "not a whole number", std::to_string(static_cast<int>(whole)));
    }
    return static_cast<int>(whole);
}

// Keeps the fraction, unlike fit(). Comparing the clamped value with the original tells whether
// anything changed, so a number already in range is not logged.
double KeyReader::fitReal(double n, const vq::Value& v, const std::string& where, double low, double high) {
    const double kept = std::clamp(n, low, high);
    if (kept != n) {
        const vq::Value bound(kept);
        corrected(where, v, std::string(n < low ? "below the lowest " : "above the highest ") + bound.asString(),
                  bound.asString());
    }
    return kept;
}

std::optional<int> KeyReader::integer(const vq::Value& v, const std::string& where, int low, int high) {
    const std::optional<double> n = number(v, where);
    return n ? std::optional<int>(fit(*n, v, where, low, high)) : std::nullopt;
}

// `where` is a prefix joined straight to the key, so it must bring its own separator, as in
// "GameClearList/3/". An absent key gives nullopt without a log line.
std::optional<int> KeyReader::integer(const vq::ValueMap& dict, const char* key, int low, int high,
                                      const std::string& where) {
    const vq::Value* v = single(dict, key, where);
    return v ? integer(*v, where + key, low, high) : std::nullopt;
}

std::optional<double> KeyReader::real(const vq::ValueMap& dict, const char* key, double low, double high,
                                      const std::string& where) {
    const vq::Value* v = single(dict, key, where);
    if (!v) {
        return std::nullopt;
    }
    const std::optional<double> n = number(*v, where + key);
    return n ? std::optional<double>(fitReal(*n, *v, where + key, low, high)) : std::nullopt;
}

// The match is exact: with 2 and 3 allowed, 2.5 is not cut to 2 but becomes the fallback. The
// fallback itself is not checked against the list.
std::optional<int> KeyReader::oneOf(const vq::Value& v, const std::string& where, const std::vector<int>& allowed,
                                    int fallback, const char* what) {
    const std::optional<double> n = number(v, where);
    if (!n) {
        return std::nullopt;
    }
    for (int value : allowed) {
        if (*n == value) {
            return value;
        }
    }
    std::string list;
    for (int value : allowed) {
        list += (list.empty() ? "" : ", ") + std::to_string(value);
    }
    corrected(where, v, std::string("not ") + what + " (" + list + ")", std::to_string(fallback));
    return fallback;
}

std::optional<bool> KeyReader::boolean(const vq::ValueMap& dict, const char* key) {
    const vq::Value* v = single(dict, key);
    if (!v) {
        return std::nullopt;
    }
    if (v->getType() == vq::Value::Type::BOOLEAN) {
        return v->asBool();
    }
    if (v->getType() == vq::Value::Type::STRING) {
        const std::string_view text = trimmed(v->asString());
        if (text == "true" || text == "false") {
            return text == "true";
        }
    }
    // single() let only numbers, true/false and texts through, so what is not a text here converts
    // directly. A text such as "1.0" counts as true, and 2 is refused rather than taken as true.
    const std::optional<double> n =
        v->getType() == vq::Value::Type::STRING ? decimalText(v->asString()) : std::optional<double>(v->asDouble());
    if (n && (*n == 0 || *n == 1)) {
        return *n == 1;
    }
    corrected(key, *v, "which is neither true nor false", "absent");
    return std::nullopt;
}

// Stricter than decimalText(): blanks and a plus sign are not skipped, so " 5" and "+5" are left
// out.
std::optional<int> KeyReader::numberKey(const std::string& key, const std::string& where) {
    int n = 0;
    const char* begin = key.data();
    const char* end = key.data() + key.size();
    const auto [stop, ec] = std::from_chars(begin, end, n);
    if (key.empty() || ec != std::errc() || stop != end) {
        leftOut(where,
                ec == std::errc::result_out_of_range ? "is a number beyond the int range" : "is not a decimal number");
        return std::nullopt;
    }
    // Such a key is still used, so "0101" and "101" in one dictionary both give 101, and the
    // caller meets that number twice.
    if (std::to_string(n) != key) {
        // "0101": the same number, written back as "101".
        corrected(where, vq::Value(key), "a key with leading zeros", std::to_string(n));
    }
    return n;
}

// The fallback is returned as it is, so the caller must pass a finite one. This is no KeyReader
// method, and a replacement here does not add to repairs().
double finiteForWrite(double value, double fallback, const char* record, const std::string& key) {
    if (std::isfinite(value)) {
        return value;
    }
    vq::log("SaveManager: the %s's \"%s\" is %s, not a finite number; %s is saved in its place", record, key.c_str(),
            vq::Value(value).asString().c_str(), vq::Value(fallback).asString().c_str());
    return fallback;
}

} // namespace SaveValueRules

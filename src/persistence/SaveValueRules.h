#pragma once

#include "engine/base/Log.h"
#include "engine/base/Value.h"

#include <optional>
#include <string>
#include <vector>

// The type and range rules shared by the two save dictionaries. A single
// value (integer, real, true/false or text) converts to whatever the field
// needs; a list or dictionary in its place, or a single value where a list or
// dictionary belongs, is of the wrong kind. A number is then brought into the
// range of its field (docs/saves.md lists every range), and a text that is
// not a number where a number belongs is logged and read as absent.
namespace SaveValueRules {

// Counters: beyond any play, and far enough below the int limit that
// counting on from there can never overflow.
inline constexpr int COUNT_MAX = 999999999;
// Play time in seconds (about 31 years): every use of it in whole seconds fits an int.
inline constexpr double PLAY_TIME_MAX = 1e9;
// The highest level when the settings file gave a character no experience
// table: a broken install must not cost the levels a save holds.
inline constexpr int LEVEL_MAX_WITHOUT_TABLE = 999;

inline bool isSingle(const vq::Value& v) {
    switch (v.getType()) {
    case vq::Value::Type::INTEGER:
    case vq::Value::Type::FLOAT:
    case vq::Value::Type::DOUBLE:
    case vq::Value::Type::BOOLEAN:
    case vq::Value::Type::STRING:
        return true;
    default:
        return false;
    }
}

// An empty text, list or dictionary.
inline bool isEmptyValue(const vq::Value& v) {
    switch (v.getType()) {
    case vq::Value::Type::NONE:
        return true;
    case vq::Value::Type::STRING:
        return v.asString().empty();
    case vq::Value::Type::VECTOR:
        return v.asValueVector().empty();
    case vq::Value::Type::MAP:
        return v.asValueMap().empty();
    default:
        return false;
    }
}

inline const vq::Value* find(const vq::ValueMap& dict, const char* key) {
    const auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

// Reads a save dictionary key by key: a value of the wrong kind is logged
// (with its path, "GameClearList/3/ClearCount") and read as absent, a number
// out of its field's range is logged and brought into it, so one bad key
// never costs the rest of the record.
class KeyReader {
public:
    explicit KeyReader(const char* record) : _record(record) {}

    // The key's value when it holds a single value; nullptr when absent or of the wrong kind.
    const vq::Value* single(const vq::ValueMap& dict, const char* key, const std::string& where = "") {
        const vq::Value* v = find(dict, key);
        return v && !accept(isSingle(*v), where + key, "a single value") ? nullptr : v;
    }
    // The key's array; its elements are for element() to check.
    const vq::ValueVector* array(const vq::ValueMap& dict, const char* key) {
        const vq::Value* v = find(dict, key);
        return v && accept(v->getType() == vq::Value::Type::VECTOR, key, "an array") ? &v->asValueVector() : nullptr;
    }
    // The key's dictionary (or, with no key, the value itself as one).
    const vq::ValueMap* dictionary(const vq::ValueMap& dict, const char* key) {
        const vq::Value* v = find(dict, key);
        return v ? dictionary(*v, key) : nullptr;
    }
    const vq::ValueMap* dictionary(const vq::Value& v, const std::string& where) {
        return accept(v.getType() == vq::Value::Type::MAP, where, "a dictionary") ? &v.asValueMap() : nullptr;
    }
    // An element of a list that must be a single value.
    bool element(const vq::Value& v, const std::string& where) { return accept(isSingle(v), where, "a single value"); }

    // The value as a finite number: integers and reals as they are,
    // true/false as 1/0, a text only when it is wholly a decimal number.
    // Anything else (a text such as "abc", nan, infinity) is logged and nullopt.
    std::optional<double> number(const vq::Value& v, const std::string& where);
    // A number brought into low..high as a whole number (a fraction is cut
    // off); logged when it had to change.
    int fit(double n, const vq::Value& v, const std::string& where, int low, int high);
    double fitReal(double n, const vq::Value& v, const std::string& where, double low, double high);
    // number() then fit(): nullopt when absent, of the wrong kind or not a number.
    std::optional<int> integer(const vq::Value& v, const std::string& where, int low, int high);
    std::optional<int> integer(const vq::ValueMap& dict, const char* key, int low, int high,
                               const std::string& where = "");
    std::optional<double> real(const vq::ValueMap& dict, const char* key, double low, double high,
                               const std::string& where = "");
    // A number that must be one of a few values (a scene type, a condition):
    // another one is logged and read as fallback. nullopt when not a number.
    std::optional<int> oneOf(const vq::Value& v, const std::string& where, const std::vector<int>& allowed,
                             int fallback, const char* what);
    // true/false, 1/0 or the texts "true"/"false"/"1"/"0"; anything else is
    // logged and nullopt.
    std::optional<bool> boolean(const vq::ValueMap& dict, const char* key);
    // A dictionary key that names a number must be wholly a decimal integer
    // ("101", "-5"). Another key ("abc", "12ab", "") is logged and nullopt: it
    // is left out rather than read as 0 or 12 and written back under that
    // number, where it would overwrite or invent an entry.
    std::optional<int> numberKey(const std::string& key, const std::string& where);

    // Logs and counts a value the reader changed:
    // in the slot save, "where" holds <held>, <why>; it is read as <becomes>.
    void corrected(const std::string& where, const vq::Value& held, const std::string& why, const std::string& becomes);
    // Logs and counts an entry that is not read at all.
    void leftOut(const std::string& where, const std::string& why);

    // How many values were of the wrong kind, not numbers, out of range or left out:
    // the file as it was is then kept aside before it is next written.
    int repairs() const { return _wrong + _corrected; }

private:
    bool accept(bool fits, const std::string& where, const char* expected);

    const char* _record;
    int _wrong = 0;
    int _corrected = 0;
};

// A real about to be written. A property list can hold nan and infinity,
// but nothing reads them back as a play state, so such a value is logged and
// fallback is written in its place.
double finiteForWrite(double value, double fallback, const char* record, const std::string& key);
inline vq::Value finiteFloat(float value, float fallback, const char* record, const std::string& key) {
    return vq::Value(static_cast<float>(finiteForWrite(value, fallback, record, key)));
}

} // namespace SaveValueRules

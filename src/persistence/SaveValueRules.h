#pragma once

#include "engine/base/Log.h"
#include "engine/base/Value.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

// The type rules shared by the two save dictionaries. A single value
// (integer, real, true/false or text) converts to whatever the field needs
// by Value's rules; a list or dictionary in its place, or a single value
// where a list or dictionary belongs, is of the wrong kind.
namespace SaveValueRules {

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

// The leading decimal integer of a dictionary key ("101" -> 101, "12ab" -> 12), 0 if none.
inline int keyToInt(const std::string& key) {
    errno = 0;
    const long n = std::strtol(key.c_str(), nullptr, 10);
    if (n > INT_MAX || (errno == ERANGE && n > 0)) {
        return INT_MAX;
    }
    if (n < INT_MIN || (errno == ERANGE && n < 0)) {
        return INT_MIN;
    }
    return static_cast<int>(n);
}

inline const vq::Value* find(const vq::ValueMap& dict, const char* key) {
    const auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

// Reads a save dictionary key by key: a value of the wrong kind is logged
// (with its path, "GameClearList/3/ClearCount") and read as absent, so one
// bad key never costs the rest of the record.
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

    // How many values were read as absent for their kind.
    int wrongKeys() const { return _wrong; }

private:
    bool accept(bool fits, const std::string& where, const char* expected) {
        if (!fits) {
            ++_wrong;
            vq::log("SaveManager: in the %s, \"%s\" is not %s; it is read as absent", _record, where.c_str(), expected);
        }
        return fits;
    }

    const char* _record;
    int _wrong = 0;
};

} // namespace SaveValueRules

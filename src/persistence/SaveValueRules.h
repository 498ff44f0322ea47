#pragma once

#include "engine/base/Value.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <string>

// The type rules shared by the two save dictionaries. A single value
// (integer, real, true/false or text) converts to whatever the field needs
// by Value's rules; a list or dictionary in its place, or a single value
// where a list or dictionary belongs, is a wrong type.
namespace SaveValueRules {

inline bool isSingle(const vq::Value& v) {
    switch (v.getType()) {
    case vq::Value::Type::INTEGER:
    case vq::Value::Type::FLOAT:
    case vq::Value::Type::DOUBLE:
    case vq::Value::Type::BOOLEAN:
    case vq::Value::Type::STRING: return true;
    default: return false;
    }
}

// An empty text, list or dictionary.
inline bool isEmptyValue(const vq::Value& v) {
    switch (v.getType()) {
    case vq::Value::Type::NONE: return true;
    case vq::Value::Type::STRING: return v.asString().empty();
    case vq::Value::Type::VECTOR: return v.asValueVector().empty();
    case vq::Value::Type::MAP: return v.asValueMap().empty();
    default: return false;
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

inline bool wrong(std::string& why, const std::string& key, const char* expected) {
    why = "\"" + key + "\" is not " + expected;
    return false;
}

// Every listed key that is present holds a single value.
inline bool checkSingles(const vq::ValueMap& dict, std::initializer_list<const char*> keys, std::string& why,
                         const std::string& where = "") {
    for (const char* key : keys) {
        const vq::Value* v = find(dict, key);
        if (v && !isSingle(*v)) {
            return wrong(why, where + key, "a single value");
        }
    }
    return true;
}

// A present key holds an array of single values.
inline bool checkArrayOfSingles(const vq::ValueMap& dict, const char* key, std::string& why) {
    const vq::Value* v = find(dict, key);
    if (!v) {
        return true;
    }
    if (v->getType() != vq::Value::Type::VECTOR) {
        return wrong(why, key, "an array");
    }
    for (const vq::Value& element : v->asValueVector()) {
        if (!isSingle(element)) {
            return wrong(why, key, "an array of single values");
        }
    }
    return true;
}

// A present key holds a dictionary of single values.
inline bool checkDictOfSingles(const vq::ValueMap& dict, const char* key, std::string& why) {
    const vq::Value* v = find(dict, key);
    if (!v) {
        return true;
    }
    if (v->getType() != vq::Value::Type::MAP) {
        return wrong(why, key, "a dictionary");
    }
    for (const auto& [name, element] : v->asValueMap()) {
        if (!isSingle(element)) {
            return wrong(why, std::string(key) + "/" + name, "a single value");
        }
    }
    return true;
}

} // namespace SaveValueRules

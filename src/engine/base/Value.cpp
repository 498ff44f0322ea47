/*
 * Implements the conversions of a variant value, dispatching on the kind it holds at the moment.
 * Scalar readers convert numbers, booleans and strings into each other, and text is parsed with
 * strtod, which takes the leading number and gives 0 when there is none. The const container
 * readers leave the value alone, while the non-const ones may replace its content. getDescription
 * recurses through vectors and maps and leaves numbers and booleans to asString.
 */
#include "engine/base/Value.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vq {

const Value Value::Null;

namespace {
// The const readers return references, so they need an object that outlives the call when the
// value is of another kind.
const ValueVector emptyVector;
const ValueMap emptyMap;

std::string formatDouble(double v) {
    char buffer[64];
    // Seventeen significant digits are enough to read the same double back; 0.1 is written as
    // 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

template <typename Int>
Int clampToInt(double v) {
    // Only NaN differs from itself. It is caught first because every later comparison with it
    // would be false and it would reach the cast.
    if (v != v) {
        return 0;
    }
    // Casting a double that is out of the integer's range is undefined, so both ends are clamped
    // before the cast. Within the range the fraction is cut off: -3.7 gives -3.
    if (v >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    return static_cast<Int>(v);
}
} // namespace

// Judges the stored kind alone: a boolean or the string "12" is no number here, although asInt
// converts both.
bool Value::isNumber() const {
    const Type t = getType();
    return t == Type::INTEGER || t == Type::FLOAT || t == Type::DOUBLE;
}

int Value::asInt() const {
    switch (getType()) {
    case Type::INTEGER: return std::get<int>(_data);
    case Type::FLOAT: return clampToInt<int>(std::get<float>(_data));
    case Type::DOUBLE: return clampToInt<int>(std::get<double>(_data));
    case Type::BOOLEAN: return std::get<bool>(_data) ? 1 : 0;
    // The text is read as a double first, so "3.9" gives 3 and "1e3" gives 1000, and huge numbers
    // are clamped.
    case Type::STRING: return clampToInt<int>(std::strtod(std::get<std::string>(_data).c_str(), nullptr));
    default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (getType()) {
    case Type::INTEGER: return std::get<int>(_data);
    case Type::FLOAT: return std::get<float>(_data);
    case Type::DOUBLE: return std::get<double>(_data);
    case Type::BOOLEAN: return std::get<bool>(_data) ? 1.0 : 0.0;
    case Type::STRING: return std::strtod(std::get<std::string>(_data).c_str(), nullptr);
    default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (getType()) {
    case Type::INTEGER: return std::get<int>(_data) != 0;
    case Type::FLOAT: return std::get<float>(_data) != 0.0f;
    case Type::DOUBLE: return std::get<double>(_data) != 0.0;
    case Type::BOOLEAN: return std::get<bool>(_data);
    case Type::STRING: {
        const std::string& s = std::get<std::string>(_data);
        // Only these exact texts are false; "0.0" and "False" count as true.
        return !(s.empty() || s == "0" || s == "false");
    }
    default: return false;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::INTEGER: return std::to_string(std::get<int>(_data));
    case Type::FLOAT: {
        char buffer[32];
        // Nine digits bring the same float back; 0.1f is written as 0.100000001.
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(std::get<float>(_data)));
        return buffer;
    }
    case Type::DOUBLE: return formatDouble(std::get<double>(_data));
    case Type::BOOLEAN: return std::get<bool>(_data) ? "true" : "false";
    case Type::STRING: return std::get<std::string>(_data);
    default: return "";
    }
}

const ValueVector& Value::asValueVector() const {
    if (const auto* v = std::get_if<ValueVector>(&_data)) {
        return *v;
    }
    return emptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (const auto* m = std::get_if<ValueMap>(&_data)) {
        return *m;
    }
    return emptyMap;
}

ValueVector& Value::asValueVector() {
    // Whatever was held before is dropped here, so callers who only want to look must go through a
    // const Value.
    if (!std::holds_alternative<ValueVector>(_data)) {
        _data = ValueVector{};
    }
    return std::get<ValueVector>(_data);
}

ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(_data)) {
        _data = ValueMap{};
    }
    return std::get<ValueMap>(_data);
}

std::string Value::getDescription() const {
    switch (getType()) {
    case Type::NONE: return "null";
    case Type::STRING: return "\"" + std::get<std::string>(_data) + "\"";
    case Type::VECTOR: {
        std::string out = "[";
        bool first = true;
        for (const Value& v : std::get<ValueVector>(_data)) {
            out += (first ? "" : ", ") + v.getDescription();
            first = false;
        }
        return out + "]";
    }
    case Type::MAP: {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, v] : std::get<ValueMap>(_data)) {
            out += (first ? "\"" : ", \"") + key + "\": " + v.getDescription();
            first = false;
        }
        return out + "}";
    }
    default: return asString();
    }
}

} // namespace vq

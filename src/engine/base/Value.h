#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace vq {

class Value;
using ValueVector = std::vector<Value>;
// Ordered by key so that written files are stable from one save to the next.
using ValueMap = std::map<std::string, Value>;

// A variant of int, float, double, bool, string, vector and string-keyed map,
// as held by property lists and the save records. The as...() readers convert
// between the scalar kinds and give a neutral value (0, false, "", empty) for
// anything else.
class Value {
public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Value() = default;
    Value(int v) : _data(v) {}
    Value(float v) : _data(v) {}
    Value(double v) : _data(v) {}
    Value(bool v) : _data(v) {}
    Value(const char* v) : _data(std::string(v ? v : "")) {}
    Value(std::string v) : _data(std::move(v)) {}
    Value(ValueVector v) : _data(std::move(v)) {}
    Value(ValueMap v) : _data(std::move(v)) {}

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::NONE; }
    bool isNumber() const;

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // Empty containers when the value holds something else.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Turns the value into a container of that kind (emptying it if it held another) and returns it.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const { return _data == other._data; }

    // A short text for logs and test messages, e.g. {"a": 1, "b": [true]}.
    std::string getDescription() const;

    static const Value Null;

private:
    std::variant<std::monostate, int, float, double, bool, std::string, ValueVector, ValueMap> _data;
};

} // namespace vq

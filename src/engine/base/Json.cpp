/*
 * Parses JSON text and reads typed members out of it. Each reader looks the key up through
 * member(), checks the type and writes its result only after the checks pass, so a caller can fill
 * in a default first and ignore the return value. An absent key is silent, while a present value
 * of the wrong kind is logged. Arrays and objects come back as pointers into the document, valid
 * only while it lives and is not changed.
 */
#include "engine/base/Json.h"

#include "engine/base/Log.h"

#include <cmath>
#include <limits>

namespace vq::json {

namespace {
void logWrongType(const char* context, const char* key, const char* kind) {
    log("%s: \"%s\" is not %s", context ? context : "json", key, kind);
}
} // namespace

bool parse(const std::string& text, rapidjson::Document& doc) {
    doc.Parse<kParseFlags>(text.c_str(), text.size());
    return !doc.HasParseError();
}

const rapidjson::Value* member(const rapidjson::Value& obj, const char* key) {
    // FindMember asserts on anything but an object, so this check must come first.
    if (!obj.IsObject()) {
        return nullptr;
    }
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

bool readInt(const rapidjson::Value& obj, const char* key, int& out, const char* context) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) {
        return false;
    }
    // Holds only for whole numbers that fit an int: 3.0 is stored as a double and 3000000000 is
    // too large, so both are refused.
    if (!v->IsInt()) {
        logWrongType(context, key, "an integer");
        return false;
    }
    out = v->GetInt();
    return true;
}

bool readInt64(const rapidjson::Value& obj, const char* key, long long& out, const char* context) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) {
        return false;
    }
    if (!v->IsInt64()) {
        logWrongType(context, key, "an integer");
        return false;
    }
    out = v->GetInt64();
    return true;
}

bool readDouble(const rapidjson::Value& obj, const char* key, double& out, const char* context) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) {
        return false;
    }
    // Integers pass too: 5 reads as 5.0. Beyond 2^53 an integer may be rounded.
    if (!v->IsNumber()) {
        logWrongType(context, key, "a number");
        return false;
    }
    out = v->GetDouble();
    return true;
}

bool readFloat(const rapidjson::Value& obj, const char* key, float& out, const char* context) {
    // Read into a local first, so that out stays untouched if the range check below fails.
    double d = 0;
    if (!readDouble(obj, key, d, context)) {
        return false;
    }
    // 1e39 is a valid double but exceeds the largest float, about 3.4e38; it is logged and refused
    // before the cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        logWrongType(context, key, "a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool readBool(const rapidjson::Value& obj, const char* key, bool& out, const char* context) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) {
        return false;
    }
    // The numbers 0 and 1 are not accepted as booleans.
    if (!v->IsBool()) {
        logWrongType(context, key, "a boolean");
        return false;
    }
    out = v->GetBool();
    return true;
}

bool readString(const rapidjson::Value& obj, const char* key, std::string& out, const char* context) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) {
        return false;
    }
    if (!v->IsString()) {
        logWrongType(context, key, "a string");
        return false;
    }
    // The explicit length keeps a string whole when it contains an escaped NUL.
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

const rapidjson::Value* readArray(const rapidjson::Value& obj, const char* key, const char* context) {
    const rapidjson::Value* v = member(obj, key);
    // An absent member skips this and returns nullptr unlogged. An empty array is not nullptr, so
    // the two can be told apart.
    if (v && !v->IsArray()) {
        logWrongType(context, key, "an array");
        return nullptr;
    }
    return v;
}

const rapidjson::Value* readObject(const rapidjson::Value& obj, const char* key, const char* context) {
    const rapidjson::Value* v = member(obj, key);
    if (v && !v->IsObject()) {
        logWrongType(context, key, "an object");
        return nullptr;
    }
    return v;
}

} // namespace vq::json

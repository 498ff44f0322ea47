#pragma once

// RapidJSON with the project's rules: parsing is iterative (deep nesting
// cannot exhaust the stack) and every read checks the type, so a value of the
// wrong kind reads as absent instead of asserting.

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <string>

namespace vq::json {

constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

// Parses text into doc; false on a syntax error (doc.GetParseError() tells which).
bool parse(const std::string& text, rapidjson::Document& doc);

// The member, or nullptr when obj is not an object or has no such member.
const rapidjson::Value* member(const rapidjson::Value& obj, const char* key);

// Typed reads of a member. They return false and leave out untouched when the
// member is absent; when it is present with another type they also log
// "<context>: "<key>" is not <kind>" (context names the file), so wrong-typed
// data is seen, not trusted.
bool readInt(const rapidjson::Value& obj, const char* key, int& out, const char* context);
bool readInt64(const rapidjson::Value& obj, const char* key, long long& out, const char* context);
bool readDouble(const rapidjson::Value& obj, const char* key, double& out, const char* context);
bool readFloat(const rapidjson::Value& obj, const char* key, float& out, const char* context);
bool readBool(const rapidjson::Value& obj, const char* key, bool& out, const char* context);
bool readString(const rapidjson::Value& obj, const char* key, std::string& out, const char* context);
// The member when it is an array / an object, else nullptr (logged when present with another type).
const rapidjson::Value* readArray(const rapidjson::Value& obj, const char* key, const char* context);
const rapidjson::Value* readObject(const rapidjson::Value& obj, const char* key, const char* context);

} // namespace vq::json

#pragma once

#include <string>

// The numbers of scene-script arguments, read the way authors expect (whole
// numbers as atoi, reals as strtod, text that is no number as 0) but never
// into a value the game cannot use: whole numbers are held to the int range,
// and a real that a float cannot hold (nan, inf, 1e308) reads as 0 with one
// log line naming where it stood.
namespace ScriptNumbers {

// The largest size factor of a picture or character on stage (either sign).
constexpr float kMaxStageScale = 10.0f;
// The largest size factor of a message's letters ([f scale=...]).
constexpr float kMaxLetterScale = 4.0f;

int readInt(const std::string& text);
// what names the command and argument for the log line, e.g. "bgeffect_set argument 2".
float readReal(const std::string& text, const char* what);
// An empty text gives fallback.
float readReal(const std::string& text, float fallback, const char* what);
// A size factor held to [-limit, limit], logged when it is cut.
float boundScale(float scale, float limit, const char* what);

// a + b held to the int range.
int addSaturated(int a, int b);
// v mod m as C's % gives it (sign of v); false when m is 0. Never traps, also for INT_MIN % -1.
bool remainder(int v, int m, int* result);

} // namespace ScriptNumbers

/*
 * Converts script text to numbers and does range-safe arithmetic on them, with no shared state.
 * Whole numbers are clamped silently, while unusable reals and oversized scales are replaced and
 * logged.
 */
#include "story/ScriptNumbers.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace ScriptNumbers {

int readInt(const std::string& text) {
    // strtoll saturates where atoi would overflow (undefined behaviour).
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float readReal(const std::string& text, const char* what) {
    // Narrowed before the check, so 1e308, finite as a double, is caught too.
    const float value = static_cast<float>(std::strtod(text.c_str(), nullptr));
    if (!std::isfinite(value)) {
        vq::log("%s: \"%s\" is not a usable number; 0 is used", what, text.c_str());
        return 0;
    }
    return value;
}

float readReal(const std::string& text, float fallback, const char* what) {
    // Only empty text gives the fallback; "abc" still reads as 0.
    return text.empty() ? fallback : readReal(text, what);
}

float boundScale(float scale, float limit, const char* what) {
    if (!std::isfinite(scale)) {
        vq::log("%s: a scale of %f is not usable; 1 is used", what, static_cast<double>(scale));
        return 1;
    }
    if (std::fabs(scale) <= limit) {
        return scale;
    }
    // The sign survives the cut: -12 with limit 10 becomes -10.
    const float bounded = std::copysign(limit, scale);
    vq::log("%s: a scale of %g is cut to %g", what, static_cast<double>(scale), static_cast<double>(bounded));
    return bounded;
}

int addSaturated(int a, int b) {
    // Widening a first makes the addition 64-bit, so INT_MAX + 1 cannot overflow before the clamp.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

bool remainder(int v, int m, int* result) {
    if (m == 0) {
        // *result stays unwritten here, so check the return value before using it.
        return false;
    }
    // In 64 bits INT_MIN % -1 is 0, as it is in arithmetic, instead of a trap.
    *result = static_cast<int>(static_cast<long long>(v) % m);
    return true;
}

} // namespace ScriptNumbers

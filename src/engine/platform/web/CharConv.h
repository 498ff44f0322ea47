#pragma once

// The C++ library of the browser toolchain (libc++ 14) converts only
// integers with std::from_chars and std::to_chars; the engine reads and
// writes reals with them too (locale-free, shortest round trip). The browser
// build includes this header in every file (cmake/Web.cmake) to supply the
// float and double forms with the same results; native builds never see it.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

namespace velquor_web {

template <typename Real>
inline from_chars_result parseReal(const char* first, const char* last, Real& value) {
    // As from_chars: no leading blank or '+', and no hexadecimal form (a
    // "0x" reads as the number 0 followed by the rest).
    if (first >= last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r')) {
        return {first, errc::invalid_argument};
    }
    std::string text(first, last);
    const size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
        text.resize(digits + 1);
    }
    // The page's C library knows only the "C" locale, so strtod reads '.' as
    // the decimal point whatever the player's language.
    errno = 0;
    char* end = nullptr;
    const Real parsed = is_same_v<Real, float> ? strtof(text.c_str(), &end) : strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {ptr, errc::result_out_of_range}; // the value is left alone, as from_chars does
    }
    value = parsed;
    return {ptr, errc()};
}

template <typename Real>
inline to_chars_result formatReal(char* first, char* last, Real value) {
    // The fewest significant digits that read back as the same value, in the
    // shorter of the fixed and the scientific form (fixed on a tie).
    char best[64] = "";
    for (int precision = 1; precision <= 17; ++precision) {
        char scientific[64];
        std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, static_cast<double>(value));
        const Real back = is_same_v<Real, float> ? strtof(scientific, nullptr) : strtod(scientific, nullptr);
        if (back != value && precision < 17) {
            continue;
        }
        const char* e = std::strchr(scientific, 'e');
        const int exponent = e ? std::atoi(e + 1) : 0;
        const int decimals = precision - 1 - exponent > 0 ? precision - 1 - exponent : 0;
        char fixed[400];
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        // "%e" writes "1.5e+00"; from to_chars comes "1.5e+00" too, without trailing zeros to trim.
        std::snprintf(best, sizeof best, "%s", std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific);
        break;
    }
    const size_t length = std::strlen(best);
    if (static_cast<size_t>(last - first) < length) {
        return {last, errc::value_too_large};
    }
    std::memcpy(first, best, length);
    return {first + length, errc()};
}

} // namespace velquor_web

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return velquor_web::parseReal(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return velquor_web::parseReal(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return velquor_web::formatReal(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return velquor_web::formatReal(first, last, value);
}

} // namespace std

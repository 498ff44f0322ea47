#pragma once

#include <string>

namespace vq::StringUtils {

// UTF-8 <-> UTF-16. Invalid UTF-8 bytes become U+FFFD; lone surrogates likewise.
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);
// Length of the text in UTF-16 units (the unit letter indices are counted in).
size_t utf16Length(const std::string& utf8);

std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vq::StringUtils

#pragma once

#include <string>
#include <string_view>

namespace vq::StringUtils {

// UTF-8 <-> UTF-16. Invalid UTF-8 bytes become U+FFFD; lone surrogates likewise.
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);
// Length of the text in UTF-16 units (the unit letter indices are counted in).
size_t utf16Length(const std::string& utf8);
// Whether utf8ToUtf16 reads every byte as part of a letter, so that the way
// back gives the same bytes: no stray or missing continuation byte, no
// overlong form, no surrogate and nothing past U+10FFFF.
bool isWellFormedUtf8(std::string_view text);
// The bytes of the well-formed letter that starts text[at], or 0 when none does.
size_t wellFormedLetterSize(std::string_view text, size_t at);

std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vq::StringUtils

#include "engine/base/StringUtils.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <vector>

namespace vq::StringUtils {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at i and advances i; malformed input yields U+FFFD and skips one byte.
char32_t decodeUtf8(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // The sum is the index of the sequence's last byte, so a sequence cut off by the end of the
    // string is rejected before any byte past it is read.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by the number of extra bytes: the smallest code point that needs that length. The
    // bytes C0 80 decode to 0 with one extra byte, which is below 0x80, so this overlong form is
    // refused.
    static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

} // namespace

// Both conversions write into a buffer sized for the worst case and trim it
// after: message texts go through them once per message and per letter run.
std::u16string utf8ToUtf16(const std::string& utf8) {
    // Every UTF-16 unit comes from at least one byte (a pair from four).
    std::u16string out(utf8.size(), u'\0');
    char16_t* dst = out.data();
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = utf8.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            *dst++ = lead;
            ++i;
            continue;
        }
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 gives v = 0xF600: the top bits 0x3D make 0xD83D and the low ten bits 0x200
            // make 0xDE00.
            const char32_t v = cp - 0x10000;
            *dst++ = static_cast<char16_t>(0xD800 + (v >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            *dst++ = static_cast<char16_t>(cp);
        }
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

std::string utf16ToUtf8(const std::u16string& utf16) {
    // A unit gives at most three bytes; a pair of two units gives four.
    std::string out(utf16.size() * 3, '\0');
    char* dst = out.data();
    const auto put = [&dst](unsigned value) { *dst++ = static_cast<char>(value); };
    const size_t size = utf16.size();
    for (size_t i = 0; i < size; ++i) {
        char32_t cp = utf16[i];
        if (cp < 0x80) {
            put(cp);
            continue;
        }
        // The bounds test comes before the look at the next unit. A high surrogate without a low
        // one after it falls to the next branch and uses up only itself, so the following unit is
        // still read normally.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < size && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x800) {
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        } else {
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

size_t wellFormedLetterSize(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t extra = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        // Neither an overlong form nor a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        // Neither an overlong form nor past U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Cut off by the end of the text, or a second byte out of range.
    if (at + extra >= text.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t k = 2; k <= extra; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return extra + 1;
}

bool isWellFormedUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        // Runs of ASCII, the bulk of most texts, eight bytes at a time.
        while (i + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            if (word & 0x8080808080808080ull) {
                break;
            }
            i += 8;
        }
        if (i >= size) {
            break;
        }
        const size_t letter = wellFormedLetterSize(text, i);
        if (letter == 0) {
            return false;
        }
        i += letter;
    }
    return true;
}

size_t utf16Length(const std::string& utf8) {
    size_t length = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        length += decodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    }
    return length;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // Measuring uses up an argument list, so the first vsnprintf works on a copy and args stays
    // fresh for the real write.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (length > 0) {
        // The extra byte holds the terminator that vsnprintf writes; it is not copied into the
        // result. A zero or negative length skips this block and gives an empty string.
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
        out.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return out;
}

} // namespace vq::StringUtils

/*
 * Turns text into a form fit to echo in a log line, one UTF-8 letter at a time. Both public
 * functions loop over shownLetter, which has sequenceLength decode and check the letter, then
 * hands back the letter itself or an escape together with the number of source bytes it used up.
 * One loop escapes backslashes and limits the length; the other keeps tabs and backslashes and
 * cuts nothing. No state is kept between calls.
 */
#include "engine/base/LogText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace vq {

namespace {

// Length of the well-formed UTF-8 sequence at `at`, or 0.
size_t sequenceLength(const std::string& text, size_t at, uint32_t& codePoint) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    uint32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, codePoint = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, codePoint = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before the loop reads its missing
    // bytes.
    if (at + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
        codePoint = codePoint << 6 | (byte(at + i) & 0x3Fu);
    }
    // Refuses overlong forms, surrogates and values past the end of Unicode. C0 AF decodes to
    // 0x2F, below the two-byte minimum of 0x80, so it does not pass for a slash.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Letters a terminal would act on or that turn the rest of the line around.
bool isHiddenControl(uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0x200E || c == 0x200F || c == 0x061C;
}

std::string escapeByte(unsigned char c) {
    switch (c) {
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    case '\\':
        return "\\\\";
    default:
        break;
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
    return buffer;
}

// The letter at `at` as it is shown, and its length in the text. A tab and a
// backslash are kept as they are when asked.
size_t shownLetter(const std::string& text, size_t at, bool keepTabAndBackslash, std::string& piece) {
    uint32_t codePoint = 0;
    const size_t length = sequenceLength(text, at, codePoint);
    // Only the one bad byte is used up, so a good letter right behind it is still recognised.
    if (length == 0) {
        piece = escapeByte(static_cast<unsigned char>(text[at]));
        return 1;
    }
    const bool kept = keepTabAndBackslash && (codePoint == '\t' || codePoint == '\\');
    if (!kept && (codePoint < 0x20 || codePoint == 0x7F || codePoint == '\\')) {
        piece = escapeByte(static_cast<unsigned char>(codePoint));
    } else if (isHiddenControl(codePoint)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "\\u{%04x}", static_cast<unsigned>(codePoint));
        piece = buffer;
    } else {
        piece = text.substr(at, length);
    }
    return length;
}

} // namespace

std::string printableText(const std::string& text, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    size_t at = 0;
    std::string piece;
    while (at < text.size()) {
        const size_t length = shownLetter(text, at, false, piece);
        // The limit counts escaped output, the note counts source bytes. With maxBytes 3, "ab", a
        // line feed and "cd" give "ab"; the two-character escape would make 4, so the note says +3
        // bytes. Pieces are added whole, so neither a letter nor an escape is split.
        if (out.size() + piece.size() > maxBytes) {
            out += "… (+" + std::to_string(text.size() - at) + " bytes)";
            return out;
        }
        out += piece;
        at += length;
    }
    return out;
}

std::string terminalSafeLine(const std::string& line) {
    // Most lines need nothing: they are passed on without being rebuilt letter by letter.
    const bool plain = std::all_of(line.begin(), line.end(), [](char c) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could compare as
        // negative.
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x7F) || byte == '\t';
    });
    if (plain) {
        return line;
    }
    std::string out;
    out.reserve(line.size() + 16);
    std::string piece;
    for (size_t at = 0; at < line.size();) {
        at += shownLetter(line, at, true, piece);
        out += piece;
    }
    return out;
}

} // namespace vq

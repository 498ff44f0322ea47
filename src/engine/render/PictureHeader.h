#pragma once

#include <cstddef>
#include <cstdint>

namespace vq {

// What a picture's header says about it, read without decoding a pixel, so
// that a picture can be refused before its decoder allocates for it.
struct PictureHeader {
    enum class Kind { UNKNOWN, PNG, JPEG };
    Kind kind = Kind::UNKNOWN;
    // 0 when the header is cut short or gives no size.
    uint32_t width = 0;
    uint32_t height = 0;

    // Reads a PNG's IHDR or a JPEG's start-of-frame segment.
    static PictureHeader read(const uint8_t* data, size_t size);
};

} // namespace vq

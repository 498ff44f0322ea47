#include "engine/render/PictureHeader.h"

#include <cstring>

namespace vq {

namespace {

uint32_t bigEndian16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

uint32_t bigEndian32(const uint8_t* p) { return bigEndian16(p) << 16 | bigEndian16(p + 2); }

// The start-of-frame markers that carry the frame's size (every coding
// process; C4, C8 and CC are other segments).
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void readJpeg(const uint8_t* data, size_t size, PictureHeader& header) {
    size_t at = 2; // after the start-of-image marker
    while (at + 1 < size) {
        if (data[at] != 0xFF) {
            return; // not a marker where one belongs
        }
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at; // a fill byte
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // markers without a segment
        }
        if (marker == 0xD9 || marker == 0xDA || at + 2 > size) {
            return; // the image data (or its end) came before any frame size
        }
        const size_t length = bigEndian16(data + at);
        if (length < 2) {
            return;
        }
        if (isStartOfFrame(marker)) {
            // length, precision, height, width
            if (at + 7 > size) {
                return;
            }
            header.height = bigEndian16(data + at + 3);
            header.width = bigEndian16(data + at + 5);
            return;
        }
        at += length;
    }
}

} // namespace

PictureHeader PictureHeader::read(const uint8_t* data, size_t size) {
    PictureHeader header;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) {
        header.kind = Kind::PNG;
        // The first chunk must be IHDR: length (13), type, width, height.
        if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
            header.width = bigEndian32(data + 16);
            header.height = bigEndian32(data + 20);
        }
    } else if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        header.kind = Kind::JPEG;
        readJpeg(data, size, header);
    }
    return header;
}

} // namespace vq

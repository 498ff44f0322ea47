#pragma once

#include "engine/base/Color.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vq {

// Decoded pixels in memory: RGBA bytes, rows from the top, no padding.
// A plain value: decoding and encoding touch no engine state, so a picture
// may be decoded on any thread and handed to the main thread for upload.
class Image {
public:
    Image() = default;

    // Decodes PNG or JPEG bytes. False (image left empty) when they are not a picture.
    // `sourceName` only names the picture in log lines.
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& sourceName = "<memory>");
    // Reads the file through FileUtils and decodes it. A missing file logs one line.
    bool initWithImageFile(const std::string& filename);
    // Takes width * height * 4 RGBA bytes (or fills with transparent black when pixels is null).
    bool initWithRawData(int width, int height, const uint8_t* pixels = nullptr);

    bool isEmpty() const { return _width <= 0 || _height <= 0; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<uint8_t>& getData() const { return _pixels; }
    std::vector<uint8_t>& getData() { return _pixels; }

    // Out-of-range reads give transparent black.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& color);

    // Writes PNG or JPEG chosen by the extension (".png", ".jpg", ".jpeg", any case)
    // to a full path whose folder exists. JPEG drops the alpha channel.
    bool saveToFile(const std::string& fullPath, int jpegQuality = 90) const;
    // The same picture encoded in memory (JPEG or PNG); `sourceName` only names it in log lines.
    bool encode(bool jpeg, std::string& out, int jpegQuality = 90, const std::string& sourceName = "<memory>") const;

    // Frees the pixels.
    void clear();

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace vq

#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextureHandle.h"

#include <memory>
#include <string>

namespace vq {

// A picture ready to draw: its size, its filtering and the renderer's copy of
// its pixels. The copy is made on the first draw, on the main thread, so a
// texture can be made before any renderer exists. A texture read from a file
// lets its own pixels go after the upload and reads the file again should a
// new renderer need them; one made from pixels in memory keeps them.
//
// Textures are made, drawn and released on the main thread.
class Texture2D : public Ref {
public:
    enum class Filter {
        LINEAR,  // smooth when scaled (the default)
        NEAREST, // hard pixel edges: pixel art scaled up
    };

    // Autoreleased; nullptr for an empty image. `path` is the full path of the
    // file the pixels came from ("" for pixels made in memory).
    static Texture2D* createWithImage(const Image& image, const std::string& path = "");

    Texture2D() = default;
    ~Texture2D() override;

    bool initWithImage(Image image, const std::string& path = "");
    // Replaces the pixels (any size); the next draw uploads them.
    bool updateWithImage(Image image);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // In design points (the content scale is 1: one pixel is one point).
    Size getContentSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    const std::string& getPath() const { return _path; }
    // Different for every set of pixels a texture has held in this process (0: none yet).
    uint64_t getContentId() const { return _contentId; }

    void setAliasTexParameters() { _filter = Filter::NEAREST; }
    void setAntiAliasTexParameters() { _filter = Filter::LINEAR; }
    bool isAntialiased() const { return _filter == Filter::LINEAR; }
    Filter getFilter() const { return _filter; }

    // --- for renderer back-ends ---
    TextureHandle* getHandle() const { return _handle.get(); }
    void setHandle(std::unique_ptr<TextureHandle> handle);
    // The pixels to upload: the kept ones, or the file decoded again. Null when neither works.
    const Image* acquirePixels();
    // After an upload: a texture backed by a file lets its pixels go.
    void releasePixelsAfterUpload();
    bool hasPixelsInMemory() const { return !_pixels.isEmpty(); }

private:
    int _width = 0;
    int _height = 0;
    uint64_t _contentId = 0;
    std::string _path;
    Filter _filter = Filter::LINEAR;
    Image _pixels;
    std::unique_ptr<TextureHandle> _handle;
    bool _reloadFailed = false;
};

} // namespace vq

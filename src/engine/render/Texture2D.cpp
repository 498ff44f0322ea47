/*
 * Keeps a picture's pixels in step with the handle to their uploaded copy. New pixels drop the old
 * handle; a back-end then takes them from acquirePixels, stores its own handle and calls
 * releasePixelsAfterUpload, which frees them only when there is a path to read them from again. A
 * later acquirePixels goes back to that file.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"

#include <utility>

namespace vq {

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& path) {
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image, path)) {
        // Nobody else holds the object yet, so it is deleted directly rather than released.
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() = default;

bool Texture2D::initWithImage(Image image, const std::string& path) {
    if (image.isEmpty()) {
        log("texture %s: the image is empty", path.empty() ? "<memory>" : path.c_str());
        return false;
    }
    _path = path;
    return updateWithImage(std::move(image));
}

bool Texture2D::updateWithImage(Image image) {
    if (image.isEmpty()) {
        return false;
    }
    _width = image.getWidth();
    _height = image.getHeight();
    _pixels = std::move(image);
    static uint64_t s_nextContentId = 0; // main thread only, like every texture
    _contentId = ++s_nextContentId;
    // The handle was made from the previous pixels; keeping it would go on showing them.
    _handle.reset();
    _reloadFailed = false;
    return true;
}

void Texture2D::setHandle(std::unique_ptr<TextureHandle> handle) { _handle = std::move(handle); }

const Image* Texture2D::acquirePixels() {
    if (!_pixels.isEmpty()) {
        return &_pixels;
    }
    if (_path.empty() || _reloadFailed) {
        return nullptr;
    }
    Image reloaded;
    if (!reloaded.initWithImageFile(_path) || reloaded.getWidth() != _width || reloaded.getHeight() != _height) {
        // Texture rectangles were cut for the old size; a changed file cannot stand in.
        log("texture %s could not be read again for a new renderer", _path.c_str());
        // Remembered so that later calls neither read the file nor log again; updateWithImage
        // clears it.
        _reloadFailed = true;
        return nullptr;
    }
    _pixels = std::move(reloaded);
    return &_pixels;
}

void Texture2D::releasePixelsAfterUpload() {
    if (!_path.empty()) {
        _pixels.clear();
    }
}

} // namespace vq

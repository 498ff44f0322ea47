#include "engine/render/Renderer.h"

#include "engine/render/Image.h"

#include <utility>

namespace vq {

bool Renderer::readPixels(Image& out) {
    out.clear();
    return false;
}

void Renderer::requestCapture(CaptureCallback callback) {
    if (callback) {
        _captureRequests.push_back(std::move(callback));
    }
}

void Renderer::runCaptureRequests() {
    if (_captureRequests.empty()) {
        return;
    }
    // A callback may ask for the next frame's capture; that one waits for the next frame.
    std::vector<CaptureCallback> requests = std::move(_captureRequests);
    _captureRequests.clear();
    Image pixels;
    const bool ok = readPixels(pixels);
    for (auto& request : requests) {
        // Each callback gets its own copy only when there are several: they may take the pixels.
        if (requests.size() == 1) {
            request(ok, pixels);
        } else {
            Image copy = pixels;
            request(ok, copy);
        }
    }
}

void Renderer::failCaptureRequests() {
    std::vector<CaptureCallback> requests = std::move(_captureRequests);
    _captureRequests.clear();
    Image none;
    for (auto& request : requests) {
        request(false, none);
    }
}

} // namespace vq

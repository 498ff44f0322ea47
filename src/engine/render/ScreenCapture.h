#pragma once

#include <functional>
#include <string>

namespace vq::utils {

// Writes the screen as it looks once the current frame is drawn to a PNG or
// JPEG file (chosen by the extension; a relative name lands in the writable
// folder) and then calls back on the main thread, at the start of the next
// frame, with the outcome and the file's full path. Without a renderer, or
// when the frame cannot be read or written, the callback hears false.
//
// Runs on the main thread. (Headless runs that write a frame of their own can
// also read it directly: Renderer::readPixels, then Image::saveToFile.)
void captureScreen(std::function<void(bool ok, const std::string& fullPath)> callback, const std::string& filename);

} // namespace vq::utils

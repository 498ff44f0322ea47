/*
 * Runs the application by handing it to the browser's frame loop.
 */
#include "engine/platform/Application.h"
#include "engine/platform/web/WebFrameLoop.h"

namespace vq {

int Application::run() { return WebFrameLoop::start(*this); }

} // namespace vq

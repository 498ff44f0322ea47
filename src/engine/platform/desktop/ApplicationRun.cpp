/*
 * Runs the application through a FrameLoop that lives for this call.
 */
#include "engine/platform/Application.h"
#include "engine/platform/desktop/FrameLoop.h"

namespace vq {

int Application::run() {
    FrameLoop loop(*this);
    return loop.run();
}

} // namespace vq

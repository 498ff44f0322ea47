#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"

#include <string>

// The decisions of the launch that depend on nothing but their inputs.
namespace LaunchRules {

struct DisplayLayout {
    vq::Size designSize;
    vq::ResolutionPolicy policy = vq::ResolutionPolicy::NO_BORDER;
    std::string imagesPath;
    bool is43 = false;
};

// Design resolution, fit policy and picture folder for a platform and a
// frame size in pixels.
DisplayLayout chooseDisplayLayout(vq::Application::Platform platform, const vq::Size& frameSize);

// Whole minutes from lastDateTime to now, truncated toward zero.
int minutesSinceLastPlay(int now, int lastDateTime);

// Frame interval of the high-performance option (60 fps) or the default (30 fps).
float frameInterval(bool highPerformance);

} // namespace LaunchRules

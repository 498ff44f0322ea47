#pragma once

#include "engine/platform/Application.h"

namespace vq {

// Runs the demo scene as the whole program: a view titled "Velquor demo",
// the portrait design size with letterboxing, 60 frames a second.
class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace vq

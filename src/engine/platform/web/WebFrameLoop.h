#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/desktop/SdlEventHandler.h"

#include <memory>

namespace vq {

class SdlRenderer;
class WindowView;

// Runs an application in a browser page: starts SDL on the page's canvas,
// launches the game and hands the frames to the browser, which calls step()
// once per display refresh (requestAnimationFrame) for as long as the page
// lives. Nothing blocks: a browser tab whose script does not return is frozen.
//
// Frame times are the real time between refreshes, at most a quarter of a
// second after a stall. With VELQUOR_FIXED_STEP=1 in the environment (the
// page's ?fixed query) every frame advances by the director's animation
// interval exactly, as in the headless mode, so a browser test is repeatable.
class WebFrameLoop {
public:
    // Starts the loop; returns only when the game could not start (with the
    // exit code). On success the browser owns the loop from then on and
    // control never comes back: the caller's stack (the application object
    // and everything main() holds) stays alive with the page.
    static int start(Application& app);

private:
    explicit WebFrameLoop(Application& app);
    bool launch();
    void step();
    static void stepThunk(void* loop);

    Application& _app;
    RunConfig _config;
    WindowView* _view = nullptr; // the director holds it
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<SdlEventHandler> _events;
    double _last = 0;
    bool _fixedStep = false;
    int _frame = 0;
};

} // namespace vq

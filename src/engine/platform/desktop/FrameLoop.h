#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/desktop/InputScript.h"

#include <memory>

namespace vq {

class SdlRenderer;
class View;

// Runs an application: starts what the mode needs, launches the game, then
// steps the director frame by frame until the game ends, the player quits or
// the frame limit is reached, and lets everything go again.
//
// Frames are counted from 1. Scripted input of frame N is played before
// frame N's update; screenshots of frame N are written after it is drawn.
//
// Headless: no video subsystem and no sound device (SDL's dummy audio
// driver); each frame advances the clock by the director's animation
// interval exactly and follows the previous one at once.
//
// Window: frames are paced at the animation interval with the real time
// between them; a frame whose scene did not change is not drawn again, so a
// still screen costs little. Closing the window sends the application to the
// background first (so that it saves, as a phone app does before it is
// stopped).
class FrameLoop {
public:
    explicit FrameLoop(Application& app);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The process exit code: 0 done, 1 could not start (or a screenshot
    // could not be written), 2 a malformed input file.
    int run();

private:
    bool loadInput();
    bool startVideo();
    bool prepareView();
    int runHeadless();
    int runWindow();
    void playInput(int frame);
    // Headless: reads the frame back after it was drawn.
    void writeScreenshots(int frame);
    // Window: asks the renderer for the frame's pixels at the end of its draw.
    void requestScreenshots(int frame);
    bool reachedLimit(int frame) const;
    void shutdown();

    Application& _app;
    RunConfig _config;
    InputScript _input;
    View* _view = nullptr; // the director holds it
    std::unique_ptr<SdlRenderer> _renderer;
    bool _videoStarted = false;
    bool _screenshotFailed = false;
};

} // namespace vq

#include "engine/platform/desktop/FrameLoop.h"

#include "engine/audio/AudioSystem.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/platform/desktop/HeadlessView.h"
#include "engine/platform/desktop/InputRouter.h"
#include "engine/platform/desktop/SdlEventHandler.h"
#include "engine/platform/desktop/WindowView.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vq {

namespace {

// The longest step a window frame hands to the game: after a stall (a
// dragged window, a breakpoint) time jumps by at most this much.
constexpr double kMaxWindowStep = 0.25;
// While minimised the loop only serves the main-thread queue, a few times a second.
constexpr int kAwayWaitMs = 100;

bool saveImage(const Image& image, const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path = fs::absolute(file, ec);
    if (ec) {
        return false;
    }
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
    }
    return image.saveToFile(path.string());
}

// The window system may have lost what was shown, or the frame changed size:
// the next frame is drawn and shown whole.
bool windowNeedsWholeFrame(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) {
        return false;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        return true;
    default:
        return false;
    }
}

} // namespace

FrameLoop::FrameLoop(Application& app) : _app(app), _config(app.getRunConfig()) {}

FrameLoop::~FrameLoop() { shutdown(); }

bool FrameLoop::loadInput() {
    if (_config.inputFile.empty()) {
        return true;
    }
    std::vector<std::string> errors;
    if (_input.loadFile(_config.inputFile, errors)) {
        return true;
    }
    for (const std::string& error : errors) {
        std::fprintf(stderr, "velquor: %s: %s\n", printableText(_config.inputFile).c_str(), error.c_str());
    }
    return false;
}

bool FrameLoop::startVideo() {
    auto noDisplay = [](const std::string& why) {
        std::fprintf(stderr, "velquor: cannot open a window (%s); use --headless to run without a display.\n",
                     why.c_str());
        return false;
    };
    // SDL would fall back to a driver that draws nowhere; a window nobody can
    // see is a failure here unless the driver was asked for by name (tests).
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const bool explicitDriver = requested && *requested;
    if (!explicitDriver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        return noDisplay("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    // Long Japanese compositions arrive whole with the extended editing event.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return noDisplay(SDL_GetError());
    }
    _videoStarted = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!explicitDriver && (driver == "offscreen" || driver == "dummy")) {
        return noDisplay("no window system, only SDL's " + driver + " driver");
    }
    return true;
}

bool FrameLoop::prepareView() {
    Director* director = Director::getInstance();
    if (!director->getView()) {
        View* view = View::create("Velquor");
        if (!view) {
            return false;
        }
        director->setView(view);
    }
    _view = director->getView();
    if (_config.headless) {
        const Size frame = _view->getFrameSize();
        _renderer = SdlRenderer::createOffscreen(static_cast<int>(frame.width), static_cast<int>(frame.height), _view);
    } else {
        auto* window = dynamic_cast<WindowView*>(_view);
        if (!window) {
            std::fprintf(stderr, "velquor: the game made a view that is not a window\n");
            return false;
        }
        _renderer = SdlRenderer::createForWindow(window->getWindow(), _view);
    }
    if (!_renderer) {
        std::fprintf(stderr, "velquor: no renderer for the %s\n", _config.headless ? "offscreen frame" : "window");
        return false;
    }
    // VELQUOR_PARTIAL_REDRAW=0 draws every frame whole (to compare, or to rule the partial redraw out).
    if (const char* partial = std::getenv("VELQUOR_PARTIAL_REDRAW"); partial && std::string(partial) == "0") {
        _renderer->setPartialRedraw(false);
        log("renderer: every frame is drawn whole (VELQUOR_PARTIAL_REDRAW=0)");
    }
    director->setRenderer(_renderer.get());
    IMEDispatcher::getInstance()->setView(_view);
    return true;
}

int FrameLoop::run() {
    if (!loadInput()) {
        return 2;
    }
    if (_config.headless) {
        // Nothing of a headless run may reach a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else if (!startVideo()) {
        return 1;
    }

    _app.initGLContextAttrs();
    const unsigned long errorsBefore = errorLineCount();
    if (!_app.applicationDidFinishLaunching()) {
        // A launch that said why it failed needs no second line.
        if (errorLineCount() == errorsBefore) {
            std::fprintf(stderr, "velquor: the game could not start\n");
        }
        return 1;
    }
    if (!prepareView()) {
        return 1;
    }
    const int code = _config.headless ? runHeadless() : runWindow();
    shutdown();
    return code != 0 ? code : _screenshotFailed ? 1 : 0;
}

bool FrameLoop::reachedLimit(int frame) const { return _config.maxFrames > 0 && frame >= _config.maxFrames; }

void FrameLoop::playInput(int frame) {
    for (const InputEvent& event : _input.eventsForFrame(frame)) {
        if (!InputRouter::play(event)) {
            log("input line %d: no text field has the focus; '%s' was not typed", event.line,
                printableText(event.text).c_str());
        }
    }
}

void FrameLoop::writeScreenshots(int frame) {
    for (const auto& [shotFrame, file] : _config.screenshots) {
        if (shotFrame != frame) {
            continue;
        }
        Image pixels;
        if (!_renderer->readPixels(pixels) || !saveImage(pixels, file)) {
            std::fprintf(stderr, "velquor: the screenshot of frame %d could not be written to %s\n", frame,
                         printableText(file).c_str());
            _screenshotFailed = true;
        }
    }
}

void FrameLoop::requestScreenshots(int frame) {
    for (const auto& [shotFrame, file] : _config.screenshots) {
        if (shotFrame != frame) {
            continue;
        }
        // The frame must really be drawn to be read.
        Director::markSceneDirty();
        _renderer->requestCapture([this, frame, path = file](bool ok, Image& pixels) {
            if (!ok || !saveImage(pixels, path)) {
                std::fprintf(stderr, "velquor: the screenshot of frame %d could not be written to %s\n", frame,
                             printableText(path).c_str());
                _screenshotFailed = true;
            }
        });
    }
}

int FrameLoop::runHeadless() {
    Director* director = Director::getInstance();
    for (int frame = 1;; ++frame) {
        playInput(frame);
        director->mainLoop(director->getAnimationInterval());
        writeScreenshots(frame);
        if (director->isEnding() || reachedLimit(frame)) {
            break;
        }
    }
    return 0;
}

int FrameLoop::runWindow() {
    Director* director = Director::getInstance();
    auto* window = static_cast<WindowView*>(_view);
    SdlEventHandler events(window);
    director->setDrawOnlyWhenDirty(true);
    Director::markSceneDirty();

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    double last = now();
    double next = last;
    bool quit = false;
    for (int frame = 1; !quit; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (windowNeedsWholeFrame(event)) {
                _renderer->invalidateFrame();
            }
            if (!events.handle(event)) {
                quit = true;
            }
        }
        if (quit) {
            break;
        }
        if (events.isWindowAway() || director->isAnimationStopped()) {
            // Nothing is drawn: wait for the window to come back, serving the
            // main-thread queue now and then.
            (void)SDL_WaitEventTimeout(nullptr, kAwayWaitMs); // an event wakes the loop at once
            director->mainLoop(0);
            last = next = now();
            --frame; // away time is not part of the frame count
            continue;
        }

        playInput(frame);
        requestScreenshots(frame);
        const double start = now();
        const double dt = std::clamp(start - last, 0.0, kMaxWindowStep);
        last = start;
        director->mainLoop(static_cast<float>(dt));
        if (director->isEnding() || reachedLimit(frame)) {
            break;
        }

        // Sleep until the next frame is due; a late frame does not try to catch up.
        const double interval = std::max(0.001, static_cast<double>(director->getAnimationInterval()));
        next += interval;
        const double remaining = next - now();
        if (remaining > 0) {
            SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
        } else if (remaining < -interval) {
            next = now();
        }
    }
    if (quit && !_app.isInBackground()) {
        // A phone app is sent to the background before it is stopped; doing
        // the same here makes the game save when the window is closed.
        InputRouter::enterBackground();
    }
    return 0;
}

void FrameLoop::shutdown() {
    Director* director = Director::getInstance();
    if (_renderer) {
        director->setRenderer(nullptr);
        // Scenes, listeners and the view go first; their textures forget the
        // renderer's copies when the renderer goes.
        director->reset();
        AutoreleasePool::current().clear();
        _renderer.reset();
    }
    IMEDispatcher::getInstance()->setView(nullptr);
    _view = nullptr;
    AudioSystem::shutdown();
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _videoStarted = false;
    }
}

} // namespace vq

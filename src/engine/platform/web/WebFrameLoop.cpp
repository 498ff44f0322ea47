#include "engine/platform/web/WebFrameLoop.h"

#include "engine/base/Log.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/platform/desktop/InputRouter.h"
#include "engine/platform/desktop/WindowView.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vq {

namespace {

// The longest step a frame hands to the game: a tab that was throttled or
// stopped in a debugger jumps by at most this much.
constexpr double kMaxStep = 0.25;

// Whether the tab is hidden, as the page tells it (velquor_web_away).
bool pageAway = false;
// Every frame drawn whole, changed or not (velquor_web_draw_every_frame): a
// frame's cost is then the same whether the picture moved, which is what a
// measurement of the busiest frame needs.
bool drawEveryFrame = false;

// SDL's own visibility events come only once the tab is shown again (a hidden
// tab gets no frames): the page reports visibility itself, at once.
bool isVisibilityEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) {
        return false;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
}

bool environmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string(value) != "0";
}

} // namespace

WebFrameLoop::WebFrameLoop(Application& app) : _app(app), _config(app.getRunConfig()) {}

int WebFrameLoop::start(Application& app) {
    // Lives as long as the page: the browser calls it until the tab closes.
    static WebFrameLoop* loop = nullptr;
    if (loop) {
        log("web: the frame loop is already running");
        return 1;
    }
    loop = new WebFrameLoop(app);
    if (!loop->launch()) {
        EM_ASM({ if (Module.velquorFailed) Module.velquorFailed(); });
        return 1;
    }
    // 0 frames a second: the browser's own rate (requestAnimationFrame).
    // simulate_infinite_loop: main() does not return, so what it holds stays.
    emscripten_set_main_loop_arg(&WebFrameLoop::stepThunk, loop, 0, 1);
    return 0; // not reached
}

bool WebFrameLoop::launch() {
    _fixedStep = environmentFlag("VELQUOR_FIXED_STEP");
    // The page's canvas: WebGL unless the page asked for SDL's software renderer.
    if (!std::getenv("VELQUOR_RENDERER") && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    }
    // One finger is the mouse of the desktop build: SDL turns the first touch
    // into mouse events, which is what the event handler reads.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "velquor: SDL could not start on the page: %s\n", SDL_GetError());
        return false;
    }
    _app.initGLContextAttrs();
    if (!_app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "velquor: the game could not start\n");
        return false;
    }
    Director* director = Director::getInstance();
    _view = dynamic_cast<WindowView*>(director->getView());
    if (!_view) {
        std::fprintf(stderr, "velquor: the game made a view that is not the page's canvas\n");
        return false;
    }
    _renderer = SdlRenderer::createForWindow(_view->getWindow(), _view);
    if (!_renderer) {
        std::fprintf(stderr, "velquor: no renderer for the page's canvas\n");
        return false;
    }
    director->setRenderer(_renderer.get());
    IMEDispatcher::getInstance()->setView(_view);
    // The canvas has the viewport's shape, seldom 9:16: the whole picture is
    // shown, letterboxed, as in a desktop window the player reshaped.
    _view->syncFrameSizeFromWindow();
    _events = std::make_unique<SdlEventHandler>(_view);
    director->setDrawOnlyWhenDirty(true);
    Director::markSceneDirty();
    _last = emscripten_get_now() / 1000.0;
    log("web: running in the page (%s clock)", _fixedStep ? "fixed-step" : "real-time");
    return true;
}

void WebFrameLoop::stepThunk(void* loop) { static_cast<WebFrameLoop*>(loop)->step(); }

void WebFrameLoop::step() {
    Director* director = Director::getInstance();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            // A resized or shown canvas has lost its picture: draw it whole.
            _renderer->invalidateFrame();
        }
        if (isVisibilityEvent(event)) {
            continue;
        }
        (void)_events->handle(event); // a page is closed by the browser, never by the game
    }
    const double now = emscripten_get_now() / 1000.0;
    if (pageAway || director->isAnimationStopped()) {
        // A hidden tab: only the main-thread queue is served.
        director->mainLoop(0);
        _last = now;
        return;
    }
    ++_frame;
    const double dt = _fixedStep ? director->getAnimationInterval() : std::clamp(now - _last, 0.0, kMaxStep);
    _last = now;
    if (drawEveryFrame) {
        Director::markSceneDirty();
    }
    director->mainLoop(static_cast<float>(dt));
    const double spent = emscripten_get_now() - now * 1000.0;
    // The page keeps the figures (frame time, heap) for its status and the browser test.
    EM_ASM({ if (Module.velquorFrame) Module.velquorFrame($0, $1); }, _frame, spent);
    if (director->isEnding()) {
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.velquorEnded) Module.velquorEnded(); });
    }
}

} // namespace vq

// What the page itself hands to the game.
extern "C" {

// The tab was hidden (1) or shown again (0): the game goes to the
// background (and saves) or comes back, as a phone app does.
EMSCRIPTEN_KEEPALIVE void velquor_web_away(int away) {
    if ((away != 0) == vq::pageAway) {
        return;
    }
    vq::pageAway = away != 0;
    if (vq::pageAway) {
        vq::InputRouter::enterBackground();
    } else {
        vq::InputRouter::enterForeground();
        vq::Director::markSceneDirty();
    }
}

// For measurements: every frame drawn whole (1) or only changed ones (0, the default).
EMSCRIPTEN_KEEPALIVE void velquor_web_draw_every_frame(int every) { vq::drawEveryFrame = every != 0; }

// The page's back gesture (history) is the phone's back key.
EMSCRIPTEN_KEEPALIVE void velquor_web_back() { vq::InputRouter::pressBack(); }

// Text typed into the page's own text field (a phone's keyboard and input
// method type there): committed text, then the composition in progress.
EMSCRIPTEN_KEEPALIVE int velquor_web_type(const char* text) { return vq::InputRouter::typeText(text ? text : "") ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void velquor_web_backspace() { vq::InputRouter::pressBackspace(); }
EMSCRIPTEN_KEEPALIVE void velquor_web_return() { vq::InputRouter::pressReturn(); }
EMSCRIPTEN_KEEPALIVE int velquor_web_text_focused() { return vq::IMEDispatcher::getInstance()->getFocused() ? 1 : 0; }

} // extern "C"

/*
 * Opens the SDL window, resizes it and keeps the view's frame size equal to its drawable pixels.
 * Two units meet here: SDL places and sizes windows in window coordinates, while View is given
 * pixels, and pixelRatio converts between them. Size changes made here end in
 * syncFrameSizeFromWindow, which passes the window's real size to View and then moves the text
 * input rectangle. _placement holds the plain window's place in window coordinates: init fills it,
 * rememberPlacement refreshes it and end() writes it out.
 */
#include "engine/platform/desktop/WindowView.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/platform/PointerCursor.h"
#include "engine/platform/desktop/WindowManagerCheck.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vq {

namespace {

// The portrait window on a 1080p screen: 540 x 960, 9:16 with room for the
// title bar and the task bar.
constexpr int kDefaultHeight = 960;

// Drawable pixels per window coordinate (2 on a high-density screen).
void pixelRatio(SDL_Window* window, float& rx, float& ry) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetWindowSizeInPixels(window, &dw, &dh);
    // 540 coordinates over 1080 pixels give 2. An unknown size gives 1, never 0, because callers
    // divide by the ratio.
    rx = ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    ry = wh > 0 && dh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
}

} // namespace

Size WindowView::defaultFrameSize() {
    SDL_Rect usable{0, 0, 0, 0};
    int height = kDefaultHeight;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // Leave a little for the window frame.
        const int room = usable.h * 9 / 10;
        height = std::min(height, room);
        // The tallest 9:16 window whose width still fits. A usable area of 1366 x 728 gives room
        // 655 and a width limit of 2428, so the window becomes 368 x 655.
        height = std::min(height, usable.w * 16 / 9);
    }
    // 160 high means 90 wide, the same minimum that init sets on the window.
    height = std::max(height, 160);
    return {static_cast<float>(height * 9 / 16), static_cast<float>(height)};
}

WindowView* WindowView::create(const std::string& title, const Size& frameSize) {
    return createAutoreleased<WindowView>(title, frameSize);
}

bool WindowView::init(const std::string& title, const Size& frameSize) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        log("window: the video subsystem is not running");
        return false;
    }
    // One side of zero or less discards both, and only then is a kept placement read now and
    // written at the end.
    const bool sized = frameSize.width > 0 && frameSize.height > 0;
    const Size size = sized ? frameSize : defaultFrameSize();
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    _keepsPlacement = !sized;
    _placement = {0, 0, static_cast<int>(size.width), static_cast<int>(size.height), false};
    bool restored = false;
    if (_keepsPlacement) {
        if (const auto kept = WindowPlacement::readFrom(FileUtils::getInstance()->getWritablePath())) {
            std::vector<Rect> displays;
            for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
                SDL_Rect r{0, 0, 0, 0};
                if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) {
                    displays.emplace_back(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                                          static_cast<float>(r.h));
                }
            }
            bool centred = false;
            _placement = kept->fittedTo(displays, centred);
            x = centred ? SDL_WINDOWPOS_CENTERED : _placement.x;
            y = centred ? SDL_WINDOWPOS_CENTERED : _placement.y;
            restored = true;
            // Left in another shape last time: it opens letterboxed, as it was.
            const float keptShape = static_cast<float>(_placement.width) / std::max(1, _placement.height);
            // The tolerance is 1% of the default shape: against 540 x 960 (0.5625), a kept 542 x
            // 960 (0.5646) passes as the same, while 600 x 960 (0.625) does not.
            if (std::fabs(keptShape - size.width / size.height) > 0.01f * (size.width / size.height)) {
                setShowsWholeDesign(true);
            }
        }
    }
    _window = SDL_CreateWindow(title.c_str(), x, y, restored ? _placement.width : static_cast<int>(size.width),
                               restored ? _placement.height : static_cast<int>(size.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        log("window: SDL could not open a window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(_window, 90, 160);
    if (restored && _placement.fullscreen) {
        setFullscreen(true);
    }
    // The pointer hides while the game asks (auto-advance), over this window only.
    PointerCursor::setHandler([](bool hidden) { SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE); });
    // The base version is enough, since the window was created with this title.
    View::setViewName(title);
    // SDL starts text input with the video subsystem; typing should reach an
    // input method only while a text field has the focus.
    SDL_StopTextInput();
    syncFrameSizeFromWindow();
    // Replaces the requested position, which may have been "centred", with the one the window
    // really got, unless it opened full screen, maximised or minimised.
    rememberPlacement();
    // Set last: the syncs above, including the one inside setFullscreen, belong to start-up and
    // must not switch the policy to SHOW_ALL.
    _opened = true;
    return true;
}

// Does nothing more if end() already ran, since that leaves _window null.
WindowView::~WindowView() { end(); }

void WindowView::end() {
    if (_window) {
        PointerCursor::setHandler(nullptr);
        SDL_ShowCursor(SDL_ENABLE);
        if (_keepsPlacement) {
            // Writes what rememberPlacement last noted; the window itself is not asked again here.
            _placement.writeTo(FileUtils::getInstance()->getWritablePath());
        }
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
}

void WindowView::setViewName(const std::string& name) {
    View::setViewName(name);
    if (_window) {
        SDL_SetWindowTitle(_window, name.c_str());
    }
}

void WindowView::setFrameSize(float width, float height) {
    // During a sync the size comes from the window, so only View is told; resizing the window here
    // would start a second sync inside the first.
    if (!_window || _syncing) {
        View::setFrameSize(width, height);
        return;
    }
    float rx = 1, ry = 1;
    pixelRatio(_window, rx, ry);
    SDL_SetWindowSize(_window, std::max(1, static_cast<int>(std::lround(width / rx))),
                      std::max(1, static_cast<int>(std::lround(height / ry))));
    // Reads back the size instead of trusting the request: at ratio 2, a width of 1081 pixels
    // rounds to 541 coordinates, which is 1082 pixels.
    syncFrameSizeFromWindow();
}

void WindowView::syncFrameSizeFromWindow() {
    if (!_window) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(_window, &w, &h);
    _syncing = true;
    View::setFrameSize(static_cast<float>(w), static_cast<float>(h));
    _syncing = false;
    const Size design = getDesignResolutionSize();
    if (_opened && getResolutionPolicy() != ResolutionPolicy::SHOW_ALL && design.width > 0 && design.height > 0) {
        // The start-up fit filled the window by cropping the edges the
        // layouts can spare; a window the player reshapes shows all of the
        // picture instead, with bars where it does not fill.
        setShowsWholeDesign(true);
        setDesignResolutionSize(design.width, design.height, ResolutionPolicy::SHOW_ALL);
    }
    // With drawing limited to dirty frames, the new size would otherwise not show until something
    // else changed.
    Director::markSceneDirty();
    updateTextInputRect();
}

Vec2 WindowView::convertWindowPointToDesign(int x, int y) const {
    float rx = 1, ry = 1;
    if (_window) {
        pixelRatio(_window, rx, ry);
    }
    // View expects frame pixels, so the ratio comes first: (100, 50) at ratio 2 is frame point
    // (200, 100).
    return convertFramePointToDesign({static_cast<float>(x) * rx, static_cast<float>(y) * ry});
}

Vec2 WindowView::convertDesignToWindowPoint(const Vec2& point) const {
    float rx = 1, ry = 1;
    if (_window) {
        pixelRatio(_window, rx, ry);
    }
    const Rect viewport = getViewportRect();
    const float px = viewport.origin.x + point.x * getScaleX();
    // Design y runs up and window y runs down, hence the flip. With a design height of 1280, scale
    // 1.5, no bar and ratio 2, y = 1000 gives 420 pixels, then 210 coordinates.
    const float py = viewport.origin.y + (getDesignResolutionSize().height - point.y) * getScaleY();
    return {px / rx, py / ry};
}

bool WindowView::isFullscreen() const {
    // A display covered by hand sets no SDL full-screen flag, so it is checked separately.
    return _window && (_coversDisplay || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

// Needs an open window, which setFullscreen checks. Uncovering restores the size and place in
// _placement, so those must stay the plain window's while the display is covered.
bool WindowView::coverDisplay(bool cover) {
    if (cover) {
        SDL_Rect bounds;
        // SDL reports an unknown display as a negative index; the first display is used then. A
        // failure returns before anything has changed.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &bounds) != 0) {
            log("window: the screen's size is not known: %s", SDL_GetError());
            return false;
        }
        SDL_SetWindowBordered(_window, SDL_FALSE);
        SDL_SetWindowPosition(_window, bounds.x, bounds.y);
        SDL_SetWindowSize(_window, bounds.w, bounds.h);
    } else {
        SDL_SetWindowBordered(_window, SDL_TRUE);
        SDL_SetWindowSize(_window, std::max(1, _placement.width), std::max(1, _placement.height));
        SDL_SetWindowPosition(_window, _placement.x, _placement.y);
    }
    _coversDisplay = cover;
    _placement.fullscreen = cover;
    syncFrameSizeFromWindow();
    return true;
}

void WindowView::setFullscreen(bool fullscreen) {
    if (!_window || fullscreen == isFullscreen()) {
        return;
    }
    // Without a window manager the full-screen request goes unanswered: the
    // window keeps its size while SDL draws for the whole screen into it.
    // The screen is then covered by hand.
    if (_coversDisplay || (fullscreen && !hasWindowManager(_window))) {
        // A window covered by hand is uncovered the same way: past the check above, _coversDisplay
        // can only be set when fullscreen is false.
        coverDisplay(fullscreen);
        return;
    }
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: full screen cannot be %s: %s", fullscreen ? "turned on" : "left", SDL_GetError());
        return;
    }
    _placement.fullscreen = fullscreen;
    syncFrameSizeFromWindow();
}

void WindowView::rememberPlacement() {
    if (!_window) {
        return;
    }
    const Uint32 flags = SDL_GetWindowFlags(_window);
    // Updated even when the geometry below is not, so the next run can open full screen and still
    // return to the plain window's size.
    _placement.fullscreen = _coversDisplay || (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // A full-screen, maximised or minimised window keeps the plain window's place for later.
    if (_coversDisplay || (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) {
        return;
    }
    SDL_GetWindowPosition(_window, &_placement.x, &_placement.y);
    SDL_GetWindowSize(_window, &_placement.width, &_placement.height);
}

void WindowView::setIMEKeyboardState(bool open) {
    View::setIMEKeyboardState(open);
    if (open) {
        // Placed before input starts, so that the input method already knows where the field is.
        updateTextInputRect();
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void WindowView::updateTextInputRect() {
    IMEDelegate* field = IMEDispatcher::getInstance()->getFocused();
    if (!field || !_window) {
        return;
    }
    const Rect r = field->getInputRect();
    if (r.size.width <= 0 || r.size.height <= 0) {
        return;
    }
    // The rectangle's top-left corner in window coordinates (y down).
    const Vec2 topLeft = convertDesignToWindowPoint({r.getMinX(), r.getMaxY()});
    // In design points the bottom edge is the smaller y, so this corner takes getMinY().
    const Vec2 bottomRight = convertDesignToWindowPoint({r.getMaxX(), r.getMinY()});
    // Truncation can turn a narrow field's width into 0; each side is kept at 1 or more.
    SDL_Rect rect{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                  std::max(1, static_cast<int>(bottomRight.x - topLeft.x)),
                  std::max(1, static_cast<int>(bottomRight.y - topLeft.y))};
    SDL_SetTextInputRect(&rect);
}

} // namespace vq

#pragma once

#include "engine/platform/View.h"
#include "engine/platform/desktop/WindowPlacement.h"

struct SDL_Window;

namespace vq {

// A desktop window (SDL). Its frame size follows the window's drawable size,
// so the design resolution's fit policy holds when the player resizes it.
// Needs SDL's video subsystem (the frame loop starts it).
class WindowView : public View {
public:
    // Autoreleased; nullptr (with a log line) when no window can be made.
    // A zero frame size picks defaultFrameSize().
    static WindowView* create(const std::string& title, const Size& frameSize);
    // A 9:16 portrait window that fits a 1080p screen (540 x 960), smaller
    // when the usable desktop is smaller.
    static Size defaultFrameSize();

    bool init(const std::string& title, const Size& frameSize);
    ~WindowView() override;

    bool isWindowed() const override { return true; }
    void setViewName(const std::string& name) override;
    // Resizes the window as well (the drawable size is what is kept).
    void setFrameSize(float width, float height) override;
    // Starts or stops SDL text input and places the input method's
    // candidate window beside the focused field.
    void setIMEKeyboardState(bool open) override;
#if defined(__EMSCRIPTEN__)
    // A page may be on a phone, whose keyboard opens only inside a tap.
    bool hasKeyboardAtHand() const override { return false; }
#endif
    void end() override;

    SDL_Window* getWindow() const { return _window; }
    // The window changed size (or moved to a screen of another density):
    // takes the drawable size as the frame size.
    void syncFrameSizeFromWindow();
    // A point in window coordinates (SDL mouse events) to design points.
    Vec2 convertWindowPointToDesign(int x, int y) const;
    // Design points to window coordinates.
    Vec2 convertDesignToWindowPoint(const Vec2& point) const;

    // Full screen (at the desktop's resolution) or back to the window.
    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    bool isFullscreen() const;
    // Notes the window's place and size (while it is a plain window) so the
    // next run opens it there; written when the window closes.
    void rememberPlacement();
    const WindowPlacement& getPlacement() const { return _placement; }

private:
    void updateTextInputRect();

    SDL_Window* _window = nullptr;
    bool _syncing = false;
    // Set once the window is made: later size changes are the player's, and
    // a window of another shape is letterboxed rather than cropped.
    bool _opened = false;
    // Only a window opened at the remembered or default size keeps its place
    // for the next run; one sized by --frame is a one-off.
    bool _keepsPlacement = false;
    // Full screen made by hand: a borderless window over the whole display,
    // where no window manager answers the full-screen request.
    bool _coversDisplay = false;
    bool coverDisplay(bool cover);
    WindowPlacement _placement;
};

} // namespace vq

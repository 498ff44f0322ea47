#pragma once

union SDL_Event;

namespace vq {

class WindowView;

// Turns SDL's window, mouse, keyboard and text events into engine input.
//
// - The left mouse button is finger 0 (began / moved / ended, design points).
// - Escape and the Android back key are the back key (6); Backspace deletes a
//   letter while a text field has the focus and is the back key otherwise.
// - SDL_TEXTINPUT / SDL_TEXTEDITING go to the focused text field (committed
//   text and the input method's composition).
// - Minimising or hiding the window sends the application to the background
//   and restoring it brings it back. Losing the keyboard focus does not: a
//   desktop player who looks at another window still sees the game running.
class SdlEventHandler {
public:
    explicit SdlEventHandler(WindowView* view) : _view(view) {}

    // Handles one event; false once the player asked to quit.
    bool handle(const SDL_Event& event);
    bool isQuitRequested() const { return _quit; }
    // Whether the window is minimised or hidden right now.
    bool isWindowAway() const { return _away; }

private:
    void handleWindowEvent(const SDL_Event& event);
    void handleKeyDown(const SDL_Event& event);
    void handleKeyUp(const SDL_Event& event);
    void setAway(bool away);
    // F11 and Alt+Enter (full screen), F12 (a screenshot): the window's own
    // keys, which the game never sees. True when the key was one of them.
    bool handleWindowKey(const SDL_Event& event);
    static bool isWindowKey(const SDL_Event& event);
    // A held Ctrl whose release goes to another window is let go here.
    void releaseHeldKeys();

    WindowView* _view;
    bool _quit = false;
    bool _away = false;
    bool _mouseDown = false;
    bool _backDown = false;
    bool _ctrlDown = false;
};

} // namespace vq

/*
 * Translates SDL events into touches, keys, text and background or foreground notices for the
 * engine. Mouse positions go through the view to become design points, and window events keep the
 * view's size and placement current. Flags remember what is held down and whether the window is
 * away, so that presses and releases stay paired and a notice is not repeated. A key press is
 * tried in a fixed order: input method, focused text field, back key, window keys, then the game.
 */
#include "engine/platform/desktop/SdlEventHandler.h"

#include "engine/event/EventDispatcher.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/platform/desktop/InputRouter.h"
#include "engine/platform/desktop/WindowView.h"
#include "engine/scene/Director.h"

#include <SDL.h>

namespace vq {

namespace {

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Keys other than the ones with a special meaning, for games that listen to them.
KeyCode keyCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_SPACE: return KeyCode::KEY_SPACE;
    case SDLK_TAB: return KeyCode::KEY_TAB;
    case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP: return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
    case SDLK_HOME: return KeyCode::KEY_HOME;
    case SDLK_END: return KeyCode::KEY_END;
    case SDLK_PAGEUP: return KeyCode::KEY_PG_UP;
    case SDLK_PAGEDOWN: return KeyCode::KEY_PG_DOWN;
    case SDLK_DELETE: return KeyCode::KEY_DELETE;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KeyCode::KEY_CTRL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyCode::KEY_SHIFT;
    case SDLK_LALT:
    case SDLK_RALT: return KeyCode::KEY_ALT;
    default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // Offsets from the first key carry over, so F3 becomes KEY_F1 plus 2. This needs the same
        // unbroken order in KeyCode as in SDL, here and for the letters and digits below.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + (key - SDLK_F1));
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (key - SDLK_0));
    }
    // Tells the callers to send nothing for a key without a mapping.
    return KeyCode::KEY_NONE;
}

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

} // namespace

bool SdlEventHandler::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Stays set, so every later call returns false too.
        _quit = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        InputRouter::enterBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        InputRouter::enterForeground();
        break;
    case SDL_MOUSEBUTTONDOWN:
        // The flag lets one left press start one touch; other buttons are ignored and cannot begin
        // or end it.
        if (event.button.button == SDL_BUTTON_LEFT && !_mouseDown) {
            _mouseDown = true;
            InputRouter::touch(TouchPhase::BEGAN, _view->convertWindowPointToDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        // Movement without the button held is mere hovering, which a finger cannot do.
        if (_mouseDown) {
            InputRouter::touch(TouchPhase::MOVED, _view->convertWindowPointToDesign(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mouseDown = false;
            InputRouter::touch(TouchPhase::ENDED, _view->convertWindowPointToDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEWHEEL: {
        // Under natural scrolling the system flips the values; undo that so notches follow the wheel.
        const float notches = event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        InputRouter::scroll(_view->convertWindowPointToDesign(event.wheel.mouseX, event.wheel.mouseY), notches);
        break;
    }
    case SDL_KEYDOWN:
        handleKeyDown(event);
        break;
    case SDL_KEYUP:
        handleKeyUp(event);
        break;
    case SDL_TEXTINPUT:
        IMEDispatcher::getInstance()->dispatchInsertText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        IMEDispatcher::getInstance()->dispatchComposition(event.edit.text, event.edit.start);
        break;
    case SDL_TEXTEDITING_EXT:
        // Long compositions (a whole Japanese phrase) come this way; SDL hands over the text.
        IMEDispatcher::getInstance()->dispatchComposition(event.editExt.text ? event.editExt.text : "",
                                                          event.editExt.start);
        // The application owns this buffer and must free it, but only after the dispatch has read
        // it. Freeing a null pointer does no harm.
        SDL_free(event.editExt.text);
        break;
    default:
        break;
    }
    return !_quit;
}

void SdlEventHandler::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        // Moving to another display can change the pixel scale without a resize, so both events
        // take this path.
        _view->syncFrameSizeFromWindow();
        _view->rememberPlacement();
        break;
    case SDL_WINDOWEVENT_MOVED:
        _view->rememberPlacement();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The system wants the contents again although the scene has not changed; an unchanged
        // scene would otherwise not be drawn.
        Director::markSceneDirty();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A button held while the player switches away never sees its release.
        if (_mouseDown) {
            // Clearing the flag also makes a late button release do nothing, since its touch has
            // been cancelled.
            _mouseDown = false;
            dispatcher()->cancelAllTouches();
        }
        releaseHeldKeys();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        setAway(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        setAway(false);
        break;
    default:
        break;
    }
}

void SdlEventHandler::setAway(bool away) {
    // Several window events can report one change: HIDDEN after MINIMIZED must not send the
    // application to the background twice.
    if (away == _away) {
        return;
    }
    _away = away;
    if (away) {
        // enterBackground cancels the touches itself, so only the flag is left to reset.
        _mouseDown = false;
        InputRouter::enterBackground();
    } else {
        // The returning window needs a picture even if nothing moved while it was away.
        Director::markSceneDirty();
        InputRouter::enterForeground();
    }
}

void SdlEventHandler::handleKeyDown(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    IMEDispatcher* ime = IMEDispatcher::getInstance();
    // While an input method composes, its own keys are not ours.
    if (ime->isComposing() && (key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER ||
                               key == SDLK_ESCAPE)) {
        return;
    }
    // Stands before the back key check, since Backspace doubles as back when no field has the
    // focus.
    if (key == SDLK_BACKSPACE && ime->hasFocus()) {
        ime->dispatchDeleteBackward(); // repeats delete on
        return;
    }
    if (isBackKey(key) || key == SDLK_BACKSPACE) {
        // Escape, the system back key and Backspace share one flag, so pressing one while another
        // is held does not send a second press.
        if (!event.key.repeat && !_backDown) {
            _backDown = true;
            dispatcher()->dispatchKey(KeyCode::KEY_BACK, true);
        }
        return;
    }
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && ime->hasFocus()) {
        // A held Return submits once; its repeats are still swallowed here so that they do not
        // reach the game.
        if (!event.key.repeat) {
            ime->dispatchReturn();
        }
        return;
    }
    // Comes before the repeat filter, so holding the keys pastes again. Either Ctrl key counts.
    if (key == SDLK_v && (event.key.keysym.mod & KMOD_CTRL) && ime->hasFocus()) {
        if (char* pasted = SDL_GetClipboardText()) {
            // Copied first because SDL's buffer has to be freed. A clipboard of "ab", a line break
            // and "cd" pastes "ab".
            std::string text(pasted);
            SDL_free(pasted);
            // One line only: the game's fields are single-line.
            if (const size_t cut = text.find_first_of("\r\n"); cut != std::string::npos) {
                text.resize(cut);
            }
            ime->dispatchInsertText(text);
        }
        return;
    }
    // From here on a held key counts as one press; the deleting and pasting above wanted the
    // repeats.
    if (event.key.repeat) {
        return;
    }
    if (handleWindowKey(event)) {
        return;
    }
    if (key == SDLK_LCTRL || key == SDLK_RCTRL) {
        // Set only once the press is on its way to the game; handleKeyUp drops a Ctrl release
        // without it.
        _ctrlDown = true;
    }
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        dispatcher()->dispatchKey(KeyCode::KEY_RETURN, true);
    } else if (const KeyCode code = keyCodeOf(key); code != KeyCode::KEY_NONE) {
        dispatcher()->dispatchKey(code, true);
    }
}

void SdlEventHandler::handleKeyUp(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    // Tested first, so a release claimed here changes no flag and reaches no listener.
    if (isWindowKey(event)) {
        return;
    }
    if (isBackKey(key) || key == SDLK_BACKSPACE) {
        // A Backspace that deleted a letter, or an Escape used by the input method, never set the
        // flag, so its release sends nothing.
        if (_backDown) {
            _backDown = false;
            dispatcher()->dispatchKey(KeyCode::KEY_BACK, false);
        }
        return;
    }
    // With a field focused, the press went to the field and not to the game, so the release is
    // kept back too.
    if (IMEDispatcher::getInstance()->hasFocus() && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        return;
    }
    if (key == SDLK_LCTRL || key == SDLK_RCTRL) {
        if (!_ctrlDown) {
            return;
        }
        _ctrlDown = false;
    }
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        dispatcher()->dispatchKey(KeyCode::KEY_RETURN, false);
    } else if (const KeyCode code = keyCodeOf(key); code != KeyCode::KEY_NONE) {
        dispatcher()->dispatchKey(code, false);
    }
}

} // namespace vq

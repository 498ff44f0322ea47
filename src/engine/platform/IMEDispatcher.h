#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace vq {

class View;

// What a text field implements to receive typed text. The platform hands
// keyboard and input-method events to the dispatcher, which passes them to
// the one delegate that holds the focus.
class IMEDelegate {
public:
    virtual ~IMEDelegate();

    // Committed text (one letter or a whole composed phrase, UTF-8).
    virtual void insertText(const std::string& text) = 0;
    // Backspace while the field has the focus.
    virtual void deleteBackward() = 0;
    // The text an input method is still composing (shown underlined, not
    // yet part of the field); "" when the composition ends or is cancelled.
    // cursor is the caret position inside it, in letters.
    virtual void setCompositionText(const std::string& text, int cursor) { (void)text, (void)cursor; }
    // Return / Enter.
    virtual void didReturn() {}
    // The field lost the focus (another field took it, or detach()).
    virtual void didDetach() {}
    // Where the field sits, in design points, so that the input method can
    // put its candidate window next to it. An empty rectangle: no hint.
    virtual Rect getInputRect() const { return Rect::ZERO; }

protected:
    IMEDelegate() = default;
};

// Delivers text input to the focused text field. At most one delegate holds
// the focus; attaching opens the platform's text input (the on-screen
// keyboard on phones, SDL text input on the desktop) and detaching the last
// one closes it.
class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();
    static void deleteInstance();

    // Gives the focus to the delegate; the previous holder gets didDetach().
    void attach(IMEDelegate* delegate);
    // Takes the focus away if the delegate holds it. A delegate must detach
    // before it is destroyed (IMEDelegate's destructor does it).
    void detach(IMEDelegate* delegate);
    IMEDelegate* getFocused() const { return _focused; }
    bool hasFocus() const { return _focused != nullptr; }

    // Called by the platform. Each returns whether a delegate took the event,
    // so that the caller can give the key its ordinary meaning otherwise.
    bool dispatchInsertText(const std::string& text);
    bool dispatchDeleteBackward();
    bool dispatchComposition(const std::string& text, int cursor);
    bool dispatchReturn();

    // Whether an input method is composing right now (the platform then
    // leaves Backspace and Return to it).
    bool isComposing() const { return _composing; }

    // The view whose text input attach/detach open and close (set by the
    // platform when it makes its view; nullptr to forget it).
    void setView(View* view) { _view = view; }
    // Whether a field may take the focus unasked (View::hasKeyboardAtHand).
    bool hasKeyboardAtHand() const;

private:
    friend class IMEDelegate;
    IMEDispatcher() = default;
    void setKeyboardOpen(bool open);

    static IMEDispatcher* _instance;
    View* _view = nullptr;
    IMEDelegate* _focused = nullptr;
    bool _composing = false;
};

} // namespace vq

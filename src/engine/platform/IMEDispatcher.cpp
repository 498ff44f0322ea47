/*
 * Passes typed text, deletions, compositions and Return to the one delegate that holds the focus,
 * and reports false when there is none. Attaching and detaching move that focus and open or close
 * the view's text input, if a view is set. Both reset the composing flag, so a composition never
 * carries over to another field.
 */
#include "engine/platform/IMEDispatcher.h"

#include "engine/platform/View.h"

namespace vq {

IMEDispatcher* IMEDispatcher::_instance = nullptr;

// Reads _instance directly, because getInstance() would create a dispatcher just to find no focus.
// By now the derived part is gone, so the didDetach() that follows is the empty base version.
IMEDelegate::~IMEDelegate() {
    // A field that goes away with the focus must not leave a dangling pointer.
    if (IMEDispatcher* dispatcher = IMEDispatcher::_instance; dispatcher && dispatcher->getFocused() == this) {
        dispatcher->detach(this);
    }
}

IMEDispatcher* IMEDispatcher::getInstance() {
    if (!_instance) {
        _instance = new IMEDispatcher();
    }
    return _instance;
}

void IMEDispatcher::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

void IMEDispatcher::attach(IMEDelegate* delegate) {
    if (!delegate || delegate == _focused) {
        return;
    }
    IMEDelegate* previous = _focused;
    // The focus moves before the old holder is told, so its didDetach() already sees the new one.
    _focused = delegate;
    _composing = false;
    if (previous) {
        previous->didDetach();
    }
    setKeyboardOpen(true);
}

void IMEDispatcher::detach(IMEDelegate* delegate) {
    if (!delegate || delegate != _focused) {
        return;
    }
    // Cleared before the callback, so a detach() made from within didDetach() returns at the check
    // above.
    _focused = nullptr;
    _composing = false;
    setKeyboardOpen(false);
    delegate->didDetach();
}

bool IMEDispatcher::dispatchInsertText(const std::string& text) {
    if (!_focused || text.empty()) {
        return false;
    }
    // A commit ends the composition that produced it.
    if (_composing) {
        _composing = false;
        _focused->setCompositionText("", 0);
    }
    _focused->insertText(text);
    return true;
}

bool IMEDispatcher::dispatchDeleteBackward() {
    if (!_focused) {
        return false;
    }
    _focused->deleteBackward();
    return true;
}

bool IMEDispatcher::dispatchComposition(const std::string& text, int cursor) {
    if (!_focused) {
        return false;
    }
    // Empty text ends the composition but is still passed on, so that the field drops what it was
    // showing.
    _composing = !text.empty();
    _focused->setCompositionText(text, cursor);
    return true;
}

bool IMEDispatcher::dispatchReturn() {
    if (!_focused) {
        return false;
    }
    _focused->didReturn();
    return true;
}

// Without a view, a keyboard is assumed.
bool IMEDispatcher::hasKeyboardAtHand() const { return !_view || _view->hasKeyboardAtHand(); }

void IMEDispatcher::setKeyboardOpen(bool open) {
    if (_view) {
        _view->setIMEKeyboardState(open);
    }
}

} // namespace vq

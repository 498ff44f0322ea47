/*
 * Edits one line of text under keyboard focus and mirrors it in a label that drawText() paints by
 * hand. A tap that ends inside asks the IME dispatcher for focus; typed text, deletions and
 * compositions then change _text or _composition, and refreshLabel() rebuilds what the label
 * shows. State is updated before the subclass hooks run, because a hook may drop the focus or the
 * widget itself. Loss of focus arrives in didDetach(), which clears the composition and stops the
 * watch for taps elsewhere.
 */
#include "engine/ui/TextInput.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace vq::ui {

namespace {

// The UTF-8 text cut after `letters` letters.
std::string firstLetters(const std::string& text, int letters) {
    std::vector<TextLetter> split = splitLetters(text);
    if (static_cast<int>(split.size()) <= letters) {
        return text;
    }
    // Walk the bytes to the start of letter `letters`.
    size_t bytes = 0;
    int count = 0;
    while (bytes < text.size() && count < letters) {
        unsigned char c = static_cast<unsigned char>(text[bytes]);
        // The lead byte gives the length of the sequence, and a byte that leads none counts as one
        // letter. For "aéb" cut to 2 letters the walk takes 1 and then 2 bytes, so 3 bytes are
        // kept.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence broken off at the end of the text must not push the position past it.
        bytes = std::min(text.size(), bytes + len);
        ++count;
    }
    return text.substr(0, bytes);
}

std::string withoutLineBreaks(const std::string& text, bool& hadBreak) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Both break characters go, so "a\r\nb" becomes "ab". The flag is never reset here, so the
        // caller must start it at false.
        if (c == '\n' || c == '\r') {
            hadBreak = true;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Removes the last letter (a whole UTF-8 sequence).
void popLetter(std::string& text) {
    if (text.empty()) {
        return;
    }
    size_t i = text.size() - 1;
    // Bytes of the form 10xxxxxx continue a sequence, so the walk goes back to the lead byte. For
    // "é" (C3 A9) it steps from index 1 to 0 and both bytes are erased.
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        --i;
    }
    text.erase(i);
}

} // namespace

TextInput::TextInput() = default;

TextInput::~TextInput() {
    watchOutsideTaps(false);
    if (_attached) {
        // Makes didDetach() return early, so that no hook or new reference touches an object
        // already being destroyed.
        _destroying = true;
        IMEDispatcher::getInstance()->detach(this);
    }
}

bool TextInput::initTextInput() {
    _label = Label::create();
    if (!_label) {
        return false;
    }
    _label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // refreshLabel() writes _fontName into the label each time, so it has to start as the label's
    // default font.
    _fontName = _label->getFontName();
    setTouchEnabled(true);
    refreshLabel();
    return true;
}

int TextInput::getStringLength() const { return static_cast<int>(splitLetters(_text).size()); }

void TextInput::setString(const std::string& text) {
    bool hadBreak = false;
    // Breaks go before the cut, so they use up none of the allowed letters.
    _text = withoutLineBreaks(text, hadBreak);
    if (_maxLengthEnabled && _maxLength > 0) {
        _text = firstLetters(_text, _maxLength);
    }
    refreshLabel();
}

void TextInput::setPlaceHolder(const std::string& text) {
    _placeholder = text;
    refreshLabel();
}

void TextInput::setPlaceHolderColor(const Color4B& color) {
    _placeholderColor = color;
    refreshLabel();
}

void TextInput::setTextColor(const Color4B& color) {
    _textColor = color;
    refreshLabel();
}

void TextInput::setFontName(const std::string& fontFile) {
    if (fontFile.empty()) {
        return; // keep the default font
    }
    _fontName = fontFile;
    refreshLabel();
}

void TextInput::setFontSize(float size) {
    _fontSize = size;
    refreshLabel();
}

void TextInput::setMaxLength(int letters) {
    // A negative limit becomes 0, which means none. A text already too long is cut at once:
    // "hello" with a limit of 3 becomes "hel".
    _maxLength = std::max(0, letters);
    if (_maxLengthEnabled && _maxLength > 0) {
        _text = firstLetters(_text, _maxLength);
    }
    refreshLabel();
}

void TextInput::setPasswordEnabled(bool enabled) {
    _password = enabled;
    refreshLabel();
}

void TextInput::setPasswordStyleText(const std::string& letter) {
    _passwordLetter = letter.empty() ? "●" : firstLetters(letter, 1);
    refreshLabel();
}

void TextInput::refreshLabel() {
    // A setter may run before initTextInput() has made the label; its value is kept and shown by
    // the refresh there.
    if (!_label) {
        return;
    }
    // A composition counts as text here, so the placeholder gives way before anything is
    // committed.
    const bool placeholder = _text.empty() && _composition.empty();
    _label->setFontName(placeholder && !_placeholderFontName.empty() ? _placeholderFontName : _fontName);
    _label->setFontSize(placeholder && _placeholderFontSize > 0 ? _placeholderFontSize : _fontSize);
    if (placeholder) {
        _label->setString(_placeholder);
        _label->setTextColor(_placeholderColor);
        return;
    }
    std::string shown;
    if (_password) {
        // Counts letters, not bytes: "é1" is 3 bytes long but gives two marks.
        for (int i = getStringLength(); i > 0; --i) shown += _passwordLetter;
    } else {
        shown = _text;
    }
    _label->setString(shown + _composition);
    _label->setTextColor(_textColor);
}

void TextInput::attachWithIME() {
    if (_attached) {
        return;
    }
    IMEDispatcher::getInstance()->attach(this);
    // The dispatcher decides: the widget counts as attached only if it is the focused one after
    // the request.
    _attached = IMEDispatcher::getInstance()->getFocused() == this;
    if (_attached) {
        // onAttached() can run a handler that releases this widget, so a reference is held until
        // it returns.
        RefPtr<TextInput> keep(this);
        watchOutsideTaps(true);
        onAttached();
    }
}

void TextInput::detachWithIME() {
    if (_attached) {
        IMEDispatcher::getInstance()->detach(this);
    }
}

void TextInput::insertText(const std::string& text) {
    bool hadBreak = false;
    std::string clean = withoutLineBreaks(text, hadBreak);
    RefPtr<TextInput> keep(this);
    // Committed text takes the place of what was being composed, even when nothing but a line
    // break arrives.
    _composition.clear();
    if (!clean.empty()) {
        std::string next = _text + clean;
        if (_maxLengthEnabled && _maxLength > 0) {
            next = firstLetters(next, _maxLength);
        }
        // With a limit of 5, "abcd" plus "xyz" becomes "abcdx". Typing more then gives the same
        // text, so no hook runs and the label is refreshed just to drop the composition.
        if (next != _text) {
            _text = std::move(next);
            refreshLabel();
            onTextInserted();
            onTextChanged();
        } else {
            refreshLabel();
        }
    } else {
        refreshLabel();
    }
    // Runs last, so that text arriving with the break is already in place when onReturn() gives up
    // the focus.
    if (hadBreak) {
        onReturn();
    }
}

void TextInput::deleteBackward() {
    if (_text.empty()) {
        return;
    }
    RefPtr<TextInput> keep(this);
    popLetter(_text);
    refreshLabel();
    onTextDeleted();
    onTextChanged();
}

void TextInput::setCompositionText(const std::string& text, int) {
    bool hadBreak = false;
    // Kept apart from _text, so it does not count toward the maximum length, and each call
    // replaces the whole composition.
    _composition = withoutLineBreaks(text, hadBreak);
    refreshLabel();
}

void TextInput::didReturn() {
    RefPtr<TextInput> keep(this);
    onReturn();
}

void TextInput::didDetach() {
    const bool was = _attached;
    // Cleared before onDetached(), so that a handler may ask for the focus again; attachWithIME()
    // does nothing while this is true.
    _attached = false;
    _composition.clear();
    if (_destroying) {
        return;
    }
    watchOutsideTaps(false);
    refreshLabel();
    if (was) {
        RefPtr<TextInput> keep(this);
        onDetached();
    }
}

void TextInput::watchOutsideTaps(bool watch) {
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!dispatcher) {
        return;
    }
    if (!watch) {
        if (_outsideListener) {
            dispatcher->removeEventListener(_outsideListener.get());
            _outsideListener = nullptr;
        }
        return;
    }
    if (_outsideListener) {
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    // The callback holds a bare pointer, which is why the destructor has to remove the listener.
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!hitTest(touch->getLocation())) {
            detachWithIME();
        }
        return false; // only watching: the touch goes on to whoever is under it
    };
    _outsideListener = listener;
    dispatcher->addEventListenerWithFixedPriority(listener, -1);
}

Rect TextInput::getInputRect() const {
    const Size& size = getContentSize();
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

void TextInput::onTouchEnded(Touch* touch, Event* event) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    RefPtr<TextInput> keep(this);
    // Read before the base call, which clears both flags as it finishes the touch. The enabled
    // state is checked afterwards, because a handler may have changed it.
    const bool inside = _highlighted && !_touchCancelledByParent;
    Widget::onTouchEnded(touch, event);
    if (inside && isEnabledInHierarchy()) {
        attachWithIME();
    }
}

void TextInput::drawText(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& area,
                         TextHAlignment alignment) {
    const Size textSize = _label->getContentSize();
    float x = area.origin.x;
    if (alignment == TextHAlignment::CENTER) {
        x += (area.size.width - textSize.width) / 2;
    } else if (alignment == TextHAlignment::RIGHT) {
        x += area.size.width - textSize.width;
    }
    // Keep the end of a long text (where one types) in view.
    if (textSize.width > area.size.width) {
        // This overrides the alignment. In an area from 0 to 100, a text 140 wide starts at -43
        // while attached; the caret, 2 wide, then starts at 98 and ends on the right edge.
        x = area.getMaxX() - textSize.width - (_attached ? 3 : 0);
    }
    const float y = area.origin.y + (area.size.height - textSize.height) / 2;
    _label->setPosition(Vec2(x, y));
    // The label is not added as a child node here, so it gets its position, opacity and color by
    // hand on each draw.
    _label->updateDisplayedOpacity(getDisplayedOpacity());
    _label->updateDisplayedColor(getDisplayedColor());
    const Rect world = nodeToWorld.applyToRect(area);
    // Needs the matching popClipRect() below, or the clip would stay on for whatever is drawn
    // next.
    renderer->pushClipRect(world);
    _label->visit(renderer, nodeToWorld);
    if (_attached) {
        const bool empty = _text.empty() && _composition.empty();
        // With no text the label shows the placeholder, so the caret stands at its start.
        const float caretX = empty ? x : x + textSize.width + 1;
        const float caretH = std::max(_fontSize, 4.0f);
        renderer->drawSolidRect(
            nodeToWorld * AffineTransform::translation(caretX, area.origin.y + (area.size.height - caretH) / 2),
            Size(2, caretH), Color4B(_textColor.r, _textColor.g, _textColor.b, getDisplayedOpacity()));
    }
    renderer->popClipRect();
}

} // namespace vq::ui

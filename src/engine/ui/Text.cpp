/*
 * Shows a text by wrapping a Label that is held as a member and drawn by hand. Size flows one way
 * at a time: while _ignoreSize is set, fitSize copies the label's size to the widget after a
 * change; otherwise onSizeChanged passes the widget's size to the label as its wrapping area. The
 * label is made in init, and most methods use it unchecked, so init must have succeeded first.
 * _source holds the untranslated original, and is empty when the caller set the text directly.
 */
#include "engine/text/Translation.h"
#include "engine/ui/Text.h"

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace vq::ui {

Text* Text::create() { return initAutoreleased(new Text()); }

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    Text* widget = create();
    if (widget) {
        widget->setFontName(fontFile);
        widget->setFontSize(fontSize);
        widget->setString(text);
    }
    return widget;
}

Text::~Text() = default;

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    _label = Label::create();
    if (!_label) {
        return false;
    }
    // The label fills the widget from its lower-left corner.
    _label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setCascadeColorEnabled(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    fitSize();
    return true;
}

void Text::fitSize() {
    if (_ignoreSize) {
        Node::setContentSize(_label->getContentSize());
    }
}

void Text::onSizeChanged() {
    // The size can change before init has made the label, hence the null check.
    if (!_ignoreSize && _label) {
        const Size& size = getContentSize();
        _label->setDimensions(size.width, size.height);
    }
}

void Text::setString(const std::string& text) {
    // An empty source makes retranslate skip this widget, so the caller's own text survives a
    // change of language.
    _source.clear();
    showString(text);
}

void Text::showString(const std::string& text) {
    _label->setString(text);
    fitSize();
}

void Text::setSourceString(const std::string& original) {
    // Uses showString because setString would clear the source. The original is stored rather than
    // its translation, so that each later retranslate starts from it.
    showString(tr(original));
    _source = original;
}

void Text::retranslate() {
    if (!_source.empty()) {
        showString(tr(_source));
    }
}

const std::string& Text::getString() const { return _label->getString(); }
int Text::getStringLength() const { return _label->getStringLength(); }

void Text::setFontName(const std::string& fontFile) {
    if (fontFile.empty()) {
        return; // keep the default font
    }
    _label->setFontName(fontFile);
    fitSize();
}

const std::string& Text::getFontName() const { return _label->getFontName(); }

void Text::setFontSize(float size) {
    _label->setFontSize(size);
    fitSize();
}

float Text::getFontSize() const { return _label->getFontSize(); }
void Text::setTextColor(const Color4B& color) { _label->setTextColor(color); }
const Color4B& Text::getTextColor() const { return _label->getTextColor(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { _label->setHorizontalAlignment(alignment); }
TextHAlignment Text::getTextHorizontalAlignment() const { return _label->getHorizontalAlignment(); }
void Text::setTextVerticalAlignment(TextVAlignment alignment) { _label->setVerticalAlignment(alignment); }
TextVAlignment Text::getTextVerticalAlignment() const { return _label->getVerticalAlignment(); }

void Text::setTextAreaSize(const Size& size) {
    // An area counts as none only when both sides are zero or less; (200, 0) still sets a width to
    // wrap in.
    if (size.width <= 0 && size.height <= 0) {
        _label->setDimensions(0, 0);
        ignoreContentAdaptWithSize(true);
        return;
    }
    // Must be cleared before the size is set, since onSizeChanged passes the size on to the label
    // only while the flag is off.
    _ignoreSize = false;
    setContentSize(size);
}

Size Text::getTextAreaSize() const { return _label->getDimensions(); }

void Text::setLineHeight(float height) {
    _label->setLineHeight(height);
    fitSize();
}

void Text::enableShadow(const Color4B& color, const Size& offset) { _label->enableShadow(color, offset); }
void Text::disableShadow() { _label->disableShadow(); }

Size Text::getAutoRenderSize() const { return _label->getTextSize(); }

Size Text::getVirtualRendererSize() const {
    // Without an area the label's size is its text's.
    return _ignoreSize || !_label ? (_label ? _label->getContentSize() : Size::ZERO) : _label->getTextSize();
}

Sprite* Text::getLetter(int index) const { return _label->getLetter(index); }

void Text::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // The label is drawn as part of this widget, not as a child, so that
    // game code that empties or walks the widget's children never meets it.
    _label->updateDisplayedOpacity(getDisplayedOpacity());
    _label->updateDisplayedColor(getDisplayedColor());
    _label->visit(renderer, nodeToWorld);
}

} // namespace vq::ui

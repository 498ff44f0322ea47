/*
 * Sizes and draws one line of input for a layout and passes its editing events to a single
 * callback. init() builds the label first, then lets onTextChanged() give the widget its first
 * size.
 */
#include "engine/ui/TextField.h"

#include "engine/base/Ref.h"

namespace vq::ui {

TextField* TextField::create() { return initAutoreleased(new TextField()); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontFile, float fontSize) {
    TextField* field = create();
    if (field) {
        field->setFontName(fontFile);
        field->setFontSize(fontSize);
        field->setPlaceHolder(placeholder);
    }
    return field;
}

bool TextField::init() {
    if (!Widget::init() || !initTextInput()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    onTextChanged();
    return true;
}

Size TextField::getVirtualRendererSize() const { return _label ? _label->getContentSize() : Size::ZERO; }

void TextField::onTextChanged() {
    // Node's setter leaves _ignoreSize set; Widget::setContentSize() would clear it and the size
    // would stop following the text.
    if (_ignoreSize) {
        Node::setContentSize(getVirtualRendererSize());
    }
}

void TextField::send(EventType type) {
    if (_fieldCallback) {
        // Calls a copy, since the handler may install another callback while it runs.
        TextFieldCallback callback = _fieldCallback;
        callback(this, type);
    }
}

void TextField::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    drawText(renderer, nodeToWorld, Rect(0, 0, size.width, size.height), _alignment);
}

} // namespace vq::ui

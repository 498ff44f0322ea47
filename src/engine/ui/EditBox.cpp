/*
 * Builds the box on top of the text input: it sets up the background and the placeholder font,
 * passes editing events to one listener and draws the picture with the text over it.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/Ref.h"

namespace vq::ui {

EditBox* EditBox::create(const Size& size, const std::string& background) {
    return initAutoreleased(new EditBox(), size, background);
}

bool EditBox::init() {
    if (!Widget::init() || !initTextInput()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The box keeps the size it is given and does not take one from a picture.
    _ignoreSize = false;
    return true;
}

bool EditBox::init(const Size& size, const std::string& background) {
    if (!init()) {
        return false;
    }
    setContentSize(size);
    setBackground(background);
    return true;
}

void EditBox::setBackground(const std::string& image) {
    if (image.empty()) {
        _background.clear();
    } else {
        _background.load(image, getName().empty() ? "EditBox" : getName().c_str());
    }
}

void EditBox::setPlaceholderFontName(const std::string& fontFile) {
    _placeholderFontName = fontFile;
    refreshLabel();
}

void EditBox::setPlaceholderFontSize(float size) {
    _placeholderFontSize = size > 0 ? size : 0;
    refreshLabel();
}

void EditBox::onReturn() {
    // A listener may remove the box while it handles RETURN; this reference keeps it alive for the
    // detach that follows.
    RefPtr<EditBox> keep(this);
    send(EventType::RETURN);
    detachWithIME();
}

void EditBox::send(EventType type) {
    if (_boxCallback) {
        // Calling a copy lets the listener replace or clear the callback while it is still
        // running.
        EditBoxCallback callback = _boxCallback;
        callback(this, type);
    }
}

void EditBox::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    _background.draw(renderer, nodeToWorld, Rect(0, 0, size.width, size.height),
                     toColor4B(getDisplayedColor(), getDisplayedOpacity()));
    // The padding is at most a quarter of the width, so at least half stays for text: a width of
    // 20 gives 5 on each side and 10 for text.
    const float pad = std::min(_padding, size.width / 4);
    drawText(renderer, nodeToWorld, Rect(pad, 0, size.width - 2 * pad, size.height), _alignment);
}

void EditBox::refreshPictures() {
    if (WidgetImage::refreshAll({&_background})) {
        markSceneDirty();
    }
}

} // namespace vq::ui

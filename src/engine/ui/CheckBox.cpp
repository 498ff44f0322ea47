/*
 * Draws a box with a cross over it while _selected is set, and flips that flag when a touch ends
 * on it. onTouchEnded changes the state and reports it; draw picks among five pictures from
 * _selected and the inherited _bright and _highlighted. Of the loaders, the one for the plain
 * background also sets the size while _ignoreSize holds.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/Ref.h"

namespace vq::ui {

CheckBox* CheckBox::create() { return initAutoreleased(new CheckBox()); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross) {
    CheckBox* box = create();
    if (box) {
        box->loadTextureBackGround(background);
        box->loadTextureFrontCross(cross);
    }
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    loadTextureBackGround(background);
    loadTextureBackGroundSelected(backgroundSelected);
    loadTextureFrontCross(cross);
    loadTextureBackGroundDisabled(backgroundDisabled);
    loadTextureFrontCrossDisabled(crossDisabled);
}

void CheckBox::loadTextureBackGround(const std::string& image) {
    _background.load(image, ownerName(getName(), "CheckBox"));
    if (_ignoreSize) {
        Node::setContentSize(_background.getSize());
    }
}
void CheckBox::loadTextureBackGroundSelected(const std::string& image) { _backgroundSelected.load(image, ownerName(getName(), "CheckBox")); }
void CheckBox::loadTextureFrontCross(const std::string& image) { _cross.load(image, ownerName(getName(), "CheckBox")); }
void CheckBox::loadTextureBackGroundDisabled(const std::string& image) { _backgroundDisabled.load(image, ownerName(getName(), "CheckBox")); }
void CheckBox::loadTextureFrontCrossDisabled(const std::string& image) { _crossDisabled.load(image, ownerName(getName(), "CheckBox")); }

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    if (!isCurrentTouch(touch)) {
        return;
    }
    // A listener may drop the last outside reference to the box; keep holds it until this method
    // has finished.
    RefPtr<CheckBox> keep(this);
    // Both flags are read before the base handler runs, so what it does to them cannot change the
    // decision.
    const bool inside = _highlighted && !_touchCancelledByParent;
    if (inside) {
        _selected = !_selected;
    }
    Widget::onTouchEnded(touch, event);
    if (inside && _checkCallback) {
        // Calling a copy lets the handler replace or clear _checkCallback while it runs. The event
        // type comes from _selected as it stands after the base handler.
        CheckBoxCallback callback = _checkCallback;
        callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    const Rect area(0, 0, size.width, size.height);
    const Color4B color = toColor4B(getDisplayedColor(), getDisplayedOpacity());
    const bool dim = !_bright;
    const WidgetImage* back = &_background;
    if (dim && !_backgroundDisabled.isEmpty()) {
        back = &_backgroundDisabled;
    } else if (_highlighted && !_backgroundSelected.isEmpty()) {
        // Shown while the box is held, whatever _selected says; the checked state appears through
        // the cross alone.
        back = &_backgroundSelected;
    }
    back->draw(renderer, nodeToWorld, area, color);
    if (_selected) {
        // A disabled box without a disabled cross keeps the normal one.
        const WidgetImage* cross = dim && !_crossDisabled.isEmpty() ? &_crossDisabled : &_cross;
        cross->draw(renderer, nodeToWorld, area, color);
    }
}

void CheckBox::refreshPictures() {
    if (WidgetImage::refreshAll({&_background, &_backgroundSelected, &_cross, &_backgroundDisabled, &_crossDisabled})) {
        markSceneDirty();
    }
}

} // namespace vq::ui

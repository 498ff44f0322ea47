/*
 * Shows one of up to three child nodes according to two flags, _enabled and _selected. Methods
 * that change a flag finish with showLook, which works out the visibility of the children from
 * both flags together. The callback is separate from the look and runs through activate.
 */
#include "engine/ui/MenuItemSprite.h"

#include "engine/base/Ref.h"

namespace vq::ui {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return initAutoreleased(new MenuItemSprite(), normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    _callback = std::move(callback);
    for (Node* look : {normal, selected, disabled}) {
        // A node that already has a parent is not taken over; its pointer then becomes null below,
        // so the item refers to nothing but its own children.
        if (look && !look->getParent()) {
            look->setAnchorPoint(Vec2::ZERO);
            look->setPosition(Vec2::ZERO);
            addChild(look);
        }
    }
    _normal = normal && normal->getParent() == this ? normal : nullptr;
    _selectedImage = selected && selected->getParent() == this ? selected : nullptr;
    _disabled = disabled && disabled->getParent() == this ? disabled : nullptr;
    if (_normal) {
        setContentSize(_normal->getContentSize());
    }
    showLook();
    return true;
}

// A missing look falls back to the normal one: a disabled item without a disabled node keeps
// showing _normal.
void MenuItemSprite::showLook() {
    const bool useDisabled = !_enabled && _disabled;
    const bool useSelected = _enabled && _selected && _selectedImage;
    if (_normal) _normal->setVisible(!useDisabled && !useSelected);
    if (_selectedImage) _selectedImage->setVisible(useSelected);
    if (_disabled) _disabled->setVisible(useDisabled);
}

void MenuItemSprite::setEnabled(bool enabled) {
    _enabled = enabled;
    // Disabling an item during a press also ends the press, so enabling it again brings back the
    // normal look.
    if (!enabled) _selected = false;
    showLook();
}

void MenuItemSprite::selected() {
    _selected = _enabled;
    showLook();
}

void MenuItemSprite::unselected() {
    _selected = false;
    showLook();
}

void MenuItemSprite::activate() {
    if (_enabled && _callback) {
        // A copy is run because the callback may call setCallback or release the item, and a
        // std::function must not be replaced or destroyed while it runs.
        Callback callback = _callback;
        callback(this);
    }
}

bool MenuItemSprite::containsWorldPoint(const Vec2& worldPoint) const {
    // In the item's own space the test stays a plain rectangle even when the item or a parent is
    // rotated or scaled. The area is the content size taken from the normal node, whichever look
    // is showing.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

} // namespace vq::ui

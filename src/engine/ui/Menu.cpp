/*
 * Turns a touch into a tap on a menu item. The began handler picks the item under the finger, the
 * moved handler lets the selection follow the finger, the ended handler activates what is selected
 * and the cancelled handler just drops the selection. They share _selectedItem, which is null
 * while no usable item is under the finger.
 */
#include "engine/ui/Menu.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/base/Ref.h"
#include "engine/ui/MenuItemSprite.h"

namespace vq::ui {

Menu* Menu::create() { return initAutoreleased(new Menu()); }

Menu* Menu::createWithItem(MenuItemSprite* item) {
    Menu* menu = create();
    if (menu && item) {
        menu->addChild(item);
    }
    return menu;
}

// The handlers capture this, so the listener has to leave the dispatcher before the menu is gone.
Menu::~Menu() {
    if (_listener && getEventDispatcher()) {
        getEventDispatcher()->removeEventListener(_listener.get());
    }
}

bool Menu::init() {
    if (!Node::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!_enabled || !isRunning() || !isShown()) {
            return false;
        }
        _selectedItem = itemAt(touch->getLocation());
        if (!_selectedItem) {
            return false;
        }
        _selectedItem->selected();
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        MenuItemSprite* now = itemAt(touch->getLocation());
        // Sliding off an item leaves nothing selected, and sliding onto another selects that one,
        // so lifting the finger activates the item found by the last move, not necessarily the
        // first one touched.
        if (now != _selectedItem) {
            if (_selectedItem) _selectedItem->unselected();
            _selectedItem = now;
            if (_selectedItem) _selectedItem->selected();
        }
    };
    listener->onTouchEnded = [this](Touch*, Event*) {
        if (MenuItemSprite* item = _selectedItem) {
            _selectedItem = nullptr;
            // The item's callback may remove the item or the whole menu; these references keep
            // both alive until the handler returns.
            RefPtr<MenuItemSprite> keep(item);
            RefPtr<Menu> keepMenu(this);
            item->unselected();
            item->activate();
        }
    };
    listener->onTouchCancelled = [this](Touch*, Event*) {
        if (_selectedItem) {
            _selectedItem->unselected();
            _selectedItem = nullptr;
        }
    };
    _listener = listener;
    if (getEventDispatcher()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    return true;
}

// A hidden ancestor hides the menu while the menu's own flag stays true, so the whole parent chain
// is checked.
bool Menu::isShown() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

MenuItemSprite* Menu::itemAt(const Vec2& worldPoint) const {
    const auto& children = getChildren();
    // The last drawn first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemSprite*>(*it);
        // A hidden or disabled item does not block the search: an item lying beneath it can still
        // be found.
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

} // namespace vq::ui

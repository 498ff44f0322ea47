#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace vq {
class EventListenerTouchOneByOne;
}

namespace vq::ui {

class MenuItemSprite;

// Holds menu items and gives them taps: the item under the finger shows its
// selected look, and the item is activated when the finger lifts on it.
// The menu takes a touch only when it begins on an enabled, visible item.
class Menu : public Node {
public:
    static Menu* create();
    static Menu* createWithItem(MenuItemSprite* item);
    bool init() override;
    ~Menu() override;

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }

protected:
    Menu() = default;
    MenuItemSprite* itemAt(const Vec2& worldPoint) const;
    bool isShown() const;

    RefPtr<EventListenerTouchOneByOne> _listener;
    MenuItemSprite* _selectedItem = nullptr;
    bool _enabled = true;
};

} // namespace vq::ui

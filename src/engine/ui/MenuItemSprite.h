#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace vq::ui {

// A menu entry drawn by nodes of its own: one for the normal look, one while
// the finger is on it and, optionally, one while disabled (each sprite keeps
// its own colour). Its size is the normal node's. It lives in a Menu, which
// calls it when a tap ends on it.
class MenuItemSprite : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    using Node::init;
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    // Runs the callback (only when enabled).
    virtual void activate();
    void setCallback(Callback callback) { _callback = std::move(callback); }

    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    // Whether a world point lies on the item.
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    MenuItemSprite() = default;
    void showLook();

    Node* _normal = nullptr; // children of the item
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

} // namespace vq::ui

#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace vq::ui {

// A scroll view whose children are items laid out one after another, from
// the top (vertical) or the left (horizontal), with a margin between them.
// The layout follows the items' current sizes; it is redone before the list
// is drawn or scrolled, or at once by doLayout().
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;

    virtual void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    virtual void insertCustomItem(Widget* item, size_t index);
    // An index that is out of range does nothing.
    virtual void removeItem(size_t index);
    virtual void removeLastItem();
    virtual void removeAllItems();
    Widget* getItem(size_t index) const;
    const std::vector<Widget*>& getItems() const { return _items; }
    // SIZE_MAX when the item is not in the list.
    size_t getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return _margin; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setDirection(Direction direction) override;

    // Lays the items out now.
    void doLayout();
    void requestDoLayout() { _layoutDirty = true; }

    // Moves the list so that the item's point at itemAnchor (0..1 of the
    // item) sits at positionRatioInView (0..1 of the view, from the lower
    // left), as far as the content allows.
    void jumpToItem(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor);
    void scrollToItem(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor, float seconds = 1.0f);

    // Children added directly become items too.
    void insertChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    ListView() = default;
    void doLayoutIfNeeded() override;
    Vec2 itemTargetPosition(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor);
    void adopt(Node* child);

    std::vector<Widget*> _items; // held by the inner container
    float _margin = 0;
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    bool _layoutDirty = true;
    // What the last layout saw, to notice items that changed size on their own.
    std::vector<Size> _laidOutSizes;
};

} // namespace vq::ui

/*
 * Keeps an ordered list of widgets inside the scroll view's inner container and stacks them along
 * one axis. Changes to items, margin, gravity or direction just mark the layout as dirty;
 * doLayoutIfNeeded turns that mark, or an item whose size has changed, into one doLayout pass,
 * which sizes the container first and then places the items in it. Jumps and glides run the same
 * check before they compute a target, so they work on current positions. The list holds plain
 * pointers, so the removal methods here drop the entry before the child leaves the container.
 */
#include "engine/ui/ListView.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cstdint>

namespace vq::ui {

ListView* ListView::create() { return initAutoreleased(new ListView()); }

bool ListView::init() {
    if (!ScrollView::init()) {
        return false;
    }
    setDirection(Direction::VERTICAL);
    return true;
}

// A list runs along one axis, so BOTH and NONE fall back to VERTICAL. Gravity aligns items across
// that axis, and a value belonging to the other axis is replaced by centring: on a switch to
// HORIZONTAL, LEFT becomes CENTER_VERTICAL while TOP stays as it is.
void ListView::setDirection(Direction direction) {
    if (direction == Direction::BOTH || direction == Direction::NONE) {
        direction = Direction::VERTICAL;
    }
    ScrollView::setDirection(direction);
    if (direction == Direction::HORIZONTAL &&
        (_gravity == Gravity::LEFT || _gravity == Gravity::RIGHT || _gravity == Gravity::CENTER_HORIZONTAL)) {
        _gravity = Gravity::CENTER_VERTICAL;
    } else if (direction == Direction::VERTICAL &&
               (_gravity == Gravity::TOP || _gravity == Gravity::BOTTOM || _gravity == Gravity::CENTER_VERTICAL)) {
        _gravity = Gravity::CENTER_HORIZONTAL;
    }
    _layoutDirty = true;
}

// Expects a child that the base class has already put into the container. It goes to the end of
// the item order, whatever its z-order.
void ListView::adopt(Node* child) {
    auto* widget = dynamic_cast<Widget*>(child);
    if (!widget) {
        // Plain nodes are shown but take no place in the list.
        return;
    }
    _items.push_back(widget);
    _layoutDirty = true;
}

void ListView::pushBackCustomItem(Widget* item) {
    if (!item || item->getParent()) {
        vq::log("ListView %s: an item must be a widget without a parent", getName().c_str());
        return;
    }
    // Added to the container directly rather than through insertChild, which would adopt the
    // widget and list it a second time.
    _inner->addChild(item);
    _items.push_back(item);
    _layoutDirty = true;
}

void ListView::insertCustomItem(Widget* item, size_t index) {
    if (!item || item->getParent()) {
        vq::log("ListView %s: an item must be a widget without a parent", getName().c_str());
        return;
    }
    _inner->addChild(item);
    // The place in the list comes from the order of _items alone, not from the child order in the
    // container. With 3 items an index of 10 becomes 3, which appends.
    index = std::min(index, _items.size());
    _items.insert(_items.begin() + static_cast<long>(index), item);
    _layoutDirty = true;
}

void ListView::removeItem(size_t index) {
    if (index >= _items.size()) {
        return;
    }
    // The pointer is taken out and its entry erased before removeChild, because the container may
    // hold the last reference and the list would keep a dangling pointer.
    Widget* item = _items[index];
    _items.erase(_items.begin() + static_cast<long>(index));
    _inner->removeChild(item, true);
    _layoutDirty = true;
}

void ListView::removeLastItem() {
    if (!_items.empty()) {
        removeItem(_items.size() - 1);
    }
}

// Empties the whole container, including plain nodes that were shown without being items.
void ListView::removeAllItems() {
    _items.clear();
    _inner->removeAllChildrenWithCleanup(true);
    _layoutDirty = true;
}

Widget* ListView::getItem(size_t index) const { return index < _items.size() ? _items[index] : nullptr; }

size_t ListView::getIndex(const Widget* item) const {
    auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? SIZE_MAX : static_cast<size_t>(it - _items.begin());
}

void ListView::setItemsMargin(float margin) {
    // A negative margin becomes 0. So does NaN: the comparison with it is false, and std::max then
    // returns its first argument.
    _margin = std::max(0.0f, margin);
    _layoutDirty = true;
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    _layoutDirty = true;
}

void ListView::insertChild(Node* child, int localZOrder) {
    // Read before the base call, because afterwards a child that belonged to another parent could
    // not be told from one just added. The parent test after the call confirms that the add took
    // place.
    const bool adoptable = child && !child->getParent() && _inner;
    ScrollView::insertChild(child, localZOrder);
    if (adoptable && child->getParent()) {
        adopt(child);
    }
}

void ListView::removeChild(Node* child, bool cleanup) {
    // A child that is not an item, such as a plain node, is not found here and goes straight to
    // the base class.
    auto it = std::find(_items.begin(), _items.end(), child);
    if (it != _items.end()) {
        _items.erase(it);
        _layoutDirty = true;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    _items.clear();
    _layoutDirty = true;
    ScrollView::removeAllChildrenWithCleanup(cleanup);
}

void ListView::doLayoutIfNeeded() {
    if (!_layoutDirty) {
        // Items can change size without telling the list, so their sizes are compared with those
        // of the last layout. The counts are compared first because the index into _laidOutSizes
        // is valid only when both vectors are equally long.
        if (_laidOutSizes.size() != _items.size()) {
            _layoutDirty = true;
        } else {
            for (size_t i = 0; i < _items.size(); ++i) {
                if (!(_items[i]->getContentSize() == _laidOutSizes[i])) {
                    _layoutDirty = true;
                    break;
                }
            }
        }
    }
    if (_layoutDirty) {
        doLayout();
    }
}

void ListView::doLayout() {
    // Cleared at the start, so a layout request made while this pass runs survives for the next
    // one.
    _layoutDirty = false;
    _laidOutSizes.clear();
    const Size& view = getContentSize();
    const bool vertical = getDirection() != Direction::HORIZONTAL;
    float total = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        const Size s = _items[i]->getContentSize();
        _laidOutSizes.push_back(s);
        total += vertical ? s.height : s.width;
        // The margin goes between neighbours and not after the last item: three items 50 high with
        // a margin of 10 give 170.
        if (i + 1 < _items.size()) {
            total += _margin;
        }
    }
    if (vertical) {
        setInnerContainerSize(Size(view.width, total));
    } else {
        setInnerContainerSize(Size(total, view.height));
    }
    // Read back because the container is kept at least as large as the view: a total of 170 in a
    // view 300 high gives 300. The y axis points up, so a vertical list starts at this height and
    // works downwards.
    const Size inner = getInnerContainerSize();
    float cursor = vertical ? inner.height : 0;
    for (Widget* item : _items) {
        const Size s = item->getContentSize();
        // setPosition places the anchor point, so the anchor's share of the size is added to the
        // lower left corner below. An item that ignores its anchor is placed by the corner itself.
        const Vec2 anchor = item->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : item->getAnchorPoint();
        if (vertical) {
            float x = 0;
            // setGravity does not check the value against the direction; one meant for the other
            // axis ends in the default case, at the left edge.
            switch (_gravity) {
            case Gravity::RIGHT: x = inner.width - s.width; break;
            case Gravity::CENTER_HORIZONTAL: x = (inner.width - s.width) / 2; break;
            default: x = 0; break;
            }
            // With a container 300 high, items 50 high and a margin of 10, the first bottom is
            // 250, the cursor moves to 240 and the second bottom is 190.
            const float bottom = cursor - s.height;
            item->setPosition(Vec2(x + anchor.x * s.width, bottom + anchor.y * s.height));
            cursor = bottom - _margin;
        } else {
            float y = 0;
            switch (_gravity) {
            case Gravity::TOP: y = inner.height - s.height; break;
            case Gravity::CENTER_VERTICAL: y = (inner.height - s.height) / 2; break;
            default: y = 0; break;
            }
            // Here the cursor is the item's left edge and grows to the right, so no height or
            // width has to be subtracted first.
            item->setPosition(Vec2(cursor + anchor.x * s.width, y + anchor.y * s.height));
            cursor += s.width + _margin;
        }
    }
}

// Finds the container position that brings a point of the item onto a point of the view. Take a
// vertical list in a view 100 high, an item 50 high whose bottom is at 100, and 0.5 for both y
// ratios: the item's point is at 125, the view's at 50, so the target is -75.
Vec2 ListView::itemTargetPosition(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor) {
    doLayoutIfNeeded();
    Widget* item = getItem(index);
    if (!item) {
        return getInnerContainerPosition();
    }
    const Size s = item->getContentSize();
    const Vec2 anchor = item->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : item->getAnchorPoint();
    const Vec2 corner = item->getPosition() - Vec2(anchor.x * s.width, anchor.y * s.height);
    const Vec2 pointInInner = corner + Vec2(itemAnchor.x * s.width, itemAnchor.y * s.height);
    const Size& view = getContentSize();
    const Vec2 pointInView(positionRatioInView.x * view.width, positionRatioInView.y * view.height);
    Vec2 target = pointInView - pointInInner;
    // The axis across the list keeps its present offset; the ratios act along the list alone.
    if (getDirection() == Direction::VERTICAL) {
        target.x = getInnerContainerPosition().x;
    } else {
        target.y = getInnerContainerPosition().y;
    }
    // An item near an end may not reach the requested point, since the content stops at its edge.
    return clampPosition(target);
}

void ListView::jumpToItem(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor) {
    if (index >= _items.size()) {
        vq::log("ListView %s: no item %zu to jump to", getName().c_str(), index);
        return;
    }
    // A glide still running would overwrite the new position at the next update.
    stopAutoScroll();
    setInnerContainerPosition(itemTargetPosition(index, positionRatioInView, itemAnchor));
}

void ListView::scrollToItem(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor, float seconds) {
    if (index >= _items.size()) {
        vq::log("ListView %s: no item %zu to scroll to", getName().c_str(), index);
        return;
    }
    startAutoScroll(itemTargetPosition(index, positionRatioInView, itemAnchor), seconds, true);
}

} // namespace vq::ui

/*
 * Makes a horizontal list behave as pages by forcing its items to the size of the view. With the
 * default margin of 0, page i lies at i times the view width, so the container's x divided by the
 * width tells how far the content has moved. Releasing a drag picks a target page in place of the
 * base class's coasting, and scrollToPage glides there and reports the change through setPage.
 */
#include "engine/ui/PageView.h"

#include "engine/base/Ref.h"

#include <algorithm>
#include <cmath>

namespace vq::ui {

namespace {
// A swipe this fast (points per second) turns the page whatever its length.
constexpr float kFlickSpeed = 400;
} // namespace

PageView* PageView::create() { return initAutoreleased(new PageView()); }

bool PageView::init() {
    if (!ListView::init()) {
        return false;
    }
    setDirection(Direction::HORIZONTAL);
    setInertiaScrollEnabled(false);
    setScrollBarEnabled(false);
    return true;
}

// Pages are resized before the list's own check, which then sees sizes that differ from the last
// layout and places the pages again in the same call.
void PageView::doLayoutIfNeeded() {
    const Size& view = getContentSize();
    for (Widget* page : _items) {
        if (!(page->getContentSize() == view)) {
            page->setContentSize(view);
        }
    }
    ListView::doLayoutIfNeeded();
}

void PageView::removePage(Widget* page) {
    size_t index = getIndex(page);
    if (index != SIZE_MAX) {
        removePageAtIndex(index);
    }
}

void PageView::removePageAtIndex(size_t index) {
    removeItem(index);
    if (_items.empty()) {
        // After removing the last of 3 pages while it was current, index 2 no longer exists and
        // the view jumps to page 1. An empty view goes back to 0.
        _currentPage = 0;
    } else if (_currentPage >= _items.size()) {
        setCurrentPageIndex(_items.size() - 1);
    }
}

void PageView::setPage(size_t index) {
    if (index != _currentPage) {
        // Stored before the callback runs, so a callback that asks for the current page gets the
        // new one.
        _currentPage = index;
        if (_pageCallback) {
            PageCallback callback = _pageCallback;
            callback(this, EventType::TURNING);
        }
    }
}

void PageView::setCurrentPageIndex(size_t index) {
    if (_items.empty()) {
        return;
    }
    // Written directly and not through setPage, which would send TURNING. The two zero vectors put
    // the page's lower left corner on the view's.
    _currentPage = std::min(index, _items.size() - 1);
    jumpToItem(_currentPage, Vec2::ZERO, Vec2::ZERO);
}

void PageView::scrollToPage(size_t index, float seconds) {
    if (_items.empty()) {
        return;
    }
    index = std::min(index, _items.size() - 1);
    // The glide starts before the event is sent, so a callback that starts another scroll replaces
    // this one and not the other way round.
    scrollToItem(index, Vec2::ZERO, Vec2::ZERO, seconds);
    setPage(index);
}

void PageView::onDragReleased(const Vec2& velocity) {
    if (_items.empty()) {
        ListView::onDragReleased(velocity);
        return;
    }
    // At least 1, so that a view without width does not divide by zero.
    const float width = std::max(1.0f, getContentSize().width);
    // How far the current page has been pulled, in pages (positive: towards the next).
    const float pulled = (-getInnerContainerPosition().x) / width - static_cast<float>(_currentPage);
    // With a width of 400, page 1 current and the container at -520, the pull is 1.3 - 1 = 0.3
    // pages, past the quarter needed, so page 2 is chosen. A finger moving left has a negative
    // speed, which also leads to the next page. When neither limit is passed, or there is no page
    // that way, the target stays and the view glides back.
    size_t target = _currentPage;
    if ((pulled > 0.25f || velocity.x < -kFlickSpeed) && _currentPage + 1 < _items.size()) {
        target = _currentPage + 1;
    } else if ((pulled < -0.25f || velocity.x > kFlickSpeed) && _currentPage > 0) {
        target = _currentPage - 1;
    }
    scrollToPage(target, 0.3f);
}

} // namespace vq::ui

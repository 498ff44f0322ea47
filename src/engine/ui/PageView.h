#pragma once

#include "engine/ui/ListView.h"

namespace vq::ui {

// Pages the size of the view, side by side; a swipe turns to the next or the
// previous page and the view settles on a whole page.
class PageView : public ListView {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;

    static PageView* create();
    bool init() override;

    void addPage(Widget* page) { pushBackCustomItem(page); }
    void insertPage(Widget* page, size_t index) { insertCustomItem(page, index); }
    void removePage(Widget* page);
    void removePageAtIndex(size_t index);
    void removeAllPages() { removeAllItems(); }
    const std::vector<Widget*>& getPages() const { return getItems(); }

    size_t getCurrentPageIndex() const { return _currentPage; }
    // Shows the page at once (no event).
    void setCurrentPageIndex(size_t index);
    // Glides to the page; TURNING is sent when the page changes.
    void scrollToPage(size_t index, float seconds = 0.3f);

    void addEventListener(PageCallback callback) { _pageCallback = std::move(callback); }

protected:
    PageView() = default;
    void doLayoutIfNeeded() override;
    void onDragReleased(const Vec2& velocity) override;
    void setPage(size_t index);

    size_t _currentPage = 0;
    PageCallback _pageCallback;
};

} // namespace vq::ui

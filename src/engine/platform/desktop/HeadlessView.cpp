/*
 * Sets a view's name and its frame size, with a default for an unusable size.
 */
#include "engine/platform/desktop/HeadlessView.h"

namespace vq {

HeadlessView* HeadlessView::create(const std::string& title, const Size& frameSize) {
    return createAutoreleased<HeadlessView>(title, frameSize);
}

bool HeadlessView::init(const std::string& title, const Size& frameSize) {
    setViewName(title);
    // Both sides must be positive: 800 by 0 gives 640 by 1136.
    const bool given = frameSize.width > 0 && frameSize.height > 0;
    const Size size = given ? frameSize : kDefaultFrameSize;
    setFrameSize(size.width, size.height);
    return true;
}

} // namespace vq

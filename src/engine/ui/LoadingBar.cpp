#include "engine/ui/LoadingBar.h"

#include "engine/base/Ref.h"

#include <algorithm>
#include <cmath>

namespace vq::ui {

LoadingBar* LoadingBar::create() { return initAutoreleased(new LoadingBar()); }

LoadingBar* LoadingBar::create(const std::string& image, float percent) {
    LoadingBar* bar = create();
    if (bar) {
        bar->loadTexture(image);
        bar->setPercent(percent);
    }
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void LoadingBar::loadTexture(const std::string& image) {
    if (image.empty()) {
        _image.clear();
    } else {
        _image.load(image, getName().empty() ? "LoadingBar" : getName().c_str());
    }
    // While _ignoreSize is set the bar takes the picture's size. The qualified call goes straight
    // to Node and bypasses overrides of setContentSize.
    if (_ignoreSize) {
        Node::setContentSize(_image.getSize());
    }
}

void LoadingBar::setPercent(float percent) {
    // std::clamp would hand NaN through, so non-finite values are caught first; even positive
    // infinity gives 0, not 100.
    _percent = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

void LoadingBar::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const float share = _percent / 100;
    if (share <= 0) {
        return;
    }
    const Size& size = getContentSize();
    const float width = size.width * share;
    const Color4B color = toColor4B(getDisplayedColor(), getDisplayedOpacity());
    if (_direction == Direction::LEFT) {
        _image.drawHorizontalPart(renderer, nodeToWorld, Rect(0, 0, width, size.height), 0, share, color);
    } else {
        // A bar 200 wide at 25 percent draws a rectangle 50 wide starting at 150, with the picture
        // range 0.75 to 1, so the visible part stays against the right edge.
        _image.drawHorizontalPart(renderer, nodeToWorld, Rect(size.width - width, 0, width, size.height), 1 - share,
                                  1, color);
    }
}

void LoadingBar::refreshPictures() {
    if (WidgetImage::refreshAll({&_image})) {
        markSceneDirty();
    }
}

} // namespace vq::ui

/*
 * Fits the design area into the frame with one uniform scale and a centred viewport. Setting the
 * frame or design size recomputes both, and the visible area and point conversion are derived from
 * those stored results.
 */
#include "engine/platform/View.h"

#include <algorithm>

namespace vq {

namespace {
ContextAttributes contextAttributes;
}

void View::setContextAttributes(const ContextAttributes& attributes) { contextAttributes = attributes; }
ContextAttributes View::getContextAttributes() { return contextAttributes; }

View::~View() = default;

void View::setFrameSize(float width, float height) {
    // At least one pixel a side keeps the scale above zero, since other methods divide by it.
    _frameSize = {std::max(1.0f, width), std::max(1.0f, height)};
    updateDesignResolution();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        return;
    }
    _designSize = {width, height};
    _policy = _showsWholeDesign ? ResolutionPolicy::SHOW_ALL : policy;
    updateDesignResolution();
}

void View::updateDesignResolution() {
    const float sx = _frameSize.width / _designSize.width;
    const float sy = _frameSize.height / _designSize.height;
    // A 1280x1136 frame over a 640x1136 design gives sx 2 and sy 1: SHOW_ALL takes 1 and leaves
    // side bars, NO_BORDER takes 2 and crops the height.
    const float scale = _policy == ResolutionPolicy::SHOW_ALL ? std::min(sx, sy) : std::max(sx, sy);
    _scaleX = _scaleY = scale;
    const float w = _designSize.width * scale;
    const float h = _designSize.height * scale;
    _viewport = {(_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h};
}

Size View::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
    }
    return _designSize;
}

Vec2 View::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        // In that NO_BORDER case 640x568 is visible, so the origin is (0, 284).
        return {(_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2};
    }
    return Vec2::ZERO;
}

Vec2 View::convertFramePointToDesign(const Vec2& framePoint) const {
    const float x = (framePoint.x - _viewport.origin.x) / _scaleX;
    const float yDown = (framePoint.y - _viewport.origin.y) / _scaleY;
    return {x, _designSize.height - yDown};
}

} // namespace vq

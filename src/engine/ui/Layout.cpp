/*
 * Draws a panel's background and clips what is inside it. A visit pushes the clip rectangle, lets
 * Node visit the panel and its children, and pops the rectangle again.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/base/Ref.h"

namespace vq::ui {

Layout* Layout::create() { return initAutoreleased(new Layout()); }

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    _ignoreSize = false;
    return true;
}

void Layout::setBackGroundColor(const Color3B& color) { _backgroundColor = color; }

void Layout::setBackGroundImage(const std::string& name) {
    if (name.empty()) {
        _backgroundImage.clear();
        return;
    }
    _backgroundImage.load(name, getName().c_str());
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    // With no renderer there is nothing to clip on, but the visit itself still takes place.
    if (!_clipping || !renderer) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // This transform serves only the clip rectangle; Node::visit is still given the parent's.
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    const Size& size = getContentSize();
    renderer->pushClipRect(world.applyToRect(Rect(0, 0, size.width, size.height)));
    Node::visit(renderer, parentTransform);
    // Each push needs this pop, or nodes visited later would be clipped to this panel too.
    renderer->popClipRect();
}

void Layout::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    const uint8_t opacity = getDisplayedOpacity();
    if (_backgroundOpacity > 0 && opacity > 0) {
        const Color3B& tint = getDisplayedColor();
        // Each channel is scaled by the panel's displayed colour: 200 with a tint of 128 gives 200
        // * 128 / 255 = 100, rounded down. The two opacities combine the same way.
        Color4B color(static_cast<uint8_t>(_backgroundColor.r * tint.r / 255),
                      static_cast<uint8_t>(_backgroundColor.g * tint.g / 255),
                      static_cast<uint8_t>(_backgroundColor.b * tint.b / 255),
                      static_cast<uint8_t>(_backgroundOpacity * opacity / 255));
        renderer->drawSolidRect(nodeToWorld, size, color);
    }
    if (!_backgroundImage.isEmpty()) {
        // Drawn after the colour, so it lies on top; the colour's own opacity does not affect it.
        _backgroundImage.draw(renderer, nodeToWorld, Rect(0, 0, size.width, size.height),
                              toColor4B(getDisplayedColor(), opacity));
    }
}

void Layout::refreshPictures() {
    if (WidgetImage::refreshAll({&_backgroundImage})) {
        markSceneDirty();
    }
}

} // namespace vq::ui

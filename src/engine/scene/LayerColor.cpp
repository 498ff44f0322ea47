/*
 * Draws a solid rectangle by splitting one RGBA colour into the node's colour and opacity, so
 * later colour, opacity and cascade changes also act on the fill. The create calls end in
 * initWithColor, and draw reads the displayed values.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/base/Ref.h"

#include <new>

namespace vq {

LayerColor* LayerColor::create() { return initAutoreleased(new (std::nothrow) LayerColor()); }

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    // Reached after a failed init or a failed allocation; deleting null does nothing.
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(Color4B::TRANSPARENT, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Named explicitly: the virtual init() would lead back here and never end. It sets the window
    // size, which the size below replaces.
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const uint8_t opacity = getDisplayedOpacity();
    if (!renderer || opacity == 0) {
        return;
    }
    renderer->drawSolidRect(nodeToWorld, getContentSize(), Color4B(getDisplayedColor(), opacity));
}

} // namespace vq

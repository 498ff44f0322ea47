#pragma once

#include "engine/scene/Layer.h"

namespace vq {

// A layer filled with one colour (the colour of the node, the opacity of the
// node): backgrounds, dimming, the colour of a fade between scenes.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
};

} // namespace vq

#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace vq::ui {

// A panel: a widget that holds other nodes, with an optional background
// (a plain colour with its own opacity, and/or a picture, 9-sliced when cap
// insets are set) and optional clipping of its children to its rectangle.
// Clipping also clips touches: a child's part outside takes none. Children
// keep the positions they were given; a panel does no automatic layout.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    virtual void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const override { return _clipping; }

    // The colour is drawn only when its opacity is above 0.
    virtual void setBackGroundColor(const Color3B& color);
    virtual const Color3B& getBackGroundColor() const { return _backgroundColor; }
    virtual void setBackGroundColorOpacity(uint8_t opacity) { _backgroundOpacity = opacity; }
    virtual uint8_t getBackGroundColorOpacity() const { return _backgroundOpacity; }
    // A sprite-frame name or picture file; "" removes it.
    virtual void setBackGroundImage(const std::string& name);
    const std::string& getBackGroundImageName() const { return _backgroundImage.getName(); }
    virtual void setBackGroundImageCapInsets(const Rect& insets) { _backgroundImage.setCapInsets(insets); }
    virtual void removeBackGroundImage() { _backgroundImage.clear(); }
    Size getBackGroundImageTextureSize() const { return _backgroundImage.getSize(); }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void refreshPictures() override;

    // Panels do not adapt to a picture: their size is what they are given.
    Size getVirtualRendererSize() const override { return getContentSize(); }

protected:
    Layout() = default;

    bool _clipping = false;
    Color3B _backgroundColor = Color3B::WHITE;
    uint8_t _backgroundOpacity = 0;
    WidgetImage _backgroundImage;
};

// The content calls panels "Panel"; it is the same widget.
using Panel = Layout;

} // namespace vq::ui

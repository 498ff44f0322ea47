#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace vq::ui {

// A progress bar: shows the share `percent` of its picture, filling from the
// left (or from the right).
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT }; // LEFT fills from the left edge

    static LoadingBar* create();
    static LoadingBar* create(const std::string& image, float percent = 0);
    bool init() override;

    virtual void loadTexture(const std::string& image);
    const std::string& getTextureName() const { return _image.getName(); }
    // Clamped to 0..100.
    virtual void setPercent(float percent);
    virtual float getPercent() const { return _percent; }
    virtual void setDirection(Direction direction) { _direction = direction; }
    virtual Direction getDirection() const { return _direction; }

    Size getVirtualRendererSize() const override { return _image.getSize(); }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void refreshPictures() override;

protected:
    LoadingBar() = default;

    WidgetImage _image;
    float _percent = 100;
    Direction _direction = Direction::LEFT;
};

} // namespace vq::ui

#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace vq::ui {

// A picture as a widget: a sprite-frame name or picture file, stretched to a
// given size or 9-sliced with cap insets; its own size until a size is set.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& image);
    bool init() override;
    bool init(const std::string& image);

    virtual void loadTexture(const std::string& image);
    const std::string& getTextureName() const { return _image.getName(); }
    virtual void setCapInsets(const Rect& insets);
    // Kept for callers that switch 9-slicing on and off; with no cap insets
    // a 9-sliced picture is simply stretched.
    virtual void setScale9Enabled(bool enabled) { _scale9 = enabled; }
    bool isScale9Enabled() const { return _scale9; }

    Size getVirtualRendererSize() const override { return _image.getSize(); }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void refreshPictures() override;

protected:
    ImageView() = default;

    WidgetImage _image;
    bool _scale9 = false;
};

} // namespace vq::ui

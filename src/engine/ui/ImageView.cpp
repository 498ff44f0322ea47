/*
 * Shows one picture over the whole content rectangle of a widget. Loading a picture also sets the
 * widget's size while no size of its own is in force.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/Ref.h"

namespace vq::ui {

ImageView* ImageView::create() { return initAutoreleased(new ImageView()); }
ImageView* ImageView::create(const std::string& image) { return initAutoreleased(new ImageView(), image); }

bool ImageView::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool ImageView::init(const std::string& image) {
    if (!init()) {
        return false;
    }
    loadTexture(image);
    return true;
}

void ImageView::loadTexture(const std::string& image) {
    if (image.empty()) {
        _image.clear();
    } else {
        _image.load(image, getName().empty() ? "ImageView" : getName().c_str());
    }
    if (_ignoreSize) {
        // Calls Node's version by name, so that taking the picture's size is not handled as a
        // caller setting a size.
        Node::setContentSize(_image.getSize());
    }
}

void ImageView::setCapInsets(const Rect& insets) {
    _image.setCapInsets(insets);
    // The flag follows the insets' size alone: a rectangle at (10, 10) with no width or height
    // turns it off.
    _scale9 = insets.size.width > 0 || insets.size.height > 0;
}

void ImageView::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    _image.draw(renderer, nodeToWorld, Rect(0, 0, size.width, size.height),
                toColor4B(getDisplayedColor(), getDisplayedOpacity()));
}

void ImageView::refreshPictures() {
    if (WidgetImage::refreshAll({&_image})) {
        markSceneDirty();
    }
}

} // namespace vq::ui

/*
 * Finds the picture behind a name and paints it stretched, nine-sliced or as a vertical strip.
 * load and refresh both end in show, which copies the found texture, rectangle, full size and trim
 * offset. The draw methods only read that state and pass each piece to drawRegion.
 */
#include "engine/ui/WidgetImage.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PictureLookup.h"

#include <algorithm>

namespace vq::ui {

bool WidgetImage::load(const std::string& name, const char* owner) {
    // Only a name that was found earlier is skipped. One whose lookup failed has no texture, so
    // loading it again searches again.
    if (name == _name && _texture) {
        return true;
    }
    clear();
    if (name.empty()) {
        return false;
    }
    // Kept even when the lookup below fails, so that a later refresh can still find the picture.
    _name = name;
    Picture picture;
    if (!findPicture(name, picture)) {
        vq::logWarning("%s: picture %s not found", owner && *owner ? owner : "widget", name.c_str());
        return false;
    }
    show(picture);
    return true;
}

bool WidgetImage::refresh() {
    Picture picture;
    // A failed lookup leaves the old picture drawn. The rectangle is compared too, because two
    // frames of one sheet share a texture.
    if (_name.empty() || !findPicture(_name, picture) ||
        (picture.texture == _texture && picture.rect == _rect)) {
        return false;
    }
    show(picture);
    return true;
}

bool WidgetImage::refreshAll(std::initializer_list<WidgetImage*> images) {
    bool changed = false;
    for (WidgetImage* image : images) {
        // refresh stands left of the ||; the other way round, the first change would keep the
        // remaining images from being refreshed.
        changed = image->refresh() || changed;
    }
    return changed;
}

void WidgetImage::show(const Picture& picture) {
    _texture = picture.texture;
    _rect = picture.rect;
    _originalSize = picture.size;
    _trimOffset = picture.offset;
}

void WidgetImage::clear() {
    // The cap insets are left as they are and apply to the next picture loaded.
    _texture = nullptr;
    _rect = Rect::ZERO;
    _originalSize = Size::ZERO;
    _trimOffset = Vec2::ZERO;
    _name.clear();
}

void WidgetImage::drawRegion(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest,
                             const Rect& source, const Color4B& color) const {
    if (dest.size.width <= 0 || dest.size.height <= 0 || source.size.width <= 0 || source.size.height <= 0) {
        return;
    }
    renderer->drawTexture(_texture.get(), source,
                          nodeToWorld * AffineTransform::translation(dest.origin.x, dest.origin.y), dest.size,
                          color);
}

void WidgetImage::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest,
                       const Color4B& color) const {
    if (!_texture || !renderer || color.a == 0) {
        return;
    }
    const Rect& caps = _capInsets;
    const float w = _rect.size.width, h = _rect.size.height;
    // The middle must be non-empty and end short of the right and bottom edges. In a 40 x 40
    // picture, insets (10, 10, 20, 20) reach 30 and slice; (10, 10, 30, 30) reach 40, so the
    // picture is stretched whole.
    const bool sliced = caps.size.width > 0 && caps.size.height > 0 && caps.getMaxX() < w && caps.getMaxY() < h &&
                        caps.origin.x >= 0 && caps.origin.y >= 0;
    if (!sliced) {
        const Size& full = _originalSize;
        if (full.width <= 0 || full.height <= 0 || (full == _rect.size && _trimOffset == Vec2::ZERO)) {
            drawRegion(renderer, nodeToWorld, dest, _rect, color);
            return;
        }
        // A trimmed sheet frame: its rect covers only part of the picture.
        const float sx = dest.size.width / full.width, sy = dest.size.height / full.height;
        // With a full width of 100, a trimmed width of 60 and an offset of 5, x is 20 + 5 = 25.
        // Drawn 200 wide, the part starts 50 in and is 120 wide.
        const float x = (full.width - w) / 2 + _trimOffset.x;
        const float y = (full.height - h) / 2 + _trimOffset.y;
        drawRegion(renderer, nodeToWorld, Rect(dest.origin.x + x * sx, dest.origin.y + y * sy, w * sx, h * sy), _rect,
                   color);
        return;
    }
    // Source columns and rows (texture space, top-down) and their widths.
    const float sx[3] = {0, caps.origin.x, caps.getMaxX()};
    const float sw[3] = {caps.origin.x, caps.size.width, w - caps.getMaxX()};
    const float sy[3] = {0, caps.origin.y, caps.getMaxY()};
    const float sh[3] = {caps.origin.y, caps.size.height, h - caps.getMaxY()};
    // Destination: the corners keep their size unless the target is smaller.
    auto split = [](float total, float first, float last, float out[3]) {
        // Ends of 20 and 30 in a total of 100 leave 50 for the middle. In a total of 25 they
        // shrink by half to 10 and 15, and the middle gets 0.
        float fixed = first + last;
        float shrink = fixed > total && fixed > 0 ? total / fixed : 1.0f;
        out[0] = first * shrink;
        out[2] = last * shrink;
        out[1] = std::max(0.0f, total - out[0] - out[2]);
    };
    float dw[3], dh[3];
    split(dest.size.width, sw[0], sw[2], dw);
    split(dest.size.height, sh[0], sh[2], dh);
    const float dx[3] = {dest.origin.x, dest.origin.x + dw[0], dest.origin.x + dw[0] + dw[1]};
    // Texture rows run downwards, node space upwards: the top row goes highest.
    const float top = dest.getMaxY();
    // For a dest from y 0 to 100 and rows 20, 50 and 30 high, the bottoms lie at 80, 30 and 0.
    const float dy[3] = {top - dh[0], top - dh[0] - dh[1], dest.origin.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The rectangle's origin is added because the picture may sit anywhere in a sheet.
            // Cells without area, such as the left column when the insets start at x 0, are
            // dropped by drawRegion.
            Rect source(_rect.origin.x + sx[col], _rect.origin.y + sy[row], sw[col], sh[row]);
            drawRegion(renderer, nodeToWorld, Rect(dx[col], dy[row], dw[col], dh[row]), source, color);
        }
    }
}

void WidgetImage::drawHorizontalPart(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest,
                                     float from, float to, const Color4B& color) const {
    if (!_texture || !renderer || color.a == 0 || to <= from) {
        return;
    }
    // The slice fills all of dest, so the caller sizes dest to match. For a picture 200 wide at x
    // 300, 0 to 0.25 takes 50 pixels from x 300. Cap insets and trim offset play no part here.
    Rect source(_rect.origin.x + _rect.size.width * from, _rect.origin.y, _rect.size.width * (to - from),
                _rect.size.height);
    drawRegion(renderer, nodeToWorld, dest, source, color);
}

} // namespace vq::ui

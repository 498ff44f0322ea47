/*
 * Pairs a texture with a checked rectangle, a trim offset and an untrimmed size. The factories and
 * clone all lead to initWithTexture, and a frame that fails its checks is deleted before it is
 * autoreleased, so callers get nullptr.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace vq {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new SpriteFrame();
    if (!frame->initWithTexture(texture, rect, offset, originalSize)) {
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                  const Size& originalSize) {
    if (!texture) {
        log("sprite frame: no texture");
        return false;
    }
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    // The far edges may touch the texture's border: in a 64 wide texture, x 32 with width 32
    // passes and x 33 fails. An empty rectangle inside the texture passes too.
    if (rect.size.width < 0 || rect.size.height < 0 || rect.getMinX() < 0 || rect.getMinY() < 0 ||
        rect.getMaxX() > w || rect.getMaxY() > h) {
        log("sprite frame: rectangle (%g, %g, %g, %g) is outside the %gx%g texture %s", rect.origin.x, rect.origin.y,
            rect.size.width, rect.size.height, w, h, texture->getPath().c_str());
        return false;
    }
    _texture = texture;
    _rect = rect;
    _offset = offset;
    // Unless both sides are positive the frame counts as untrimmed, and the rectangle's own size
    // is used.
    _originalSize = originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size;
    return true;
}

SpriteFrame* SpriteFrame::clone() const {
    // The copy shares the texture and goes through the same checks again.
    return createWithTexture(_texture.get(), _rect, _offset, _originalSize);
}

} // namespace vq

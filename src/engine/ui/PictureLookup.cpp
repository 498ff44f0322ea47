/*
 * Resolves a name into a texture, the rectangle to draw and the size and offset of the picture.
 * The result is reset first, so a failed lookup leaves an empty Picture instead of old data. A
 * matching frame settles the search: if it has no texture the lookup fails without trying a file.
 */
#include "engine/ui/PictureLookup.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace vq::ui {

bool findPicture(const std::string& name, Picture& out) {
    out = Picture();
    if (name.empty()) {
        return false;
    }
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name)) {
        if (!frame->getTexture()) {
            return false;
        }
        out.texture = frame->getTexture();
        out.rect = frame->getRect();
        out.size = frame->getOriginalSize();
        out.offset = frame->getOffset();
        // A frame without a usable original size is treated as untrimmed: the rectangle supplies
        // the size and the offset is dropped.
        if (out.size.width <= 0 || out.size.height <= 0) {
            out.size = frame->getRect().size;
            out.offset = Vec2::ZERO;
        }
        return true;
    }
    if (!FileUtils::getInstance()->isFileExist(name)) {
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) {
        return false;
    }
    out.texture = texture;
    out.size = texture->getContentSize();
    // A picture file is used whole; its offset stays at zero from the reset.
    out.rect = Rect(0, 0, out.size.width, out.size.height);
    return true;
}

} // namespace vq::ui

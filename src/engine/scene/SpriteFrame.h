#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>

namespace vq {

class Texture2D;

// A named piece of a texture: the rectangle in the texture's pixels (origin
// top left) and, for pieces cut out of a larger picture with their empty
// border trimmed away, the size of the untrimmed picture and where the piece
// sits in it (offset of the piece's centre from the untrimmed centre, in
// points, y up).
class SpriteFrame : public Ref {
public:
    // The texture through TextureCache; nullptr when the picture cannot be read.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    // nullptr for a null texture or a rectangle outside it.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                          const Size& originalSize);

    bool initWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset, const Size& originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    virtual void setTexture(Texture2D* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    virtual void setRect(const Rect& rect) { _rect = rect; }
    const Vec2& getOffset() const { return _offset; }
    virtual void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    virtual void setOriginalSize(const Size& size) { _originalSize = size; }

    // Autoreleased copy sharing the texture.
    SpriteFrame* clone() const;

protected:
    SpriteFrame() = default;

private:
    RefPtr<Texture2D> _texture;
    Rect _rect;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace vq

#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>

namespace vq {

class SpriteFrame;
class Texture2D;

// A node that shows a rectangle of a texture, or a plain colour rectangle
// when it has no texture (Sprite::create() and setTextureRect: its colour and
// opacity fill the rectangle). The content size is the rectangle's size (for
// a trimmed sheet frame, the untrimmed size).
//
// Bad input: create(filename) gives nullptr when the picture cannot be read,
// so that callers can fall back (e.g. to a plain colour sprite). A frame that
// is missing gives an empty sprite (nothing drawn, size 0); both are logged.
class Sprite : public Node {
public:
    // An empty sprite: no texture, size 0 until setTextureRect.
    static Sprite* create();
    // The whole picture file (through TextureCache); nullptr when it cannot be read.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    // nullptr for a null texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    // An empty sprite (logged) for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame from SpriteFrameCache (sheets, or a picture file of that name);
    // an empty sprite (logged) when there is none.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // --- texture ---
    // Shows the whole texture (or nothing for nullptr).
    virtual void setTexture(Texture2D* texture);
    // The whole picture file; a missing one leaves the sprite empty (logged).
    virtual void setTexture(const std::string& filename);
    virtual Texture2D* getTexture() const { return _texture.get(); }

    // The rectangle shown, in the texture's pixels (origin top left); the
    // content size becomes the rectangle's size. Without a texture it is the
    // plain colour rectangle.
    virtual void setTextureRect(const Rect& rect);
    // With the untrimmed size the rectangle sits centred in it.
    virtual void setTextureRect(const Rect& rect, const Size& untrimmedSize);
    virtual const Rect& getTextureRect() const { return _rect; }

    // --- sprite frames ---
    virtual void setSpriteFrame(SpriteFrame* frame);
    // From SpriteFrameCache; a missing frame is logged and changes nothing.
    virtual void setSpriteFrame(const std::string& name);
    // The frame last set (nullptr if the texture or rectangle was set directly).
    virtual SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;

    // --- looks ---
    virtual void setFlippedX(bool flipped);
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flipped);
    virtual bool isFlippedY() const { return _flippedY; }
    virtual void setBlendMode(BlendMode mode) { _blend = mode; }
    virtual BlendMode getBlendMode() const { return _blend; }

    // --- the picture's name ---
    // The file or SpriteFrameCache frame name the picture was set by ("" when
    // it was set by a texture or a frame object, which have no name to look
    // up again).
    const std::string& getPictureName() const { return _pictureName; }
    // Looks the name up again: a file now found elsewhere, or a frame the
    // cache now holds another of (the same sheet in another language), is
    // shown instead, keeping the rectangle's place in it. Costs a lookup when
    // nothing changed; a sprite without a name is left as it is.
    void refreshPictures() override;

    // Where the texture rectangle lies in node space (the trimmed frame's
    // place inside the content size).
    Rect getQuadRect() const { return {_quadOffset, _rect.size}; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    ~Sprite() override;

protected:
    Sprite() = default;

    void setFrameGeometry(const Rect& rect, const Vec2& offset, const Size& originalSize);

private:
    enum class PictureSource {
        NONE,  // a texture or a frame object
        FILE,  // a picture file, through TextureCache
        FRAME, // a frame of SpriteFrameCache
    };
    void rememberPicture(PictureSource source, const std::string& name);
    // Shows another texture of the same picture, keeping the rectangle where it fits.
    void swapTexture(Texture2D* texture, const Vec2& shift);

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    PictureSource _source = PictureSource::NONE;
    std::string _pictureName;
    Rect _rect;
    Vec2 _quadOffset; // lower-left corner of the shown rectangle in node space
    bool _flippedX = false;
    bool _flippedY = false;
    BlendMode _blend = BlendMode::ALPHA;
};

} // namespace vq

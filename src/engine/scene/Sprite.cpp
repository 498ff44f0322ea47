/*
 * Makes and draws scene nodes that show a rectangle of a texture, or a solid colour rectangle when
 * there is no texture. The factories build a sprite and hand it to one of the init methods, while
 * pictures set later go through setTexture() or setSpriteFrame(). Both routes end in
 * setFrameGeometry(), which stores the rectangle, its place in the node and the content size that
 * draw() reads. Setting a picture by object clears its remembered name, so name-based callers
 * record the name afterwards. refreshPictures() later looks that name up again.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace vq {

namespace {

// Runs the init step on a new sprite and settles who owns it. autorelease() comes only after init
// has succeeded, so a failed sprite can be deleted at once with no release still pending on it.
template <typename Init>
Sprite* makeSprite(Sprite* sprite, Init&& init) {
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

// Defined here, where Texture2D and SpriteFrame are complete types; the header only
// forward-declares them for its RefPtr members.
Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    Sprite* sprite = texture ? createWithTexture(texture) : nullptr;
    if (sprite) {
        sprite->rememberPicture(PictureSource::FILE, filename);
    }
    return sprite;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    Sprite* sprite = texture ? createWithTexture(texture, rect) : nullptr;
    if (sprite) {
        sprite->rememberPicture(PictureSource::FILE, filename);
    }
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        log("sprite: no texture given");
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        log("sprite: no texture given");
        return nullptr;
    }
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite(new Sprite(), [&](Sprite* s) {
        if (!frame) {
            log("sprite: no sprite frame given; the sprite stays empty");
            return s->init();
        }
        return s->initWithSpriteFrame(frame);
    });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    // The cache logs a missing name once.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return makeSprite(new Sprite(), [&](Sprite* s) {
        if (!frame) {
            return s->init();
        }
        if (!s->initWithSpriteFrame(frame)) {
            return false;
        }
        // Must follow initWithSpriteFrame(), which goes through setSpriteFrame() and clears the
        // remembered name.
        s->rememberPicture(PictureSource::FRAME, name);
        return true;
    });
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!init()) {
        return false;
    }
    // Set directly, since setTexture() would first show the whole picture and then need its
    // rectangle replaced.
    _texture = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    _frame = nullptr;
    rememberPicture(PictureSource::NONE, "");
    // A null texture gives a zero rectangle, so the content size becomes 0 and draw() returns
    // early.
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::setTexture(const std::string& filename) {
    // addImage logs a missing picture.
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    setTexture(texture);
    // Recorded after setTexture(), which resets the name. A file that could not be loaded is not
    // remembered, so refreshPictures() will not try it again.
    if (texture) {
        rememberPicture(PictureSource::FILE, filename);
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, rect.size); }

void Sprite::setTextureRect(const Rect& rect, const Size& untrimmedSize) {
    setFrameGeometry(rect, Vec2::ZERO, untrimmedSize);
}

// Centres the rectangle in the original size, then moves it by the offset. A 40x20 rectangle in a
// 100x60 original with offset (5, -3) gets the quad offset (30 + 5, 20 - 3) = (35, 17). An
// original smaller on either axis is dropped as a whole: 30x60 for the same rectangle gives a
// content size of 40x20.
void Sprite::setFrameGeometry(const Rect& rect, const Vec2& offset, const Size& originalSize) {
    _rect = rect;
    const Size content = originalSize.width >= rect.size.width && originalSize.height >= rect.size.height
                             ? originalSize
                             : rect.size;
    _quadOffset = {(content.width - rect.size.width) / 2 + offset.x, (content.height - rect.size.height) / 2 + offset.y};
    setContentSize(content);
    markSceneDirty();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("sprite: no sprite frame given");
        return;
    }
    RefPtr<SpriteFrame> keep(frame); // the frame may be the one being replaced
    _frame = frame;
    _texture = frame->getTexture();
    rememberPicture(PictureSource::NONE, "");
    setFrameGeometry(frame->getRect(), frame->getOffset(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        setSpriteFrame(frame);
        rememberPicture(PictureSource::FRAME, name);
    }
}

void Sprite::rememberPicture(PictureSource source, const std::string& name) {
    _source = source;
    _pictureName = name;
}

// Needs a non-null texture. Where the moved rectangle fits, content size and quad offset stay as
// they were. With origin (10, 10), size 20x20 and shift (64, 0), the right edge lands at 94: that
// fits a picture 128 wide, but not one 80 wide.
void Sprite::swapTexture(Texture2D* texture, const Vec2& shift) {
    // Read before _texture is replaced, because the old texture's setting decides. It is applied
    // to the new texture itself, so other sprites showing that texture get it too.
    if (_texture && !_texture->isAntialiased()) {
        texture->setAliasTexParameters(); // a pixel-art picture stays sharp in its other version
    }
    const Rect moved(_rect.origin + shift, _rect.size);
    const Size size = texture->getContentSize();
    _texture = texture;
    if (moved.getMinX() >= 0 && moved.getMinY() >= 0 && moved.getMaxX() <= size.width && moved.getMaxY() <= size.height) {
        _rect = moved;
    } else {
        // A version of another size: shown whole, as a new picture would be.
        setFrameGeometry(Rect(Vec2::ZERO, size), Vec2::ZERO, size);
    }
    markSceneDirty();
}

void Sprite::refreshPictures() {
    switch (_source) {
    case PictureSource::NONE:
        return;
    case PictureSource::FILE: {
        // The lookup answers from its cache; only a picture found elsewhere is read.
        Texture2D* now = TextureCache::getInstance()->addImage(_pictureName);
        if (now && now != _texture.get()) {
            swapTexture(now, Vec2::ZERO);
        }
        return;
    }
    case PictureSource::FRAME: {
        // Only asks the table, without loading or logging. The cache must therefore already hold
        // the new frame, for example after followFileLookup().
        SpriteFrame* now = SpriteFrameCache::getInstance()->findSpriteFrame(_pictureName);
        if (!now || now == _frame.get() || !now->getTexture()) {
            return;
        }
        // Keeps the old frame alive, as _frame is overwritten below before the old origin is read.
        const RefPtr<SpriteFrame> before = _frame;
        if (!before || isFrameDisplayed(before.get())) {
            // A copy is needed because setSpriteFrame() empties _pictureName.
            const std::string name = _pictureName;
            setSpriteFrame(now);
            rememberPicture(PictureSource::FRAME, name);
            return;
        }
        // The rectangle was narrowed inside the frame since: the same part of the new frame.
        _frame = now;
        // The shift is the distance between the two frames' origins. A part at (110, 55) of a
        // frame at (100, 50) moves by (100, -50) to (210, 5) when the new frame starts at (200,
        // 0).
        swapTexture(now->getTexture(), now->getRect().origin - before->getRect().origin);
        return;
    }
    }
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX != flipped) {
        _flippedX = flipped;
        markSceneDirty();
    }
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY != flipped) {
        _flippedY = flipped;
        markSceneDirty();
    }
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    if (!renderer || w <= 0 || h <= 0) {
        return;
    }
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (color.a == 0) {
        return;
    }
    // A flip mirrors the shown rectangle inside the content size, trimmed margins included.
    const Size& content = getContentSize();
    const float x = _flippedX ? content.width - _quadOffset.x - w : _quadOffset.x;
    const float y = _flippedY ? content.height - _quadOffset.y - h : _quadOffset.y;
    // A mirrored axis has scale -1, so its origin moves to the far edge. With content width 100,
    // quad offset 35 and w 40, flipping gives x = 25 and a translation of 65: local 0 lands on 65
    // and local 40 on 25.
    const AffineTransform local{_flippedX ? -1.0f : 1.0f, 0, 0, _flippedY ? -1.0f : 1.0f, _flippedX ? x + w : x,
                                _flippedY ? y + h : y};
    const AffineTransform transform = nodeToWorld * local;
    if (_texture) {
        renderer->drawTexture(_texture.get(), _rect, transform, _rect.size, color, _blend);
    } else {
        renderer->drawSolidRect(transform, _rect.size, color);
    }
}

} // namespace vq

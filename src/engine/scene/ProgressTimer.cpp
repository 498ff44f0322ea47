/*
 * Draws a share of a sprite, given as a percentage, either as a pie slice or as a rectangle. The
 * setters store limited values and mark the scene dirty; the geometry is worked out anew on each
 * draw from the sprite's current rectangle, texture region and colours. Drawing first rejects the
 * cases with nothing to show, mixes the colour, then branches by type. Both branches map the shown
 * part to the same fractions of the texture region, so the picture is cut off rather than
 * squeezed.
 */
#include "engine/scene/ProgressTimer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace vq {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return initAutoreleased(new ProgressTimer(), sprite); }

ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::init(Sprite* sprite) {
    if (!sprite) {
        log("progress timer: no sprite given");
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // A null sprite is ignored and the previous one stays.
    if (!sprite) {
        return;
    }
    _sprite = sprite;
    // The size is copied at this moment; if the sprite's size changes later, set the sprite again
    // to update the timer's content size.
    setContentSize(sprite->getContentSize());
    markSceneDirty();
}

void ProgressTimer::setType(Type type) {
    _type = type;
    markSceneDirty();
}

void ProgressTimer::setPercentage(float percentage) {
    // std::clamp would hand NaN back unchanged, and NaN differs even from itself, so the
    // comparison below would mark the scene dirty on every call.
    const float clamped = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
    if (clamped != _percentage) {
        _percentage = clamped;
        markSceneDirty();
    }
}

void ProgressTimer::setReverseDirection(bool reverse) {
    _reverse = reverse;
    markSceneDirty();
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    // Keeps the midpoint inside the rectangle. The radial drawing depends on it: from a centre
    // outside, the distances to the sides could turn negative.
    _midpoint = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
    markSceneDirty();
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    // Rates within 0..1 keep the bar's shown fractions within 0..1 as well.
    _barChangeRate = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
    markSceneDirty();
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // The zero test also matters for a bar whose rates are both 0: its fractions are 1 at any
    // percentage, so it would otherwise show whole at 0 %.
    if (!renderer || !_sprite || _percentage <= 0) {
        return;
    }
    const Rect quad = _sprite->getQuadRect();
    // An empty rectangle must stop here, since makeVertex divides by its width and height.
    if (quad.size.width <= 0 || quad.size.height <= 0) {
        return;
    }
    const Color3B& own = getDisplayedColor();
    const Color3B& tint = _sprite->getColor();
    // Multiplied before dividing, as integer division would otherwise lose nearly everything: 128
    // and 128 give 16384 / 255 = 64.
    const int alpha = _sprite->getOpacity() * getDisplayedOpacity() / 255;
    if (alpha == 0) {
        return;
    }
    const Color4B color(static_cast<uint8_t>(tint.r * own.r / 255), static_cast<uint8_t>(tint.g * own.g / 255),
                        static_cast<uint8_t>(tint.b * own.b / 255), static_cast<uint8_t>(alpha));
    if (_type == Type::RADIAL) {
        drawRadial(renderer, nodeToWorld, color);
    } else {
        drawBar(renderer, nodeToWorld, color);
    }
}

Vertex2D ProgressTimer::makeVertex(const Vec2& p, const AffineTransform& nodeToWorld, const Color4B& color) const {
    Vertex2D v;
    v.position = nodeToWorld.apply(p);
    v.color = color;
    Texture2D* texture = _sprite->getTexture();
    if (texture) {
        const Rect quad = _sprite->getQuadRect();
        const Rect& tr = _sprite->getTextureRect();
        // The point's place as a fraction of the rectangle, carried over to the texture region.
        // Halfway across a region 64 wide starting at 32 in a texture 256 wide gives (32 + 32) /
        // 256 = 0.25.
        const float fx = (p.x - quad.origin.x) / quad.size.width;
        const float fy = (p.y - quad.origin.y) / quad.size.height;
        // Texture rows run from the top.
        v.texCoord = {(tr.origin.x + fx * tr.size.width) / static_cast<float>(texture->getPixelsWide()),
                      (tr.origin.y + (1 - fy) * tr.size.height) / static_cast<float>(texture->getPixelsHigh())};
    }
    return v;
}

// Builds a triangle fan: the centre, the edge point at twelve o'clock, the corners the sweep has
// passed, and the edge point at the end angle.
void ProgressTimer::drawRadial(Renderer* renderer, const AffineTransform& nodeToWorld, const Color4B& color) {
    const Rect quad = _sprite->getQuadRect();
    const Vec2 centre{quad.origin.x + _midpoint.x * quad.size.width, quad.origin.y + _midpoint.y * quad.size.height};
    const float sign = _reverse ? -1.0f : 1.0f;
    // Angles run from twelve o'clock, clockwise (anticlockwise in reverse).
    auto boundary = [&](float angle) {
        const float dx = sign * std::sin(angle);
        const float dy = std::cos(angle);
        // Distance along the ray to the nearest side it faces; each axis can only shorten it. A
        // component near 0 is skipped to avoid dividing by it, and as sine and cosine are never
        // both near 0, the result ends up finite. In a 100 by 100 square centred at (50, 50),
        // angle 0 gives 50 and the point (50, 100).
        float t = std::numeric_limits<float>::infinity();
        if (dx > 1e-6f) {
            t = std::min(t, (quad.getMaxX() - centre.x) / dx);
        } else if (dx < -1e-6f) {
            t = std::min(t, (quad.getMinX() - centre.x) / dx);
        }
        if (dy > 1e-6f) {
            t = std::min(t, (quad.getMaxY() - centre.y) / dy);
        } else if (dy < -1e-6f) {
            t = std::min(t, (quad.getMinY() - centre.y) / dy);
        }
        return Vec2(centre.x + dx * t, centre.y + dy * t);
    };
    const float end = kTwoPi * _percentage / 100.0f;

    std::array<std::pair<float, Vec2>, 4> corners{{{0, {quad.getMinX(), quad.getMinY()}},
                                                   {0, {quad.getMaxX(), quad.getMinY()}},
                                                   {0, {quad.getMinX(), quad.getMaxY()}},
                                                   {0, {quad.getMaxX(), quad.getMaxY()}}}};
    for (auto& [angle, point] : corners) {
        // The arguments are x before y, so 0 points up and angles grow clockwise, matching
        // `boundary`; the sign mirrors them in reverse. Negative results are moved into 0..2 pi:
        // the lower left corner of a centred square comes out as -135 degrees and becomes 225.
        angle = std::atan2(sign * (point.x - centre.x), point.y - centre.y);
        if (angle < 0) {
            angle += kTwoPi;
        }
    }
    // The sweep order of the corners depends on midpoint and direction; unsorted, the fan's
    // triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const auto& l, const auto& r) { return l.first < r.first; });

    _vertices.clear();
    _indices.clear();
    _vertices.push_back(makeVertex(centre, nodeToWorld, color));
    _vertices.push_back(makeVertex(boundary(0), nodeToWorld, color));
    for (const auto& [angle, point] : corners) {
        // Strict on both sides, because a corner exactly at the start or the end is already
        // supplied by `boundary`. For a centred square at 30 % the end is 108 degrees, so only the
        // corner at 45 degrees is added.
        if (angle > 0 && angle < end) {
            _vertices.push_back(makeVertex(point, nodeToWorld, color));
        }
    }
    _vertices.push_back(makeVertex(boundary(end), nodeToWorld, color));
    // Every triangle shares vertex 0, the centre, so n vertices give n - 2 triangles: 4 at that 30
    // %, hence 2.
    for (int i = 1; i + 1 < static_cast<int>(_vertices.size()); ++i) {
        _indices.insert(_indices.end(), {0, i, i + 1});
    }
    renderer->drawTriangles(_sprite->getTexture(), _vertices.data(), static_cast<int>(_vertices.size()),
                            _indices.data(), static_cast<int>(_indices.size()), _sprite->getBlendMode());
}

void ProgressTimer::drawBar(Renderer* renderer, const AffineTransform& nodeToWorld, const Color4B& color) {
    const Rect quad = _sprite->getQuadRect();
    // With rate 1, 25 % shows 0.25 of the axis; with rate 0.5 it shows 1 - 0.5 * 0.75 = 0.625;
    // with rate 0, all of it.
    const float alpha = _percentage / 100.0f;
    // Per axis: the shown fraction and where it starts, so that it grows out of the midpoint.
    const float fx = 1 - _barChangeRate.x * (1 - alpha);
    const float fy = 1 - _barChangeRate.y * (1 - alpha);
    // The hidden remainder is split by the midpoint: at 0.5 with 0.25 shown, the part starts at
    // 0.375 and ends at 0.625. Midpoint 1 starts it at 0.75, against the far edge.
    const float lx = _midpoint.x * (1 - fx);
    const float ly = _midpoint.y * (1 - fy);
    const Rect part{quad.origin.x + lx * quad.size.width, quad.origin.y + ly * quad.size.height, fx * quad.size.width,
                    fy * quad.size.height};
    // The draw calls below take a size but no origin, so the part's corner goes into the
    // transform.
    const AffineTransform transform = nodeToWorld * AffineTransform::translation(part.origin.x, part.origin.y);
    Texture2D* texture = _sprite->getTexture();
    if (!texture) {
        renderer->drawSolidRect(transform, part.size, color);
        return;
    }
    const Rect& tr = _sprite->getTextureRect();
    // Texture rows run downwards, so the vertical start is the gap above the part: the bottom
    // quarter (ly 0, fy 0.25) begins 0.75 down the region.
    const Rect texturePart{tr.origin.x + lx * tr.size.width, tr.origin.y + (1 - ly - fy) * tr.size.height,
                           fx * tr.size.width, fy * tr.size.height};
    renderer->drawTexture(texture, texturePart, transform, part.size, color, _sprite->getBlendMode());
}

void ProgressTimer::refreshPictures() {
    if (_sprite) {
        _sprite->refreshPictures();
    }
}

} // namespace vq

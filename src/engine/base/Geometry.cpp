/*
 * Rectangle and transform arithmetic too long to sit inline, worked out from rectangle edges and
 * corner points.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace vq {

// An empty rectangle still counts as a point: ZERO joined with {5, 5, 1, 1} gives {0, 0, 6, 6}.
Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::intersection(const Rect& r) const {
    const float minX = std::max(getMinX(), r.getMinX());
    const float minY = std::max(getMinY(), r.getMinY());
    const float maxX = std::min(getMaxX(), r.getMaxX());
    const float maxY = std::min(getMaxY(), r.getMaxY());
    // Strict comparison, so rectangles that touch give a flat result on the shared edge: {0, 0, 2,
    // 2} and {2, 0, 2, 2} give {2, 0, 0, 2}.
    if (maxX < minX || maxY < minY) {
        return Rect::ZERO;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane cannot be undone; IDENTITY avoids the division by zero.
    if (det == 0.0f) {
        return IDENTITY;
    }
    const float inv = 1.0f / det;
    // For x' = 2x + 6 with the same scale on y, det is 4 and tx becomes -12 * 0.25 = -3, so x =
    // 0.5x' - 3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // Rotation or mirroring can make any corner the outermost, so all four are compared.
    const Vec2 p1 = apply({r.getMinX(), r.getMinY()});
    const Vec2 p2 = apply({r.getMaxX(), r.getMinY()});
    const Vec2 p3 = apply({r.getMinX(), r.getMaxY()});
    const Vec2 p4 = apply({r.getMaxX(), r.getMaxY()});
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace vq

namespace vq {

bool rectIntersectsCircle(const Rect& rect, const Vec2& centre, float radius) {
    // Squaring below would lose the sign.
    if (radius < 0) {
        return false;
    }
    // The rectangle's point nearest to the centre decides.
    const float nearestX = std::clamp(centre.x, rect.getMinX(), rect.getMaxX());
    const float nearestY = std::clamp(centre.y, rect.getMinY(), rect.getMaxY());
    const float dx = centre.x - nearestX;
    const float dy = centre.y - nearestY;
    return dx * dx + dy * dy <= radius * radius;
}

} // namespace vq

/*
 * Value types for 2D layout and hit testing: points, sizes, rectangles and affine transforms. A
 * rectangle stores its origin and size and derives its edges from them, and the overlap tests work
 * on those edges. A transform maps single points, and a rectangle is mapped through its corners to
 * new upright bounds. Transforms combine by multiplication, where the right-hand one acts first.
 * Comparison with == is exact throughout, so computed points are better compared with fuzzyEquals.
 */
#pragma once

#include <cmath>

namespace vq {

// Design-resolution points, origin at the lower left, y up.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // The tolerance holds for each axis apart, a square and not a circle: with epsilon 1, (0, 0)
    // equals (1, 1) although they lie about 1.41 apart.
    bool fuzzyEquals(const Vec2& o, float epsilon) const {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }

    // Anchors run from 0 at the left or bottom to 1 at the right or top, in keeping with y
    // pointing up.
    static const Vec2 ZERO, ANCHOR_MIDDLE, ANCHOR_BOTTOM_LEFT, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT,
        ANCHOR_TOP_RIGHT, ANCHOR_MIDDLE_LEFT, ANCHOR_MIDDLE_RIGHT, ANCHOR_MIDDLE_TOP, ANCHOR_MIDDLE_BOTTOM;
};

inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};

struct Size {
    float width = 0, height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;

    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

// Nothing normalises a negative size: the maximum edge then lies below the minimum and
// containsPoint is false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // All four edges are inclusive, so a point on the border between two adjoining rectangles
    // belongs to both.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the result, so rectangles that merely touch do
    // intersect. This agrees with intersection(), which returns a flat rectangle for them.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rectangle that holds both.
    Rect unionWithRect(const Rect& r) const;
    // The overlap of both; an empty rectangle at the origin when they do not meet.
    Rect intersection(const Rect& r) const;

    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, and IDENTITY below relies on them.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The translation is included, so the argument is a position. To map an offset, subtract two
    // mapped points.
    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after other: (this * other)(p) == this(other(p)).
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // Order matters: translation(10, 0) * scale(2, 2) sends x = 3 to 6 and then 16, while the
        // reverse product sends it to 13 and then 26.
        return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
                b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Returns IDENTITY when the determinant is exactly zero, so the result alone does not show
    // that no inverse exists.
    AffineTransform inverse() const;
    // The axis-aligned bounds of a rectangle after the transform.
    Rect applyToRect(const Rect& r) const;

    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    static const AffineTransform IDENTITY;
};
inline constexpr AffineTransform AffineTransform::IDENTITY{};

} // namespace vq

namespace vq {

// Whether the rectangle and the disc of that radius around centre share a
// point (touching counts). A negative radius meets nothing.
bool rectIntersectsCircle(const Rect& rect, const Vec2& centre, float radius);

} // namespace vq

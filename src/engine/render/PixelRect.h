/*
 * Integer arithmetic on pixel rectangles, with right and bottom edges exclusive, so that
 * neighbours sharing an edge do not overlap.
 */
#pragma once

#include <algorithm>

namespace vq {

// A rectangle of whole frame pixels (origin top left, y down); empty when w or h is not positive.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool isEmpty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    // Widened before multiplying, since 65536 by 65536 would overflow an int.
    long long area() const { return isEmpty() ? 0 : static_cast<long long>(w) * h; }

    PixelRect intersection(const PixelRect& o) const {
        const int x0 = std::max(x, o.x);
        const int y0 = std::max(y, o.y);
        const int x1 = std::min(right(), o.right());
        const int y1 = std::min(bottom(), o.bottom());
        // A gap between the two gives a negative difference, clamped to 0: x from 0 to 4 against 6
        // to 10 gives 4 - 6, so width 0.
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    bool intersects(const PixelRect& o) const { return !intersection(o).isEmpty(); }
    // An empty rectangle is inside everything.
    bool contains(const PixelRect& o) const {
        return o.isEmpty() || (o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom());
    }
    PixelRect united(const PixelRect& o) const {
        // An empty side is skipped, or its position would stretch the result.
        if (isEmpty()) {
            return o;
        }
        if (o.isEmpty()) {
            return *this;
        }
        const int x0 = std::min(x, o.x);
        const int y0 = std::min(y, o.y);
        return {x0, y0, std::max(right(), o.right()) - x0, std::max(bottom(), o.bottom()) - y0};
    }
    // A negative margin shrinks: width 4 with margin -2 becomes 0, which is empty.
    PixelRect grown(int margin) const { return {x - margin, y - margin, w + 2 * margin, h + 2 * margin}; }
    bool operator==(const PixelRect&) const = default;
};

} // namespace vq

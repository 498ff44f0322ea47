#pragma once

#include <algorithm>
#include <cstdint>

namespace vq {

// A rectangle of whole frame pixels (origin top left, y down); empty when w or h is not positive.
// The sums run in 64 bits and come back clamped, so that a rectangle far off
// the frame (a node sent to 1e30) never wraps round onto it.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool isEmpty() const { return w <= 0 || h <= 0; }
    int right() const { return clampInt(static_cast<int64_t>(x) + w); }
    int bottom() const { return clampInt(static_cast<int64_t>(y) + h); }
    long long area() const { return isEmpty() ? 0 : static_cast<long long>(w) * h; }

    PixelRect intersection(const PixelRect& o) const {
        const int64_t x0 = std::max<int64_t>(x, o.x);
        const int64_t y0 = std::max<int64_t>(y, o.y);
        const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + w, static_cast<int64_t>(o.x) + o.w);
        const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + h, static_cast<int64_t>(o.y) + o.h);
        return fromEdges(x0, y0, x1, y1);
    }
    bool intersects(const PixelRect& o) const { return !intersection(o).isEmpty(); }
    // An empty rectangle is inside everything.
    bool contains(const PixelRect& o) const {
        return o.isEmpty() || (o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom());
    }
    PixelRect united(const PixelRect& o) const {
        if (isEmpty()) {
            return o;
        }
        if (o.isEmpty()) {
            return *this;
        }
        return fromEdges(std::min(x, o.x), std::min(y, o.y),
                         std::max(static_cast<int64_t>(x) + w, static_cast<int64_t>(o.x) + o.w),
                         std::max(static_cast<int64_t>(y) + h, static_cast<int64_t>(o.y) + o.h));
    }
    PixelRect grown(int margin) const {
        return fromEdges(static_cast<int64_t>(x) - margin, static_cast<int64_t>(y) - margin,
                         static_cast<int64_t>(x) + w + margin, static_cast<int64_t>(y) + h + margin);
    }
    bool operator==(const PixelRect&) const = default;

private:
    // Far beyond any frame, yet its sums and differences stay inside an int.
    static constexpr int64_t kLimit = 1 << 29;
    static int clampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kLimit, kLimit)); }
    static PixelRect fromEdges(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        const int cx0 = clampInt(x0);
        const int cy0 = clampInt(y0);
        return {cx0, cy0, std::max(0, clampInt(x1) - cx0), std::max(0, clampInt(y1) - cy0)};
    }
};

} // namespace vq

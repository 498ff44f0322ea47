#include "engine/render/sdl/StretchWindow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vq {

namespace {

constexpr int kPrecision = 7;
constexpr uint32_t kFracOne = 1u << kPrecision;

// Where stretched pixel i samples the source: a first index and the weight of
// the next one (0 to kFracOne), as SDL steps through it.
struct Sample {
    int index;
    uint32_t frac;
};

Sample sampleAt(int i, int srcCount, int dstCount, bool smooth) {
    if (!smooth) {
        const int64_t index = (2 * static_cast<int64_t>(i) + 1) * srcCount / (2 * static_cast<int64_t>(dstCount));
        return {static_cast<int>(std::min<int64_t>(index, srcCount - 1)), 0};
    }
    const int step = static_cast<int>((static_cast<uint32_t>(srcCount) << 16) / static_cast<uint32_t>(dstCount));
    // The first pixel's centre in source coordinates, rounded as SDL rounds it, less half a pixel.
    const int start = static_cast<int>((static_cast<int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    const int64_t fp = start + static_cast<int64_t>(i) * step;
    if (srcCount < 2) {
        return {0, 0};
    }
    if (fp < 0) {
        return {0, 0}; // before the first centre: the first pixel alone
    }
    const int index = static_cast<int>(fp >> 16);
    if (index > srcCount - 2) {
        return {srcCount - 2, kFracOne}; // past the last centre: the last pixel alone
    }
    return {index, static_cast<uint32_t>((fp >> (16 - kPrecision)) & (kFracOne - 1))};
}

// The bytes of a and b weighed, kept at full precision: (a * (one - frac) + b * frac) per channel.
struct Wide {
    uint32_t channel[4];
};

Wide mixRows(uint32_t a, uint32_t b, uint32_t frac) {
    const uint32_t keep = kFracOne - frac;
    Wide out{};
    for (int k = 0; k < 4; ++k) {
        out.channel[k] = keep * ((a >> (8 * k)) & 255) + frac * ((b >> (8 * k)) & 255);
    }
    return out;
}

// Across, from the rows' unrounded sums: one rounding down at the end, as SDL's vector code does it.
uint32_t mixColumns(const Wide& left, const Wide& right, uint32_t frac) {
    const uint32_t keep = kFracOne - frac;
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        out |= ((keep * left.channel[k] + frac * right.channel[k]) >> (2 * kPrecision)) << (8 * k);
    }
    return out;
}

} // namespace

void stretchWindow(const uint32_t* src, int srcW, int srcH, int srcPitch, int dstW, int dstH,
                   const PixelRect& window, bool smooth, uint32_t* out) {
    if (!src || !out || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0 || window.isEmpty()) {
        return;
    }
    std::vector<Sample> columns(static_cast<size_t>(window.w));
    for (int x = 0; x < window.w; ++x) {
        columns[static_cast<size_t>(x)] = sampleAt(window.x + x, srcW, dstW, smooth);
    }
    const int nextColumn = smooth && srcW > 1 ? 1 : 0;
    for (int y = 0; y < window.h; ++y) {
        const Sample row = sampleAt(window.y + y, srcH, dstH, smooth);
        const auto* row0 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src) +
                                                             static_cast<std::ptrdiff_t>(row.index) * srcPitch);
        const auto* row1 = smooth && srcH > 1 ? reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(row0) + srcPitch)
                                    : row0;
        uint32_t* to = out + static_cast<size_t>(y) * static_cast<size_t>(window.w);
        for (int x = 0; x < window.w; ++x) {
            const Sample& column = columns[static_cast<size_t>(x)];
            // Down the rows first, then across, as SDL mixes them.
            const Wide left = mixRows(row0[column.index], row1[column.index], row.frac);
            const Wide right = mixRows(row0[column.index + nextColumn], row1[column.index + nextColumn], row.frac);
            to[x] = mixColumns(left, right, column.frac);
        }
    }
}

bool clipScaledBlit(const PixelRect& src, const PixelRect& dst, int texW, int texH, const PixelRect& clip,
                    PixelRect& finalSrc, PixelRect& finalDst) {
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) {
        return false;
    }
    const double scaleW = static_cast<double>(dst.w) / src.w;
    const double scaleH = static_cast<double>(dst.h) / src.h;
    double sx0 = src.x, sy0 = src.y, sx1 = src.x + src.w, sy1 = src.y + src.h;
    double dx0 = dst.x, dy0 = dst.y, dx1 = dst.x + dst.w, dy1 = dst.y + dst.h;
    // The source to the picture, the drawn rectangle following.
    if (sx0 < 0) {
        dx0 -= sx0 * scaleW;
        sx0 = 0;
    }
    if (sx1 > texW) {
        dx1 -= (sx1 - texW) * scaleW;
        sx1 = texW;
    }
    if (sy0 < 0) {
        dy0 -= sy0 * scaleH;
        sy0 = 0;
    }
    if (sy1 > texH) {
        dy1 -= (sy1 - texH) * scaleH;
        sy1 = texH;
    }
    // The drawn rectangle to the clip, the source following.
    dx0 -= clip.x;
    dx1 -= clip.x;
    dy0 -= clip.y;
    dy1 -= clip.y;
    if (dx0 < 0) {
        sx0 -= dx0 / scaleW;
        dx0 = 0;
    }
    if (dx1 > clip.w) {
        sx1 -= (dx1 - clip.w) / scaleW;
        dx1 = clip.w;
    }
    if (dy0 < 0) {
        sy0 -= dy0 / scaleH;
        dy0 = 0;
    }
    if (dy1 > clip.h) {
        sy1 -= (dy1 - clip.h) / scaleH;
        dy1 = clip.h;
    }
    dx0 += clip.x;
    dx1 += clip.x;
    dy0 += clip.y;
    dy1 += clip.y;
    finalSrc = {static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)),
                static_cast<int>(std::round(sx1 - sx0)), static_cast<int>(std::round(sy1 - sy0))};
    finalDst = {static_cast<int>(std::round(dx0)), static_cast<int>(std::round(dy0)),
                static_cast<int>(std::round(dx1 - dx0)), static_cast<int>(std::round(dy1 - dy0))};
    finalSrc = finalSrc.intersection({0, 0, texW, texH});
    finalDst = finalDst.intersection(clip);
    return !finalSrc.isEmpty() && !finalDst.isEmpty();
}

} // namespace vq

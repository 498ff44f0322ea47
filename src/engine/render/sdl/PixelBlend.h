#pragma once

#include <cstdint>

namespace vq {

// Where SDL's software renderer blends an ARGB8888 picture onto an ARGB8888
// frame unscaled and unmodulated, it takes its MMX blitter on x86: per
// channel (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel with 255
// for a, alpha 0 keeping the frame and 255 copying the picture. These rows
// give exactly those pixels, four at a time, and step over clear and opaque
// runs without touching them.
//
// Only where that blitter is the one SDL would choose (x86 with SSE2, SDL
// 2.26); elsewhere SDL blends with other sums and the renderer leaves it to SDL.
constexpr bool kHasExactBlendRows =
#if defined(__SSE2__)
    true;
#else
    false;
#endif

// dst[i] = src[i] blended over dst[i], for n pixels.
void blendRowOver(uint32_t* dst, const uint32_t* src, int n);

// The same with the picture tinted and faded (r, g, b, a not all 255), as
// SDL's generic blitter does it: each channel times its factor / 255, the
// colour times the alpha / 255, then c + (255 - a) * d / 255. Clear pixels
// are stepped over.
void blendRowModulated(uint32_t* dst, const uint32_t* src, int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// A plain colour blended over n pixels as SDL's software renderer fills a
// translucent rectangle: the colour premultiplied, c * a / 255, then each
// channel d * (255 - a) / 255 + c, alpha with alpha. A frame without alpha
// (XRGB) gets a zero top byte, as SDL writes it.
void blendFillRow(uint32_t* dst, int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool frameHasAlpha);

} // namespace vq

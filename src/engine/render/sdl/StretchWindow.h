#pragma once

#include "engine/render/PixelRect.h"

#include <cstdint>

namespace vq {

// A stretch of an ARGB8888 picture computed for one window of the stretched
// picture only: a picture zoomed far past the frame costs the pixels the
// frame shows, not the pixels of the whole stretched picture. Smooth, it is
// SDL's smooth stretch (its fixed-point steps, seven bits of weight, rows
// first), pixel for pixel; otherwise each pixel takes the source pixel under
// its centre.
//
// `src` is srcW x srcH pixels, `srcPitch` bytes a row; the stretched picture
// is dstW x dstH; `window` is a part of it (x, y from its top left) and
// `out` receives window.w x window.h pixels, row after row.
void stretchWindow(const uint32_t* src, int srcW, int srcH, int srcPitch, int dstW, int dstH,
                   const PixelRect& window, bool smooth, uint32_t* out);

// Where SDL blits a scaled picture under a clip that cuts into it: the part
// of the picture (`finalSrc`) it stretches to the part of the frame it
// draws (`finalDst`), as SDL_BlitScaled computes them (in doubles, rounded
// to whole pixels). False when nothing is drawn. `src` lies in a
// texW x texH picture, `dst` is the whole drawn rectangle.
bool clipScaledBlit(const PixelRect& src, const PixelRect& dst, int texW, int texH, const PixelRect& clip,
                    PixelRect& finalSrc, PixelRect& finalDst);

} // namespace vq

/*
 * Blends single rows of 32-bit ARGB pixels straight into frame memory: a picture as it is, a
 * picture tinted and faded, or one plain colour. Each row function takes four pixels at a time
 * where SSE2 is compiled in, then finishes pixel by pixel with the same integer sums. Both loops
 * must agree to the bit, because a redraw under a narrower clip starts the row elsewhere and moves
 * pixels from one loop to the other. Nothing is kept between calls; SdlRenderer clips the rows and
 * flushes SDL's queued draws first.
 */
#include "engine/render/sdl/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vq {

namespace {

// The sum for one pixel, which the SSE2 loop of blendRowOver must match. The shift divides by 256,
// so results run slightly low: colour 200 at alpha 128 over 100 gives 100 + 49 = 149, and an
// opaque frame's alpha drops to 127 + 126 = 253.
uint32_t blendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    // More than a shortcut: the sum would turn d into d * 255 >> 8, one less for any channel above
    // 0, and darken the frame under clear pixels. Alpha 255 below would cost the picture one in
    // the same way.
    if (a == 0) {
        return d;
    }
    if (a == 255) {
        return s;
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t factor = shift == 24 ? 255 : a;
        // The two terms add up to at most 254, so no channel carries into its neighbour.
        const uint32_t value = ((((s >> shift) & 255) * factor) >> 8) + ((((d >> shift) & 255) * (255 - a)) >> 8);
        out |= value << shift;
    }
    return out;
}

} // namespace

void blendRowOver(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Words 3 and 7 hold the alphas of two widened pixels; OR-ing 255 in there makes the source
    // alpha's own factor 255.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full255 = _mm_set1_epi16(255);
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        // Unaligned loads, since a clipped row may start at any pixel.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_and_si128(s, alphaBits);
        const __m128i isClear = _mm_cmpeq_epi32(a, zero);
        if (_mm_movemask_epi8(isClear) == 0xFFFF) {
            continue;
        }
        const __m128i isFull = _mm_cmpeq_epi32(a, alphaBits);
        if (_mm_movemask_epi8(isFull) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            // In 16-bit words a product is at most 255 * 255 = 65025, so the low half that the
            // multiply keeps is the whole product.
            const __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            const __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            __m128i alpha = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
            alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i inverse = _mm_sub_epi16(full255, alpha);
            const __m128i srcFactor = _mm_or_si128(alpha, alphaLane);
            const __m128i fromSrc = _mm_srli_epi16(_mm_mullo_epi16(s16, srcFactor), 8);
            const __m128i fromDst = _mm_srli_epi16(_mm_mullo_epi16(d16, inverse), 8);
            halves[h] = _mm_add_epi16(fromSrc, fromDst);
        }
        __m128i blended = _mm_packus_epi16(halves[0], halves[1]);
        // In a mixed group the sums have taken one off clear and opaque pixels too; the masks put
        // back the frame's pixel or the picture's.
        blended = _mm_or_si128(_mm_andnot_si128(isClear, blended), _mm_and_si128(isClear, d));
        blended = _mm_or_si128(_mm_andnot_si128(isFull, blended), _mm_and_si128(isFull, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blended);
    }
#endif
    // The last 0 to 3 pixels, or the whole row without SSE2.
    for (; i < n; ++i) {
        dst[i] = blendPixel(src[i], dst[i]);
    }
}

void blendRowModulated(uint32_t* dst, const uint32_t* src, int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint32_t mr = r;
    const uint32_t mg = g;
    const uint32_t mb = b;
    const uint32_t ma = a;
    int i = 0;
#if defined(__SSE2__)
    // The same sums four pixels at a time, each division by 255 exact for
    // products up to 255 * 255: (t + 1 + (t >> 8)) >> 8. A clear pixel needs
    // no step of its own: it adds nothing and keeps all of the frame.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full255 = _mm_set1_epi16(255);
    const __m128i alphaOnly = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // Listed from the highest word down, so that blue meets the lowest byte of each pixel.
    const __m128i factors = _mm_set_epi16(static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg),
                                          static_cast<short>(mb), static_cast<short>(ma), static_cast<short>(mr),
                                          static_cast<short>(mg), static_cast<short>(mb));
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // At the top of the range, 65025 + 1 + 254 = 65280 still fits a word and shifts down to 255.
    const auto div255 = [&](__m128i t) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), zero)) == 0xFFFF) {
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            const __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            const __m128i tinted = div255(_mm_mullo_epi16(s16, factors));
            // Taken after the tint, so the fade is already in the alpha that scales the colours
            // and the frame.
            __m128i alpha = _mm_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3));
            alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
            // The colour times the alpha; the alpha itself stays (times 255 / 255).
            const __m128i premultiplied =
                div255(_mm_mullo_epi16(tinted, _mm_or_si128(_mm_andnot_si128(alphaOnly, alpha), _mm_and_si128(alphaOnly, full255))));
            const __m128i kept = div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full255, alpha)));
            halves[h] = _mm_add_epi16(premultiplied, kept);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(halves[0], halves[1]));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t s = src[i];
        // Every division truncates at its own step, and the order matters: alpha 200 faded by 128
        // gives 100, red 255 becomes 100, and over 50 the result is 100 + 155 * 50 / 255 = 130.
        uint32_t sa = (s >> 24) * ma / 255;
        if (sa == 0) {
            continue;
        }
        uint32_t sr = ((s >> 16) & 255) * mr / 255;
        uint32_t sg = ((s >> 8) & 255) * mg / 255;
        uint32_t sb = (s & 255) * mb / 255;
        // At 255 the multiply and divide would change nothing.
        if (sa < 255) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
        const uint32_t d = dst[i];
        const uint32_t keep = 255 - sa;
        // Cannot pass 255, as the kept part is at most 255 - sa; an opaque frame stays at exactly
        // 255.
        const uint32_t outA = sa + keep * (d >> 24) / 255;
        const uint32_t outR = sr + keep * ((d >> 16) & 255) / 255;
        const uint32_t outG = sg + keep * ((d >> 8) & 255) / 255;
        const uint32_t outB = sb + keep * (d & 255) / 255;
        dst[i] = (outA << 24) | (outR << 16) | (outG << 8) | outB;
    }
}

void blendFillRow(uint32_t* dst, int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool frameHasAlpha) {
    const uint32_t keep = 255u - a;
    // SDL's DRAW_MUL: a true division by 255.
    const uint32_t cr = r * static_cast<uint32_t>(a) / 255;
    const uint32_t cg = g * static_cast<uint32_t>(a) / 255;
    const uint32_t cb = b * static_cast<uint32_t>(a) / 255;
    // Without frame alpha nothing is added to the top byte, and topMask clears what the blend
    // leaves of the old one.
    const uint32_t ca = frameHasAlpha ? a : 0;
    const uint32_t topMask = frameHasAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i add = _mm_set_epi16(static_cast<short>(ca), static_cast<short>(cr), static_cast<short>(cg),
                                      static_cast<short>(cb), static_cast<short>(ca), static_cast<short>(cr),
                                      static_cast<short>(cg), static_cast<short>(cb));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(topMask));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            const __m128i t = _mm_mullo_epi16(d16, factor);
            // t / 255 exactly for t up to 255 * 255: (t + 1 + (t >> 8)) >> 8.
            const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
            // No overflow: the premultiplied colour is at most a and the kept part at most 255 -
            // a.
            halves[h] = _mm_add_epi16(q, add);
        }
        const __m128i out = _mm_and_si128(_mm_packus_epi16(halves[0], halves[1]), mask);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) {
        const uint32_t d = dst[i];
        // Colour 200 at alpha 128 over 100 gives 127 * 100 / 255 + 100 = 149.
        const uint32_t outA = keep * (d >> 24) / 255 + ca;
        const uint32_t outR = keep * ((d >> 16) & 255) / 255 + cr;
        const uint32_t outG = keep * ((d >> 8) & 255) / 255 + cg;
        const uint32_t outB = keep * (d & 255) / 255 + cb;
        dst[i] = ((outA << 24) | (outR << 16) | (outG << 8) | outB) & topMask;
    }
}

} // namespace vq

#pragma once

// Shared by the tests that hold our drawing to SDL's software renderer: a
// picture uploaded as SDL's own texture, scaled linearly as ours are.

#include "engine/render/Image.h"
#include "engine/render/sdl/PixelBlend.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace vqtest {

// Whether our rows blend as the SDL linked here does: the exact rows are
// SDL 2.26's sums; any other SDL (or a build without them) blends by itself.
inline bool blendsAsLinkedSdl() {
    SDL_version linked{};
    SDL_GetVersion(&linked);
    return vq::kHasExactBlendRows && linked.major == 2 && linked.minor == 26;
}

inline SDL_Texture* referenceTexture(SDL_Renderer* renderer, const vq::Image& picture) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             picture.getWidth(), picture.getHeight());
    std::vector<uint32_t> argb(static_cast<size_t>(picture.getWidth()) * picture.getHeight());
    SDL_ConvertPixels(picture.getWidth(), picture.getHeight(), SDL_PIXELFORMAT_RGBA32, picture.getData().data(),
                      picture.getWidth() * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), picture.getWidth() * 4);
    SDL_UpdateTexture(texture, nullptr, argb.data(), picture.getWidth() * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

} // namespace vqtest

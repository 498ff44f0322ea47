// Smoothly scaled pictures that their own clip cuts into (cards in a
// scrolled list of a window smaller than the design size) are blended from
// a stretched copy of the part SDL stretches; a redraw under a narrower clip
// must leave the pixels SDL leaves drawing the whole frame.

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/PixelBlend.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "SdlReference.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 160;

// Makes a repeatable test picture: noise in red, ramps in green and blue. Unless opaque, it has a
// rim four pixels wide with random alpha and a sloping alpha inside, so neighbouring pixels differ
// and a stretch that samples one pixel off shows up.
vq::Image cardPicture(int w, int h, bool opaque) {
    vq::Image image;
    image.initWithRawData(w, h);
    uint32_t state = 99;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps by definition, so the sequence from 99 is the same on
            // every machine.
            state = state * 1103515245u + 12345u;
            const bool rim = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            // Inside the rim the alpha climbs and wraps at 256: x 10, y 20 gives 70 + 60 = 130,
            // while x 40, y 10 gives 310, which becomes 54.
            const auto alpha = static_cast<uint8_t>(opaque ? 255 : rim ? state >> 24 : (x * 7 + y * 3) % 256);
            image.setPixel(x, y, {static_cast<uint8_t>(state >> 16), static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 3),
                                  alpha});
        }
    }
    return image;
}

struct Card {
    // Index into the test's picture list: 0 is the translucent 100 x 44 one, 1 the opaque 60 x 76
    // one.
    int picture;
    SDL_Rect dst;  // in pixels, its size not the picture's
    SDL_Rect clip; // cuts into it, inside the frame
    SDL_Color tint;
};

// Drawn in this order by both renderers, so later cards lie over earlier ones. In the first row
// the card covers y 5 to 42 and the clip starts at 20, which takes off the top 15 rows.
const Card kCards[] = {
    {0, {10, 5, 84, 37}, {0, 20, kWidth, 120}, {255, 255, 255, 255}},   // top cut off
    {0, {100, 110, 84, 37}, {0, 20, kWidth, 120}, {255, 255, 255, 255}}, // bottom cut off
    {1, {-3, 60, 70, 50}, {5, 0, 150, kHeight}, {255, 255, 255, 255}},  // opaque, left cut off
    {0, {120, 50, 90, 45}, {0, 0, 180, 100}, {200, 120, 255, 180}},     // tinted and faded, right cut off
    {1, {60, 30, 51, 64}, {70, 40, 30, 40}, {255, 255, 255, 255}},      // cut on every side
};

// Gives the reference pixels: the whole frame drawn from nothing by SDL's software renderer, with
// the cards first and the white spot on top, as RGBA bytes.
std::vector<uint8_t> drawnBySdl(const std::vector<vq::Image>& pictures, SDL_Rect spot, Uint32 format) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    std::vector<SDL_Texture*> textures;
    for (const vq::Image& picture : pictures) {
        SDL_Texture* texture = vqtest::referenceTexture(renderer, picture);
        textures.push_back(texture);
    }
    for (const Card& card : kCards) {
        SDL_Texture* texture = textures[static_cast<size_t>(card.picture)];
        // The opaque picture without fading has nothing to blend and is copied. The other picture
        // has varying alpha and has to be blended.
        const bool plain = card.picture == 1 && card.tint.a == 255;
        SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // Colour and alpha modulation stay on a texture, and several cards share one, so both are
        // set anew for each card.
        SDL_SetTextureColorMod(texture, card.tint.r, card.tint.g, card.tint.b);
        SDL_SetTextureAlphaMod(texture, card.tint.a);
        SDL_RenderSetClipRect(renderer, &card.clip);
        SDL_RenderCopy(renderer, texture, nullptr, &card.dst);
    }
    // Without this the last card's clip would still hold and cut away a spot lying outside it.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderFillRect(renderer, &spot);
    SDL_RenderFlush(renderer);
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4);
    for (SDL_Texture* texture : textures) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    return pixels;
}

TEST(ClippedScaledCopies, RedrawnUnderANarrowerClipDrawWhatSdlDraws) {
    // The comparison below is exact to the byte, which makes sense only where the engine's
    // blending matches that of the linked SDL.
    if (!vqtest::blendsAsLinkedSdl()) {
        GTEST_SKIP() << "SDL blends by itself on this machine";
    }
    const std::vector<vq::Image> pictures = {cardPicture(100, 44, false), cardPicture(60, 76, true)};
    // A small spot moving over the cards: each frame redraws only round it.
    const SDL_Rect spots[] = {{0, 0, 4, 4}, {20, 22, 5, 5}, {66, 50, 9, 6}, {110, 108, 7, 7}, {150, 60, 6, 9}, {2, 70, 5, 5}};
    // One frame format with an alpha channel and one without.
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        // Opened before the renderer and the textures, so it closes after the renderer is
        // destroyed and after the last use of the texture pointers.
        vq::AutoreleasePool::Scope pool;
        std::unique_ptr<vq::SdlRenderer> renderer = vq::SdlRenderer::createOffscreen(kWidth, kHeight, nullptr, format);
        ASSERT_TRUE(renderer);
        std::vector<vq::Texture2D*> textures;
        for (const vq::Image& picture : pictures) {
            textures.push_back(vq::Texture2D::createWithImage(picture));
        }
        // The cards are given in pixels from the top, the renderer counts from the bottom. The
        // first card, at y 5 and 37 high, lands at 160 - 5 - 37 = 118.
        const auto designRect = [](const SDL_Rect& r) {
            return vq::Rect(static_cast<float>(r.x), static_cast<float>(kHeight - r.y - r.h), static_cast<float>(r.w),
                            static_cast<float>(r.h));
        };
        // One renderer serves all the spots. The cards stay the same from frame to frame and the
        // spot alone moves, which is what leaves room for a partial redraw.
        for (const SDL_Rect& spot : spots) {
            SCOPED_TRACE(testing::Message() << "spot at " << spot.x << ", " << spot.y);
            renderer->beginFrame(vq::Color4B::BLACK);
            for (const Card& card : kCards) {
                vq::Texture2D* texture = textures[static_cast<size_t>(card.picture)];
                const auto w = static_cast<float>(texture->getPixelsWide());
                const auto h = static_cast<float>(texture->getPixelsHigh());
                const vq::Rect place = designRect(card.dst);
                renderer->pushClipRect(designRect(card.clip));
                renderer->drawTexture(texture, {0, 0, w, h},
                                      {place.size.width / w, 0, 0, place.size.height / h, place.origin.x, place.origin.y},
                                      {w, h}, {card.tint.r, card.tint.g, card.tint.b, card.tint.a});
                renderer->popClipRect();
            }
            const vq::Rect place = designRect(spot);
            renderer->drawSolidRect(vq::AffineTransform::translation(place.origin.x, place.origin.y), place.size,
                                    vq::Color4B::WHITE);
            renderer->endFrame();
            vq::Image shown;
            ASSERT_TRUE(renderer->readPixels(shown));
            const std::vector<uint8_t> expected = drawnBySdl(pictures, spot, format);
            ASSERT_EQ(shown.getData().size(), expected.size());
            int differing = 0;
            for (size_t i = 0; i < expected.size(); i += 4) {
                // Counts pixels, not bytes, and compares red, green and blue alone; the fourth
                // byte, alpha, is left out.
                differing += std::memcmp(&expected[i], &shown.getData()[i], 3) != 0 ? 1 : 0;
            }
            EXPECT_EQ(differing, 0);
        }
        // The spots' frames were redrawn in part, under clips narrower than the cards'.
        EXPECT_FALSE(renderer->getLastRedraw().full);
    }
}

} // namespace

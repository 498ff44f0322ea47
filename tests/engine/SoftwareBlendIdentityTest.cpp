// The renderer blends soft-edged pictures into the software frame itself;
// the frame must come out exactly as SDL's own blit would leave it.

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/PixelBlend.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "SdlReference.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Two comparisons with no tolerance at all. The row test hands the same random pixels to
// vq::blendRowOver and to SDL_BlitSurface and counts the words that differ. The screen test
// describes pictures and rectangles as data, plays each screen through drawnBySdl and
// drawnByRenderer on a black frame, and counts the pixels that differ. Both functions return
// kWidth x kHeight words in RGBA32 order, top row first, so the results compare index by index.
// The tables give positions in pixels from the top left, and drawnByRenderer turns them over into
// design points.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A xorshift step that updates the caller's state, so a fixed seed gives the same pixels on every
// run. The seed must not be zero, because zero shifts and xors to zero for ever.
uint32_t nextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

TEST(SoftwareBlendRows, MatchSdlsBlitForEveryAlpha) {
    if (!vqtest::blendsAsLinkedSdl()) {
        GTEST_SKIP() << "SDL blends by itself on this machine";
    }
    // Every alpha against random colours, in runs of clear, opaque and mixed pixels and a ragged tail.
    constexpr int kW = 259;
    // A width of 259 is 32 groups of eight and three pixels over, which gives each row its ragged
    // tail.
    constexpr int kH = 64;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(src && dst);
    uint32_t state = 12345;
    std::vector<uint32_t> mine(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y) {
        // The pitch counts bytes and may exceed four times the width, so the row offset is added
        // before the cast to 32-bit pixels.
        auto* s = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < kW; ++x) {
            // The kind of run changes every eight pixels and moves along by one each row: row 0
            // starts with eight clear pixels, eight opaque and sixteen mixed, while row 1 starts
            // with the opaque ones.
            const uint32_t run = static_cast<uint32_t>(x / 8 + y) % 4;
            // Mixed pixels step through neighbouring alphas. In row 2 the first sixteen are mixed,
            // and 2 * 259 % 256 = 6 makes them 6 to 21.
            const uint32_t alpha = run == 0 ? 0 : run == 1 ? 255 : static_cast<uint32_t>(x + y * kW) % 256;
            s[x] = (nextRandom(state) & 0xFFFFFFu) | (alpha << 24);
            d[x] = nextRandom(state);
            // The copy has to be taken before any blending, since the blit below overwrites dst
            // and both blends must start from the same background.
            mine[static_cast<size_t>(y) * kW + x] = d[x];
        }
    }
    for (int y = 0; y < kH; ++y) {
        vq::blendRowOver(&mine[static_cast<size_t>(y) * kW],
                         reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch), kW);
    }
    // Without blending the blit would merely copy the source words over the background.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_BlitSurface(src, nullptr, dst, nullptr), 0);
    int differing = 0;
    for (int y = 0; y < kH; ++y) {
        const auto* d = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < kW; ++x) {
            // All 32 bits count, the destination's alpha included. Counting gives one failure with
            // a total instead of one for each wrong pixel.
            differing += d[x] != mine[static_cast<size_t>(y) * kW + x] ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

// A picture with every kind of alpha: an opaque middle, soft rims, clear corners.
vq::Image softPicture(int w, int h, uint32_t seed) {
    vq::Image image;
    image.initWithRawData(w, h);
    uint32_t state = seed;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // dx and dy run from -1 at the left and top edges to just under 1 at the others, so q
            // is the squared distance from the middle of an ellipse that touches the edges.
            const float dx = (x - w / 2.0f) / (w / 2.0f);
            const float dy = (y - h / 2.0f) / (h / 2.0f);
            const float q = dx * dx + dy * dy;
            const uint32_t r = nextRandom(state);
            // In a 64 x 64 picture, (32, 32) has q = 0 and is opaque, (4, 32) has q of about 0.77
            // and takes a random alpha, and (0, 0) has q = 2 and is clear. Clear pixels keep their
            // random colour, so a blend that let it through would show.
            const auto alpha = static_cast<uint8_t>(q < 0.5f ? 255 : q < 1.0f ? r >> 24 : 0);
            image.setPixel(x, y, {static_cast<uint8_t>(r), static_cast<uint8_t>(r >> 8), static_cast<uint8_t>(r >> 16),
                                  alpha});
        }
    }
    return image;
}

// One picture placed on the screen. Only the red, green and blue of the tint are used; the opacity
// comes from alpha. Entries that leave the tint out get white, which changes nothing.
struct Draw {
    int picture;       // index into the pictures
    SDL_Rect src;      // of the picture
    int x, y;          // top left in pixels
    int percent;       // of the picture's size: 100 unscaled
    uint8_t alpha;     // 255: unmodulated
    SDL_Rect clip;     // w 0: none
    SDL_Color tint{255, 255, 255, 255};
};

struct Fill {
    SDL_Rect rect;
    SDL_Color color;
    SDL_Rect clip; // w 0: none
};

struct Screen {
    const char* name;
    std::vector<Draw> draws;
    std::vector<Fill> fills = {}; // drawn after the draws
};

// The frame formats the renderer blends into: its own offscreen frame, and a window's XRGB surface.
constexpr Uint32 kFormats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};

// The same draws through SDL's software renderer on its own.
std::vector<uint32_t> drawnBySdl(const std::vector<vq::Image>& pictures, const Screen& screen, Uint32 format) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
    // The software renderer draws straight into the surface, so the frame must outlive it.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    std::vector<SDL_Texture*> textures;
    for (const vq::Image& picture : pictures) {
        SDL_Texture* texture = vqtest::referenceTexture(renderer, picture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        textures.push_back(texture);
    }
    for (const Draw& d : screen.draws) {
        // The clip stays set on the renderer from draw to draw, so a draw without one has to clear
        // it with nullptr.
        SDL_RenderSetClipRect(renderer, d.clip.w > 0 ? &d.clip : nullptr);
        SDL_Texture* texture = textures[static_cast<size_t>(d.picture)];
        // Alpha and colour modulation stay on the texture, and a screen may use one picture
        // several times, so both are set afresh for each draw.
        SDL_SetTextureAlphaMod(texture, d.alpha);
        SDL_SetTextureColorMod(texture, d.tint.r, d.tint.g, d.tint.b);
        // Integer division drops the fraction: the 23 x 17 glyph at 73 percent becomes 16 x 12.
        const SDL_Rect dst{d.x, d.y, d.src.w * d.percent / 100, d.src.h * d.percent / 100};
        SDL_RenderCopy(renderer, texture, &d.src, &dst);
    }
    // SDL's draw colour has its own blend mode, which starts as none; without this a translucent
    // rectangle would replace the pixels beneath it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const Fill& f : screen.fills) {
        SDL_RenderSetClipRect(renderer, f.clip.w > 0 ? &f.clip : nullptr);
        SDL_SetRenderDrawColor(renderer, f.color.r, f.color.g, f.color.b, f.color.a);
        SDL_RenderFillRect(renderer, &f.rect);
    }
    SDL_RenderFlush(renderer);
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4);
    // Destroying a renderer also frees its textures, so they have to be destroyed first.
    for (SDL_Texture* texture : textures) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    return pixels;
}

std::vector<uint32_t> drawnByRenderer(const std::vector<vq::Image>& pictures, const Screen& screen, Uint32 format) {
    vq::AutoreleasePool::Scope pool;
    std::unique_ptr<vq::SdlRenderer> renderer = vq::SdlRenderer::createOffscreen(kWidth, kHeight, nullptr, format);
    std::vector<vq::Texture2D*> textures;
    for (const vq::Image& picture : pictures) {
        textures.push_back(vq::Texture2D::createWithImage(picture));
    }
    renderer->beginFrame(vq::Color4B::BLACK);
    for (const Draw& d : screen.draws) {
        // Design points run up from the bottom; one point is one pixel here.
        if (d.clip.w > 0) {
            // The clip's lower edge becomes its design y: {35, 33, 40, 9} has its bottom at row
            // 42, so it starts at 120 - 33 - 9 = 78.
            renderer->pushClipRect({static_cast<float>(d.clip.x), static_cast<float>(kHeight - d.clip.y - d.clip.h),
                                    static_cast<float>(d.clip.w), static_cast<float>(d.clip.h)});
        }
        // The size is cut to whole pixels exactly as in drawnBySdl, before the conversion to
        // float. The scale below follows from it, so the glyph at 73 percent is scaled by 16/23
        // across and 12/17 down, not by 0.73.
        const float w = static_cast<float>(d.src.w * d.percent / 100);
        const float h = static_cast<float>(d.src.h * d.percent / 100);
        // The translation puts the picture's bottom left corner in place: the 70 x 90 character
        // with its top at row 20 gets y = 120 - 20 - 90 = 10.
        const vq::AffineTransform place{w / static_cast<float>(d.src.w), 0, 0, h / static_cast<float>(d.src.h),
                                        static_cast<float>(d.x), static_cast<float>(kHeight - d.y) - h};
        renderer->drawTexture(textures[static_cast<size_t>(d.picture)],
                              {static_cast<float>(d.src.x), static_cast<float>(d.src.y), static_cast<float>(d.src.w),
                               static_cast<float>(d.src.h)},
                              place, {static_cast<float>(d.src.w), static_cast<float>(d.src.h)},
                              {d.tint.r, d.tint.g, d.tint.b, d.alpha});
        // Each push needs its pop here, or the clip would still apply to the next draw.
        if (d.clip.w > 0) {
            renderer->popClipRect();
        }
    }
    for (const Fill& f : screen.fills) {
        // The same turn for rectangles, which may leave the frame: {-20, 10, 90, 200} gets y = 120
        // - 10 - 200 = -90.
        const auto designRect = [](const SDL_Rect& r) {
            return vq::Rect(static_cast<float>(r.x), static_cast<float>(kHeight - r.y - r.h), static_cast<float>(r.w),
                            static_cast<float>(r.h));
        };
        if (f.clip.w > 0) {
            renderer->pushClipRect(designRect(f.clip));
        }
        const vq::Rect place = designRect(f.rect);
        renderer->drawSolidRect(vq::AffineTransform::translation(place.origin.x, place.origin.y), place.size,
                                {f.color.r, f.color.g, f.color.b, f.color.a});
        if (f.clip.w > 0) {
            renderer->popClipRect();
        }
    }
    vq::Image out;
    EXPECT_TRUE(renderer->readPixels(out));
    renderer->endFrame();
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    // If the read-back fails or has another size, nothing is copied; the zeros left in place count
    // as black and differ from the drawn screen.
    if (out.getData().size() == pixels.size() * 4) {
        std::memcpy(pixels.data(), out.getData().data(), out.getData().size());
    }
    return pixels;
}

// Unlike the row test this one has no skip, so the screens must match whichever SDL is linked.
TEST(SoftwareBlendScreens, DrawWhatSdlDraws) {
    vq::Image opaque = softPicture(100, 80, 4);
    for (int y = 0; y < opaque.getHeight(); ++y) {
        for (int x = 0; x < opaque.getWidth(); ++x) {
            vq::Color4B c = opaque.getPixel(x, y);
            c.a = 255;
            opaque.setPixel(x, y, c);
        }
    }
    // The order matters: Draw::picture is an index into this list, with 0 the background, 1 the
    // character, 2 the glyph sheet and 3 the opaque picture.
    const std::vector<vq::Image> pictures = {softPicture(kWidth, kHeight, 1), softPicture(70, 90, 2),
                                             softPicture(64, 64, 3), opaque};
    const SDL_Rect opaqueWhole{0, 0, 100, 80};
    const SDL_Rect wholeBack{0, 0, kWidth, kHeight};
    const SDL_Rect character{0, 0, 70, 90};
    // Starting away from the sheet's corner makes the source offset count as well as the size.
    const SDL_Rect glyph{10, 12, 23, 17};
    // An entry reads picture, source, x, y, percent, alpha, clip, tint. For example, {2, glyph,
    // 70, 40, 200, 255, {}} draws the glyph 46 x 34 at (70, 40), unfaded and unclipped.
    const Screen screens[] = {
        {"soft background and a character", {{0, wholeBack, 0, 0, 100, 255, {}}, {1, character, 40, 20, 100, 255, {}}}},
        {"character half off every edge",
         {{1, character, -30, -40, 100, 255, {}}, {1, character, 120, 70, 100, 255, {}}, {1, character, 140, -50, 100, 255, {}}}},
        {"glyphs under a narrow clip",
         {{1, character, 10, 10, 100, 255, {}},
          {2, glyph, 30, 30, 100, 255, {35, 33, 40, 9}},
          {2, glyph, 60, 31, 100, 255, {35, 33, 40, 9}}}},
        {"faded pictures, scaled, clipped and past the edge",
         {{0, wholeBack, 0, 0, 100, 255, {}},
          {1, character, 5, 5, 100, 140, {}},
          {1, character, 60, 10, 100, 1, {70, 0, 30, kHeight}},
          {1, character, 90, 30, 70, 220, {}},
          {1, character, -40, 60, 130, 254, {}},
          {2, glyph, 40, 90, 150, 128, {0, 95, kWidth, 10}}}},
        {"tinted pictures",
         {{0, wholeBack, 0, 0, 100, 255, {}, {224, 96, 122, 255}},
          {1, character, 20, 10, 100, 255, {}, {10, 255, 200, 255}},
          {2, glyph, 70, 50, 100, 200, {72, 52, 10, 8}, {127, 127, 127, 255}},
          {1, character, 100, 40, 60, 255, {}, {255, 0, 0, 255}}}},
        {"scaled pictures, whole and clipped, drawn twice",
         {{0, wholeBack, 0, 0, 100, 255, {}},
          {2, glyph, 70, 40, 200, 255, {}},
          {2, glyph, 70, 40, 200, 255, {}},
          {1, character, 100, 20, 300, 255, {0, 0, kWidth, 60}},
          {1, character, -60, 50, 200, 255, {}},
          {1, character, 30, 30, 60, 255, {}},
          {1, character, 110, -40, 150, 255, {0, 0, 150, 70}},
          {2, glyph, 120, 90, 73, 255, {}}}},
        {"opaque pictures scaled: a background over the whole frame, inside it, past its edge, tinted",
         {{3, opaqueWhole, 0, 0, 170, 255, {}},
          {3, opaqueWhole, 20, 15, 73, 255, {}},
          {3, opaqueWhole, 110, 70, 90, 255, {}},
          {3, opaqueWhole, 60, 40, 55, 255, {}, {200, 90, 255, 255}}}},
        {"translucent rectangles: a fade, a dimming, clipped and past the edge",
         {{0, wholeBack, 0, 0, 100, 255, {}}, {1, character, 30, 20, 100, 255, {}}},
         {{{0, 0, kWidth, kHeight}, {0, 0, 0, 128}, {}},
          {{-20, 10, 90, 200}, {255, 255, 255, 1}, {}},
          {{15, 15, 131, 77}, {224, 96, 122, 254}, {20, 0, 100, kHeight}},
          {{100, 60, 100, 100}, {10, 200, 90, 77}, {}},
          {{3, 3, 7, 9}, {255, 255, 255, 200}, {}}}},
    };
    for (const Uint32 format : kFormats) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(testing::Message() << screen.name << " on " << SDL_GetPixelFormatName(format));
            // Both sides build their renderer and textures anew for each screen and format, so
            // nothing carries over between cases.
            const std::vector<uint32_t> expected = drawnBySdl(pictures, screen, format);
            const std::vector<uint32_t> actual = drawnByRenderer(pictures, screen, format);
            int differing = 0;
            for (size_t i = 0; i < expected.size(); ++i) {
                // The renderer reads the frame back opaque.
                differing += (expected[i] | 0xFF000000u) != (actual[i] | 0xFF000000u) ? 1 : 0;
            }
            // An expectation rather than an assertion, so one wrong screen doesn't hide the
            // results of those after it.
            EXPECT_EQ(differing, 0);
        }
    }
}

} // namespace


// Small pixel faces of the six members for the member panels and the
// tutorial's speaker, in the look of their story pictures (tools/make-cast-art):
// the same hair, hair colour, glasses, headphones and eye colour, and the
// collar in the member's name colour. One 20 x 20 picture per member
// ("images/parts/game/game_face_NN.png"), shown scaled up with nearest
// filtering, and the name tab the panels wear on their top edge.
#include "GameArt.h"

namespace gameart {

namespace {

constexpr int kSize = 20;

enum class Hair { Short, Long, Spiky, Bob, Braids };

struct Face {
    int no;
    Hair hair;
    Rgba hairColor, hairShade, collar, eyes;
    bool glasses, headphones;
};

// The numbers of tools/make-cast-art/Members.cpp, so that panel and stage agree.
const Face kFaces[] = {
    {1, Hair::Short, hex(0x3a2a24), hex(0x2a1d1a), hex(0x2f6fb0), hex(0x4a3020), false, false},
    {2, Hair::Long, hex(0x5a3046), hex(0x44223a), hex(0xe0607a), hex(0x9a3f5a), false, false},
    {3, Hair::Short, hex(0x22262e), hex(0x16181e), hex(0x3f8fc8), hex(0x2f4f78), true, false},
    {4, Hair::Spiky, hex(0xb07a3a), hex(0x8a5a2a), hex(0x5aa65a), hex(0x5a4a20), false, true},
    {5, Hair::Bob, hex(0x1c1a22), hex(0x121016), hex(0xc89a30), hex(0x8a6a2a), false, false},
    {6, Hair::Braids, hex(0x2e2440), hex(0x221a32), hex(0x8a6ad0), hex(0x5a3a8a), true, false},
};

const Rgba kSkin = hex(0xf6d7c0);
const Rgba kSkinShade = hex(0xe6b89c);
const Rgba kOutline = hex(0x14142a);
const Rgba kCheek = hex(0xf0a0a0, 0.8f);

void drawFace(Canvas& c, const Face& f) {
    auto px = [&c](int x, int y, int w, int h, const Rgba& colour) { c.rect(x, y, w, h, colour); };
    // Hair that falls behind the head.
    if (f.hair == Hair::Long) {
        px(3, 5, 3, 13, f.hairShade);
        px(14, 5, 3, 13, f.hairShade);
    } else if (f.hair == Hair::Braids) {
        px(2, 9, 2, 8, f.hairShade);
        px(16, 9, 2, 8, f.hairShade);
        px(2, 17, 2, 1, f.collar);
        px(16, 17, 2, 1, f.collar);
    } else if (f.hair == Hair::Bob) {
        px(3, 5, 14, 10, f.hairShade);
    }
    // Collar in the name colour, neck, head.
    px(4, 17, 12, 3, f.collar);
    px(8, 16, 4, 2, kSkinShade);
    px(5, 5, 10, 11, kSkin);
    px(4, 8, 1, 4, kSkin);
    px(15, 8, 1, 4, kSkin);
    // Hair on top.
    switch (f.hair) {
    case Hair::Short:
        px(5, 2, 10, 4, f.hairColor);
        px(4, 4, 2, 4, f.hairColor);
        px(14, 4, 2, 4, f.hairColor);
        px(6, 6, 4, 1, f.hairColor);
        break;
    case Hair::Long:
        px(5, 2, 10, 4, f.hairColor);
        px(4, 4, 2, 8, f.hairColor);
        px(14, 4, 2, 8, f.hairColor);
        px(10, 6, 4, 1, f.hairColor);
        break;
    case Hair::Spiky:
        px(5, 3, 10, 3, f.hairColor);
        px(5, 1, 2, 2, f.hairColor);
        px(9, 0, 2, 3, f.hairColor);
        px(13, 1, 2, 2, f.hairColor);
        px(4, 4, 2, 3, f.hairColor);
        px(14, 4, 2, 3, f.hairColor);
        px(7, 6, 2, 1, f.hairColor);
        px(11, 6, 2, 1, f.hairColor);
        break;
    case Hair::Bob:
        px(5, 2, 10, 4, f.hairColor);
        px(4, 4, 2, 10, f.hairColor);
        px(14, 4, 2, 10, f.hairColor);
        px(5, 6, 10, 1, f.hairColor);
        break;
    case Hair::Braids:
        px(5, 2, 10, 4, f.hairColor);
        px(4, 4, 2, 6, f.hairColor);
        px(14, 4, 2, 6, f.hairColor);
        px(9, 5, 1, 2, f.hairShade);
        break;
    }
    // Eyes, cheeks, mouth.
    px(7, 9, 2, 2, f.eyes);
    px(11, 9, 2, 2, f.eyes);
    px(7, 9, 1, 1, hex(0xffffff));
    px(11, 9, 1, 1, hex(0xffffff));
    px(6, 12, 1, 1, kCheek);
    px(13, 12, 1, 1, kCheek);
    px(9, 13, 2, 1, hex(0xb0605a));
    if (f.glasses) {
        const Rgba frame = hex(0x2a2a3a);
        px(6, 8, 4, 1, frame);
        px(10, 8, 4, 1, frame);
        px(6, 11, 4, 1, frame);
        px(10, 11, 4, 1, frame);
        px(6, 8, 1, 4, frame);
        px(13, 8, 1, 4, frame);
        px(9, 9, 2, 1, frame);
    }
    if (f.headphones) {
        const Rgba band = hex(0x30343c);
        px(4, 1, 12, 1, band);
        px(3, 2, 1, 6, band);
        px(16, 2, 1, 6, band);
        px(2, 7, 3, 5, band);
        px(15, 7, 3, 5, band);
        px(3, 8, 1, 3, f.collar);
        px(16, 8, 1, 3, f.collar);
    }
    // A dark outline one pixel around everything drawn, in the figures' style.
    Canvas shape(kSize, kSize);
    SDL_BlitSurface(c.surface(), nullptr, shape.surface(), nullptr);
    const auto* p = static_cast<const uint8_t*>(shape.surface()->pixels);
    const int pitch = shape.surface()->pitch;
    auto filled = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kSize && y < kSize && p[y * pitch + x * 4 + 3] > 0;
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!filled(x, y) && (filled(x - 1, y) || filled(x + 1, y) || filled(x, y - 1) || filled(x, y + 1))) {
                c.rect(x, y, 1, 1, kOutline);
            }
        }
    }
}

} // namespace

bool makeFaces(const std::filesystem::path& assets) {
    bool ok = true;
    for (const Face& f : kFaces) {
        Canvas c(kSize, kSize);
        drawFace(c, f);
        char name[64];
        std::snprintf(name, sizeof name, "game_face_%02d.png", f.no);
        ok &= c.save(assets / "images/parts/game" / name);
    }
    // The tab on a member panel's top edge that carries the face and the name.
    Canvas tab(112, 26);
    // Light, like the tutorial's balloon, so that every member's colour reads on it.
    roundGradient(tab, 1, 1, 110, 34, 10, hex(0xfffaf0), hex(0xeee6d6));
    roundFrame(tab, 1, 1, 110, 34, 10, 2, hex(0x9fb0ff, 0.9f));
    ok &= tab.save(assets / "images/parts/game/game_charwin_tab.png");
    return ok;
}

} // namespace gameart

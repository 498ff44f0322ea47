// The event pictures of the story's key moments, each a small framed print
// shown over the stage: the first build running, the demo shown to the
// publisher, the two proposals, coffee at dawn, the promise on the roof and
// the release.

#include "Places.h"

#include <cmath>
#include <string>

namespace places {

namespace {

// The drawing functions below place things in absolute pixels for this size, so changing it moves
// the border and picture area but not what is drawn in them.
constexpr int kW = 480, kH = 360;
constexpr float kInset = 18;
const Rgba kPaper = hex(0xfdfaf2), kInk = hex(0x3a2a38);

// The print's white border and its picture area, top colour to bottom.
void print(Canvas& c, const Rgba& top, const Rgba& bottom) {
    // Paper goes down first and the picture over it. band takes a width but an end row, so the
    // picture covers x 18 to 462 and y 18 to 342.
    roundRect(c, 0, 0, kW, kH, 8, kPaper);
    band(c, static_cast<int>(kInset), static_cast<int>(kInset), static_cast<int>(kW - 2 * kInset),
         static_cast<int>(kH - kInset), top, bottom);
}

// A phone held upright, its screen area returned through sx, sy, sw, sh.
void phone(Canvas& c, float cx, float top, float width, float height, float& sx, float& sy, float& sw, float& sh) {
    // Only the body is drawn; the caller fills the screen. The margins are 10 at the sides and 24
    // above and below, so a 170 by 300 phone at centre 240, top 40 returns 165, 64, 150 and 252.
    // Sizes must exceed 20 by 48 to leave any screen.
    roundRect(c, cx - width / 2, top, width, height, 22, hex(0x2a2a35));
    sx = cx - width / 2 + 10;
    sy = top + 24;
    sw = width - 20;
    sh = height - 48;
}

// The little garden of the team's first game on a screen: paths, hedges and
// its lanterns, the first `lit` of them on.
void garden(Canvas& c, float sx, float sy, float sw, float sh, int lit) {
    band(c, static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw), static_cast<int>(sy + sh), hex(0x1c2a3a),
         hex(0x2e4a3a));
    ellipse(c, sx + sw / 2, sy + sh * 0.72f, sw * 0.45f, sh * 0.16f, hex(0x3f6a4a));
    const float lamps[][2] = {{0.2f, 0.6f}, {0.5f, 0.5f}, {0.8f, 0.62f}, {0.35f, 0.8f}, {0.68f, 0.82f}};
    for (int i = 0; i < 5; ++i) {
        const float lx = sx + sw * lamps[i][0], ly = sy + sh * lamps[i][1];
        c.line(lx, ly, lx, ly + 18, 3, hex(0x5a4a3a));
        c.disc(lx, ly, 7, i < lit ? hex(0xffd58a) : hex(0x5a5a66));
        if (i < lit) {
            c.disc(lx, ly, 26, hex(0xffd58a, 0.3f), 22);
        }
    }
    for (int i = 0; i < 12; ++i) {
        const float a = i * 0.52f;
        c.disc(sx + sw / 2 + std::cos(a) * sw * 0.38f, sy + sh * 0.25f + std::sin(a * 1.7f) * 20, 1.6f,
               hex(0xfff6e0, 0.8f));
    }
}

void drawFirstBuild(Canvas& c) {
    print(c, hex(0x2a2240), hex(0x1a1733));
    c.disc(240, 180, 200, hex(0x7fb6ff, 0.08f), 180);
    float sx, sy, sw, sh;
    phone(c, 240, 40, 170, 300, sx, sy, sw, sh);
    garden(c, sx, sy, sw, sh, 3);
    // Hands holding it.
    ellipse(c, 240 - 92, 300, 30, 44, hex(0xf8dcc8));
    ellipse(c, 240 + 92, 300, 30, 44, hex(0xf8dcc8));
}

// The demo day: across a café table in the morning, the publisher's hand in
// its suit sleeve holds the tablet with the finished garden, every lantern lit.
void drawDemoDay(Canvas& c) {
    print(c, hex(0xf4e2c4), hex(0xe8cfa8));
    // The window behind, morning light through it.
    roundRect(c, 40, 34, 180, 140, 6, hex(0xbfe0f4));
    c.rect(128, 34, 4, 140, hex(0xfdfaf2));
    c.rect(40, 102, 180, 4, hex(0xfdfaf2));
    c.disc(150, 110, 150, hex(0xfff4d8, 0.25f), 140);
    // The table.
    band(c, static_cast<int>(kInset), 214, static_cast<int>(kW - 2 * kInset), static_cast<int>(kH - kInset),
         hex(0xa8754a), hex(0x8a5c38));
    c.rect(static_cast<int>(kInset), 214, static_cast<int>(kW - 2 * kInset), 4, hex(0xc08a5a));
    // A cup on its saucer, steam rising.
    ellipse(c, 96, 292, 50, 12, hex(0xfdfaf2));
    roundRect(c, 66, 236, 60, 56, 12, hex(0xfdfaf2));
    c.ring(132, 262, 13, 6, hex(0xfdfaf2));
    ellipse(c, 96, 240, 26, 5, hex(0x5a3a2a));
    for (int k = 0; k < 2; ++k) {
        const float x = 88 + k * 16.0f;
        c.line(x, 226, x - 6, 206, 4, hex(0xffffff, 0.7f));
        c.line(x - 6, 206, x + 2, 186, 4, hex(0xffffff, 0.6f));
    }
    // The tablet, held up, the garden glowing on it.
    c.disc(300, 190, 150, hex(0xffd58a, 0.16f), 130);
    roundRect(c, 196, 84, 210, 236, 18, hex(0x2a2a35));
    garden(c, 208, 100, 186, 204, 5);
    // The publisher's hand at its right edge: a navy sleeve, a white cuff.
    const float sleeve[] = {440, 128, 462, 120, 462, 236, 430, 230};
    polygon(c, sleeve, 4, hex(0x2a3350));
    c.rect(414, 150, 22, 64, hex(0xf4f4f8));
    ellipse(c, 408, 182, 16, 30, hex(0xf2d2bc));
    // A note of the thirty fixes beside it, its lines ticked.
    roundRect(c, 356, 262, 92, 70, 4, hex(0xfdfaf2));
    for (int k = 0; k < 3; ++k) {
        const float y = 278 + k * 16.0f;
        c.line(368, y, 374, y + 5, 3, hex(0x5aa65a));
        c.line(374, y + 5, 382, y - 5, 3, hex(0x5aa65a));
        c.line(390, y, 436, y, 3, hex(0x9a9aa6, 0.8f));
    }
}

// Draws one 180 by 250 sheet with its top left corner at x, y; cup picks the mug drawing,
// otherwise the lighthouse. The font may be null, which only leaves out the title. The shadow has
// to come before the sheet, which then hides all but its offset strip.
void proposal(Canvas& c, float x, float y, const char* title, const Rgba& accent, bool cup,
              TTF_Font* font) {
    roundRect(c, x + 6, y + 8, 180, 250, 6, hex(0x000000, 0.15f));
    roundRect(c, x, y, 180, 250, 6, hex(0xffffff));
    c.rect(static_cast<int>(x), static_cast<int>(y), 180, 10, accent);
    if (font) {
        c.text(font, title, x + 90, y + 36, kInk);
    }
    const float ix = x + 90, iy = y + 130;
    if (cup) {
        roundRect(c, ix - 34, iy - 20, 68, 56, 12, accent);
        c.ring(ix + 40, iy + 4, 13, 7, accent);
        ellipse(c, ix, iy + 40, 52, 8, hex(0xd8c8b8));
        for (int k = 0; k < 3; ++k) {
            c.line(ix - 16 + k * 16.0f, iy - 30, ix - 12 + k * 16.0f, iy - 54, 4, hex(0xc8b8a8, 0.8f));
        }
    } else {
        // Points are x, y pairs listed in order round the outline, and the count passed to polygon
        // is of points, so eight floats make 4. Swapping two corners would cross the sides.
        const float tower[] = {ix - 16, iy - 40, ix + 16, iy - 40, ix + 26, iy + 44, ix - 26, iy + 44};
        polygon(c, tower, 4, hex(0xfdfaf2));
        c.rect(static_cast<int>(ix - 22), static_cast<int>(iy - 4), 44, 12, accent);
        c.rect(static_cast<int>(ix - 24), static_cast<int>(iy + 24), 48, 12, accent);
        roundRect(c, ix - 20, iy - 62, 40, 24, 6, hex(0xffd58a));
        // Each beam starts at the lamp room's side, 20 from the centre, and opens from 12 high to
        // 40 high at 80 out, which keeps it within the sheet's half width of 90.
        const float beamL[] = {ix - 20, iy - 56, ix - 80, iy - 80, ix - 80, iy - 40, ix - 20, iy - 44};
        polygon(c, beamL, 4, hex(0xffd58a, 0.5f));
        const float beamR[] = {ix + 20, iy - 56, ix + 80, iy - 80, ix + 80, iy - 40, ix + 20, iy - 44};
        polygon(c, beamR, 4, hex(0xffd58a, 0.5f));
        c.ring(ix, iy + 4, 60, 2, hex(0x3f8fc8, 0.5f));
    }
    for (int k = 0; k < 3; ++k) {
        // The middle line stops 30 short, at x + 128 instead of x + 158, so the three read as a
        // paragraph.
        c.line(x + 22, y + 200 + k * 14.0f, x + 158 - (k % 2) * 30.0f, y + 200 + k * 14.0f, 3, hex(0x9a9aa6, 0.7f));
    }
}

// The words drawn into the event pictures, in each language the game has; the
// English pictures go under lang/en/, where the game looks first when English
// is shown, with the same names and sizes as the Japanese.
struct EventWords {
    const char* folder;   // below the assets folder
    const char* plans[2]; // the two proposals' titles, as the story names them
    const char *live, *downloads;
    int planSize; // the titles' font size: the longer English ones fit the card smaller
};
const EventWords kEventWords[] = {
    {"", {"喫茶ひだまり", "灯台のリズム"}, "配信中", "ダウンロード", 22},
    {"lang/en/", {"Cafe Hidamari", "Lighthouse Rhythm"}, "Available", "Downloads", 17},
};

void drawTwoPlans(Canvas& c, const EventWords& w) {
    print(c, hex(0xd8c8b0), hex(0xc8b498));
    TTF_Font* font = TTF_OpenFont(story::kJapaneseFont, w.planSize);
    proposal(c, 40, 64, w.plans[0], hex(0xe0607a), true, font);
    proposal(c, 260, 52, w.plans[1], hex(0x5aa65a), false, font);
    if (font) {
        TTF_CloseFont(font);
    }
}

void drawDawnCoffee(Canvas& c) {
    print(c, hex(0x6a5a9a), hex(0xfbd6a0));
    // Painted from far to near: sun, glow, towers, then the sill. The sun reaches down to y 270,
    // so the sill starting at 260 cuts off its lowest part.
    c.disc(330, 230, 40, hex(0xfff2c8), 3);
    c.disc(330, 230, 150, hex(0xffd08a, 0.18f), 130);
    skyline(c, kInset, kW - kInset, 260, 30, 110, hex(0x6a5070), hex(0xffd58a), 0.1f, 1303);
    // The windowsill and the two mugs, steam rising.
    band(c, static_cast<int>(kInset), 260, static_cast<int>(kW - 2 * kInset), static_cast<int>(kH - kInset),
         hex(0xeae2e6), hex(0xd8ccd2));
    // The first number is the mug's centre x; the second is no coordinate but a switch for the
    // body colour, 0 for blue and 1 for pink.
    const float mugs[][2] = {{180, 0}, {290, 1}};
    for (const auto& m : mugs) {
        const float x = m[0];
        const Rgba body = m[1] == 0 ? hex(0x2f6fb0) : hex(0xe0607a);
        ellipse(c, x, 312, 46, 8, hex(0x000000, 0.12f));
        roundRect(c, x - 34, 236, 68, 76, 12, body);
        c.ring(x + 40, 268, 15, 8, body);
        ellipse(c, x, 240, 30, 6, hex(0x5a3a2a));
        for (int k = 0; k < 2; ++k) {
            const float sx = x - 10 + k * 20.0f;
            // Each wisp is two strokes, the second starting where the first ends at sx - 6, 204
            // and bending back the other way, a little fainter.
            c.line(sx, 224, sx - 6, 204, 4, hex(0xffffff, 0.6f));
            c.line(sx - 6, 204, sx + 2, 184, 4, hex(0xffffff, 0.5f));
        }
    }
}

void drawPromise(Canvas& c) {
    print(c, hex(0x8cc4ee), hex(0xfde2b0));
    c.disc(240, 210, 44, hex(0xfff6d8, 0.95f), 3);
    c.disc(240, 210, 170, hex(0xffe0a0, 0.2f), 150);
    skyline(c, kInset, kW - kInset, 250, 20, 70, hex(0x8a94a8), hex(0xfff2d0), 0.2f, 1321);
    band(c, static_cast<int>(kInset), 250, static_cast<int>(kW - 2 * kInset), static_cast<int>(kH - kInset),
         hex(0x7a6e78), hex(0x5a5060));
    // The railing goes in before the people, so that they stand in front of it.
    c.rect(static_cast<int>(kInset), 238, static_cast<int>(kW - 2 * kInset), 5, hex(0x4a4250));
    // Two figures seen from behind at the railing, one with headphones round
    // the neck, their little fingers hooked in a promise.
    const struct {
        float x;
        Rgba hair, coat;
        bool spiky;
    } people[] = {{196, hex(0x3a2a24), hex(0x2f6fb0), false}, {284, hex(0xb07a3a), hex(0x5aa65a), true}};
    for (const auto& p : people) {
        // Coats widen from 68 at the shoulders to 80 at y 342, exactly the picture's lower edge,
        // so no gap shows beneath them.
        const float body[] = {p.x - 40, 342, p.x - 34, 262, p.x + 34, 262, p.x + 40, 342};
        polygon(c, body, 4, p.coat);
        c.disc(p.x, 232, 30, p.hair);
        if (p.spiky) {
            for (int i = 0; i < 4; ++i) {
                // Spikes sit 18 apart, the first based from -30 to -14 and the last from 24 to 40.
                // Their tips at y 196 clear the top of the head, which is at 202.
                const float s[] = {p.x - 30 + i * 18.0f, 222, p.x - 14 + i * 18.0f, 222, p.x - 20 + i * 18.0f, 196};
                polygon(c, s, 3, p.hair);
            }
            // The headphones depend on the same flag as the spiky hair.
            c.line(p.x - 26, 262, p.x + 26, 262, 8, hex(0x2a2a35));
        }
    }
    // At this height the two coats end near x 232 and 248, so a stroke from 228 to 252 bridges the
    // gap and overlaps both. It must follow the loop or the coats would cover its ends.
    c.line(228, 290, 252, 290, 10, hex(0xf8dcc8));
    c.disc(240, 290, 8, hex(0xf8dcc8));
}

void drawRelease(Canvas& c, const EventWords& w) {
    print(c, hex(0xe9e2d4), hex(0xd6cbb8));
    float sx, sy, sw, sh;
    phone(c, 240, 30, 190, 310, sx, sy, sw, sh);
    band(c, static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw), static_cast<int>(sy + sh), hex(0xfdfaf2),
         hex(0xf2ece0));
    // A store page: the game's icon, the badge, the count going up.
    roundRect(c, sx + 16, sy + 18, 64, 64, 14, hex(0xf29a6b));
    c.disc(sx + 48, sy + 50, 18, hex(0xfff2c8));
    roundRect(c, sx + 90, sy + 24, sw - 106, 12, 6, hex(0x9a9aa6));
    roundRect(c, sx + 90, sy + 46, (sw - 106) * 0.6f, 10, 5, hex(0xc8c8d0));
    roundRect(c, sx + 16, sy + 100, sw - 32, 40, 20, hex(0x5aa65a));
    if (TTF_Font* font = TTF_OpenFont(story::kJapaneseFont, 20)) {
        c.text(font, w.live, sx + sw / 2, sy + 120, hex(0xffffff));
        c.text(font, w.downloads, sx + sw / 2, sy + 168, kInk);
        TTF_CloseFont(font);
    }
    if (TTF_Font* big = TTF_OpenFont(story::kSansFont, 40)) {
        c.text(big, "1,024", sx + sw / 2, sy + 210, hex(0x2f6fb0));
        TTF_CloseFont(big);
    }
    for (int i = 0; i < 5; ++i) {
        c.disc(sx + 30 + i * 30.0f, sy + 250, 9, hex(0xf2b632));
    }
    // Little hearts and stars rising around the phone.
    for (int i = 0; i < 8; ++i) {
        const float x = i % 2 == 0 ? 60 + i * 6.0f : 420 - i * 6.0f, y = 300 - i * 34.0f;
        const Rgba color = i % 3 == 0 ? hex(0xe0607a) : i % 3 == 1 ? hex(0xf2b632) : hex(0x3f8fc8);
        c.disc(x - 6, y, 8, color);
        c.disc(x + 6, y, 8, color);
        const float tip[] = {x - 13, y + 3, x + 13, y + 3, x, y + 17};
        polygon(c, tip, 3, color);
    }
}

} // namespace

bool makeEvents(const std::filesystem::path& assets) {
    struct Event {
        const char* file;
        void (*draw)(Canvas&);
    };
    const auto framedSave = [](Canvas& c, const std::filesystem::path& file) {
        // The border is laid again over the picture so that glows stay inside it.
        story::roundRectOutline(c, 0, 0, kW, kH, 8, kInset, kPaper);
        return c.save(file);
    };
    const Event events[] = {{"ev_first_build.png", drawFirstBuild},
                            {"ev_demo_day.png", drawDemoDay},
                            {"ev_dawn_coffee.png", drawDawnCoffee},
                            {"ev_promise.png", drawPromise}};
    for (const Event& event : events) {
        Canvas c(kW, kH);
        event.draw(c);
        if (!framedSave(c, assets / "images/pictures" / event.file)) {
            return false;
        }
    }
    struct WordedEvent {
        const char* file;
        void (*draw)(Canvas&, const EventWords&);
    };
    const WordedEvent worded[] = {{"ev_two_plans.png", drawTwoPlans}, {"ev_release.png", drawRelease}};
    for (const EventWords& words : kEventWords) {
        for (const WordedEvent& event : worded) {
            Canvas c(kW, kH);
            event.draw(c, words);
            if (!framedSave(c, assets / words.folder / "images/pictures" / event.file)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace places

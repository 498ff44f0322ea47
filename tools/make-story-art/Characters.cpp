// Two team members on stage, two poses each (calm, and lively with a raised
// hand), the three emotion marks and the two pictures the story shows.

#include "StoryArt.h"

namespace story {

namespace {

// The tables in makeCharacters fill this by position, so reordering the colours here silently
// repaints the figures. The shade colours serve the parts behind or in shadow; hairShade also
// draws the brows.
struct Look {
    Rgba hair, hairShade, jacket, jacketShade, shirt, eyes;
    bool longHair;
};

// All coordinates in drawFigure are absolute pixels on this canvas, so changing the size does not
// scale the figure.
constexpr float kW = 420, kH = 860;
// The figure's hair begins below this row of the drawing.
constexpr float kTopMargin = 120;
const Rgba kSkin = hex(0xf8dcc8), kSkinShade = hex(0xe8bfa6), kLine = hex(0x3a2a38);

void drawFigure(Canvas& c, const Look& look, bool lively) {
    const float cx = kW / 2;
    // Back hair.
    if (look.longHair) {
        roundRect(c, cx - 112, 150, 224, 330, 90, look.hairShade);
    }
    // Torso and shoulders.
    const float torso[] = {cx - 150, kH, cx - 130, 470, cx - 60, 410, cx + 60, 410, cx + 130, 470, cx + 150, kH};
    polygon(c, torso, 6, look.jacket);
    const float shirt[] = {cx - 46, 412, cx + 46, 412, cx + 30, kH, cx - 30, kH};
    polygon(c, shirt, 4, look.shirt);
    const float lapelL[] = {cx - 46, 412, cx - 10, 520, cx - 40, 560, cx - 70, 430};
    const float lapelR[] = {cx + 46, 412, cx + 10, 520, cx + 40, 560, cx + 70, 430};
    polygon(c, lapelL, 4, look.jacketShade);
    polygon(c, lapelR, 4, look.jacketShade);
    // Arms: down at the sides, or the right one raised in a wave. An arm at
    // the side runs off the picture's foot with no hand: that part stands
    // behind the message window, which lets the stage show through.
    c.line(cx - 132, 480, cx - 156, kH + 40, 54, look.jacket);
    if (lively) {
        c.line(cx + 132, 480, cx + 175, 330, 54, look.jacket);
        c.disc(cx + 180, 300, 28, kSkin);
        c.line(cx + 168, 290, cx + 164, 262, 12, kSkin);
        c.line(cx + 182, 286, cx + 184, 256, 12, kSkin);
        c.line(cx + 196, 290, cx + 202, 262, 12, kSkin);
    } else {
        c.line(cx + 132, 480, cx + 156, kH + 40, 54, look.jacket);
    }
    // Neck and head.
    roundRect(c, cx - 26, 340, 52, 80, 20, kSkinShade);
    ellipse(c, cx, 270, 100, 118, kSkin);
    ellipse(c, cx - 104, 282, 14, 24, kSkinShade);
    ellipse(c, cx + 104, 282, 14, 24, kSkinShade);
    // Front hair: a cap of hair with bangs.
    ellipse(c, cx, 210, 112, 80, look.hair);
    for (int i = 0; i < 5; ++i) {
        const float bx = cx - 90 + i * 45.0f;
        const float bang[] = {bx - 28, 200, bx + 28, 200, bx + 4, 262 + (i % 2) * 14.0f};
        polygon(c, bang, 3, look.hair);
    }
    if (look.longHair) {
        roundRect(c, cx - 118, 200, 40, 220, 20, look.hair);
        roundRect(c, cx + 78, 200, 40, 220, 20, look.hair);
    }
    // Eyes, brows, cheeks and mouth.
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * 40;
        if (lively) {
            // Smiling eyes: two arcs.
            c.line(ex - 16, 292, ex, 280, 6, kLine);
            c.line(ex, 280, ex + 16, 292, 6, kLine);
        } else {
            ellipse(c, ex, 290, 14, 19, kLine);
            ellipse(c, ex, 293, 10, 14, look.eyes);
            c.disc(ex - 4, 284, 4, hex(0xffffff));
        }
        c.line(ex - 18, 256, ex + 16, 252 + side * 2, 5, look.hairShade);
        c.disc(ex + side * 12, 322, 12, hex(0xf29a9a, 0.35f), 8);
    }
    if (lively) {
        const float mouth[] = {cx - 20, 330, cx + 20, 330, cx, 350};
        polygon(c, mouth, 3, hex(0xc0505a));
    } else {
        c.line(cx - 12, 336, cx + 12, 336, 4, hex(0xb0606a));
    }
}

// Draws on a 120 by 120 canvas around its centre. The kind is the index into the file names in
// makeCharacters, so both lists must keep the same order; any other value gives the drop.
void drawEmotion(Canvas& c, int kind) {
    const float cx = 60, cy = 60;
    switch (kind) {
    case 0: // surprise: a red burst with "!"
        c.disc(cx, cy, 44, hex(0xffffff), 2);
        c.ring(cx, cy, 44, 5, hex(0xe8505a));
        roundRect(c, cx - 7, cy - 30, 14, 38, 7, hex(0xe8505a));
        c.disc(cx, cy + 22, 8, hex(0xe8505a));
        break;
    case 1: // question: a blue bubble with "?"
        c.disc(cx, cy, 44, hex(0xffffff), 2);
        c.ring(cx, cy, 44, 5, hex(0x3f8fc8));
        c.ring(cx, cy - 10, 16, 9, hex(0x3f8fc8));
        // The white block wipes the lower left of the ring, leaving the hook of the sign. It must
        // come before the stem and dot, and its farthest corner is about 32 pixels from the
        // centre, clear of the bubble's rim.
        c.rect(static_cast<int>(cx - 26), static_cast<int>(cy - 12), 26, 30, hex(0xffffff));
        c.line(cx + 4, cy + 4, cx, cy + 14, 9, hex(0x3f8fc8));
        c.disc(cx, cy + 28, 6, hex(0x3f8fc8));
        break;
    default: { // sweat: a pale blue drop
        const float drop[] = {cx, cy - 44, cx + 26, cy + 4, cx - 26, cy + 4};
        polygon(c, drop, 3, hex(0x9fd8ff));
        // At the triangle's base the disc is about 27 pixels wide to each side against the
        // triangle's 26, so the two join without a visible step.
        c.disc(cx, cy + 12, 28, hex(0x9fd8ff));
        c.disc(cx - 10, cy + 6, 7, hex(0xffffff, 0.8f));
        break;
    }
    }
}

// The words written on the story's pictures, in each language the game has;
// the English pictures go under lang/en/, where the game looks first when
// English is shown, with the same names and sizes as the Japanese.
struct PictureWords {
    const char* folder; // below the assets folder
    const char* caption;
    const char* note[3];
};
const PictureWords kPictureWords[] = {
    {"", "はじめてのリリース", {"締め切り", "金曜の朝まで！", "がんばろう"}},
    {"lang/en/", "Our first release", {"Deadline:", "Friday morning!", "We can do it"}},
};

// A team photo and a handwritten note, shown as pictures.
bool makePictures(const std::filesystem::path& root, const PictureWords& w) {
    const std::filesystem::path assets = root / w.folder;
    Canvas photo(360, 300);
    roundRect(photo, 0, 0, 360, 300, 6, hex(0xfdfaf2));
    for (int y = 0; y < 200; ++y) {
        photo.rect(20, 20 + y, 320, 1, mix(hex(0x8fc3ec), hex(0xf3d9b8), y / 200.0f));
    }
    const Rgba heads[] = {hex(0x5a3046), hex(0x2a3448), hex(0x3f6a3f), hex(0x8a6a2a)};
    for (int i = 0; i < 4; ++i) {
        const float x = 70 + i * 74.0f;
        photo.disc(x, 150, 34, hex(0xf8dcc8));
        ellipse(photo, x, 132, 36, 22, heads[i]);
        roundRect(photo, x - 36, 186, 72, 34, 14, mix(hex(0xe0607a), hex(0x3f6f9c), i / 3.0f));
    }
    if (TTF_Font* font = TTF_OpenFont(kJapaneseFont, 26)) {
        photo.text(font, w.caption, 180, 262, hex(0x4a3a48));
        TTF_CloseFont(font);
    }
    Canvas note(300, 360);
    roundRect(note, 0, 0, 300, 360, 4, hex(0xfff7c8));
    for (int y = 70; y < 340; y += 40) {
        note.rect(24, y, 252, 2, hex(0xc8b88a, 0.6f));
    }
    note.disc(150, 18, 10, hex(0xe8505a));
    if (TTF_Font* font = TTF_OpenFont(kJapaneseFont, 28)) {
        note.text(font, w.note[0], 150, 92, hex(0x3a2a38));
        note.text(font, w.note[1], 150, 172, hex(0x3a2a38));
        note.text(font, w.note[2], 150, 252, hex(0xc04a64));
        TTF_CloseFont(font);
    }
    return photo.save(assets / "images/pictures/team_photo.png") && note.save(assets / "images/pictures/memo.png");
}

} // namespace

bool makeCharacters(const std::filesystem::path& assets) {
    const Look mio{hex(0x5a3046), hex(0x44223a), hex(0xe0607a), hex(0xc04a64), hex(0xfff4f0), hex(0x9a3f5a), true};
    const Look ren{hex(0x2a3448), hex(0x1c2436), hex(0x3f6f9c), hex(0x2e5478), hex(0xeef4fa), hex(0x2f6fa8), false};
    struct Figure {
        const char* file;
        const Look* look;
        bool lively;
    };
    const Figure figures[] = {{"char02/char02_01.png", &mio, false},
                              {"char02/char02_02.png", &mio, true},
                              {"char03/char03_01.png", &ren, false},
                              {"char03/char03_02.png", &ren, true}};
    for (const Figure& f : figures) {
        Canvas c(static_cast<int>(kW), static_cast<int>(kH));
        drawFigure(c, *f.look, f.lively);
        // Only the rows the figure covers are kept: clear rows still cost the
        // renderer a blend every frame.
        Canvas cropped(static_cast<int>(kW), static_cast<int>(kH - kTopMargin));
        SDL_Rect from{0, static_cast<int>(kTopMargin), static_cast<int>(kW), static_cast<int>(kH - kTopMargin)};
        SDL_SetSurfaceBlendMode(c.surface(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(c.surface(), &from, cropped.surface(), nullptr);
        if (!cropped.save(assets / "images/characters" / f.file)) {
            return false;
        }
    }
    const char* marks[] = {"emo_surprise.png", "emo_question.png", "emo_sweat.png"};
    for (int i = 0; i < 3; ++i) {
        Canvas c(120, 120);
        drawEmotion(c, i);
        if (!c.save(assets / "images/characters/emotion" / marks[i])) {
            return false;
        }
    }

    bool ok = true;
    for (const PictureWords& words : kPictureWords) {
        ok &= makePictures(assets, words);
    }
    return ok;
}

} // namespace story

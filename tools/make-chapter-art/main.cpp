// Draws the chapter select's and the loading screen's pictures in the title's
// night-office style: the backgrounds for both screen shapes, the chapter
// sprite sheet (row headers, part buttons from the settings file, stamps,
// pointers, ending markers, menu buttons), the loading indicator, the saved
// mark, the little desk mascots, and the background particle effect.
//
//   make-chapter-art <assets folder>
//
// Everything is drawn from code with fixed seeds, so the output is the same
// on every run; the fonts are the Debian packages' (DejaVu, IPAex Gothic).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../art-kit/Canvas.h"
#include "../art-kit/ExtrasIcon.h"
#include "../art-kit/RoundRect.h"
#include "../art-kit/Sheet.h"
#include "engine/base/Json.h"
#include "engine/text/Translation.h"

namespace {

using art::Canvas;
using art::Rgba;
using art::hex;

// Both fonts are opened by absolute path. If either file is absent, main stops with exit code 1
// before it writes a single picture.
const char* kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kJapaneseFont = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";
constexpr float kPi = 3.14159265f;

// The palette of the title: night blues, lamp gold, warm windows, cream ink.
const Rgba kNightTop = hex(0x0b1026), kNightBottom = hex(0x33244f);
const Rgba kGold = hex(0xffd58a), kWindow = hex(0xffcf7a), kInk = hex(0xfff6e6), kLilac = hex(0xd8d0f0);

// Handles opened and closed by main; the drawing functions only borrow them. sans and tiny come
// from kSansFont at 16 and 11 points, the other three from kJapaneseFont, which has the glyphs for
// the Japanese words.
struct Fonts {
    TTF_Font* sans = nullptr;
    TTF_Font* tiny = nullptr;
    TTF_Font* large = nullptr;
    TTF_Font* medium = nullptr;
    TTF_Font* small = nullptr;
};

// The order carries meaning. Route A's three parts come first and route B's follow in the same
// order, so kind % 3 gives the shared picture and colours (GAME2 is 4, 4 % 3 = 1 = GAME), kind <=
// SECOND picks route A, and the plain value indexes Words::parts.
enum PartKind { FIRST, GAME, SECOND, FIRST2, GAME2, SECOND2 };

// The fixed words drawn into the pictures, in each language the game has.
// The English pictures go under lang/en/, where the game looks first when
// English is shown, with the same names and sizes as the Japanese; the
// chapters' names and titles come from that language's catalog.
struct Words {
    // Joined between the assets folder and the sheet's or button's usual path when saving, so
    // every language's file keeps the same name below its own folder.
    const char* folder;       // below the assets folder
    const char* catalog;      // below the assets folder, "" for the originals
    const char* heading;
    const char* parts[6];     // by PartKind: the cards' words, then route B's tiles
    // makeChapterSheet reads these by fixed index, 0 to 5, next to the matching MenuIcon, so a
    // reordered list would put captions under the wrong icons.
    const char* menu[6];      // title, awards, help, options, share, extras
    const char* next;         // the loading screen's button
    float nameX;              // the centre of a row header's chapter name, clear of its lamp
};
// Each row produces one chapter sheet and one loading button, as main and makeLoadingArt loop over
// this table. A further language is a further row with all six parts and all six captions filled
// in.
const Words kLanguages[] = {
    {"", "", "チャプターセレクト", {"前編", "開発パート", "後編", "前編", "開発", "後編"},
     {"タイトル", "実績", "ヘルプ", "オプション", "シェア", "おまけ"}, "つぎへ", 110},
    {"lang/en/", "lang/en/data.po", "Chapter Select", {"First Half", "Dev Part", "Second Half", "1st", "Dev", "2nd"},
     {"Title", "Awards", "Help", "Options", "Share", "Extras"}, "Next", 136},
};

// index is the number from the settings key and also names the row header's picture; it is not the
// position in the list, since numbers may be skipped.
struct Chapter {
    int index = 0;
    std::string name, title;
    std::vector<std::pair<std::string, PartKind>> parts; // picture name, which part
};

// Returns an empty list when the text does not parse or has no "Settings" member, and main turns
// an empty list into a failing exit code. A file that can't be opened leaves the text empty and
// goes the same way as bad JSON.
std::vector<Chapter> readChapters(const std::filesystem::path& settings) {
    std::ifstream in(settings, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    std::vector<Chapter> chapters;
    if (!vq::json::parse(text.str(), doc)) {
        std::fprintf(stderr, "cannot read %s\n", settings.string().c_str());
        return chapters;
    }
    const rapidjson::Value* root = vq::json::member(doc, "Settings");
    if (!root) {
        return chapters;
    }
    // Ties each settings key to its part. The order here is the order of Chapter::parts, and so
    // the order in which the pictures enter the sheet.
    const std::pair<const char*, PartKind> keys[] = {{"FirstImage", FIRST},   {"GameImage", GAME},
                                                     {"SecondImage", SECOND}, {"First2Image", FIRST2},
                                                     {"Game2Image", GAME2},   {"Second2Image", SECOND2}};
    // Tries Chapter00 to Chapter99 and skips the numbers that are absent, so gaps are allowed and
    // the result is sorted by number. A key with three digits would never be looked up.
    for (int e = 0; e < 100; ++e) {
        char key[16];
        std::snprintf(key, sizeof key, "Chapter%02d", e);
        const rapidjson::Value* chapter = vq::json::member(*root, key);
        if (!chapter) {
            continue;
        }
        Chapter c;
        c.index = e;
        vq::json::readString(*chapter, "Name", c.name, "settings");
        vq::json::readString(*chapter, "Title", c.title, "settings");
        for (const auto& [imageKey, kind] : keys) {
            std::string image;
            // A part exists only if its key gives a non-empty picture name; that name becomes the
            // sprite's name in the sheet. A chapter without route B just leaves those keys out or
            // empty.
            if (vq::json::readString(*chapter, imageKey, image, "settings") && !image.empty()) {
                c.parts.emplace_back(image, kind);
            }
        }
        chapters.push_back(c);
    }
    return chapters;
}

// Night over the district seen from inside the studio: the window frame,
// the skyline beyond, a desk lamp's glow low in the room.
void drawBackground(Canvas& c) {
    // Positions are fractions of w and h, so one routine serves 640 x 1136, 768 x 1024 and 768 x
    // 1136. Later steps paint over earlier ones: sky, stars, moon, towers, window frame, darkness,
    // lamp, vignette.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(kNightTop, kNightBottom);
    // The fixed seed keeps the stars in place from run to run. Every value is drawn in sequence
    // from this one generator, so one more or one fewer draw per star moves all the stars after
    // it.
    std::mt19937 rng(20261224);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 90; ++i) {
        // The factor 0.45 keeps the stars in the upper part of the sky; sizes run from 0.6 to 1.8.
        const float x = unit(rng) * w, y = unit(rng) * h * 0.45f, size = 0.6f + unit(rng) * 1.2f;
        c.disc(x, y, size, hex(0xfff4dc, 0.25f + unit(rng) * 0.4f), 1.2f);
    }
    c.disc(w * 0.2f, h * 0.12f, 110, hex(0xbfc8ff, 0.05f), 90);
    c.crescent(w * 0.2f, h * 0.12f, 34, -14, -9, 31, hex(0xfff6e0, 0.9f));
    // A far row of towers with a few lit windows.
    std::mt19937 r(5);
    // The towers have a generator of their own, so a change in the number of stars leaves the
    // skyline as it was.
    std::uniform_real_distribution<float> u(0, 1);
    // Starting left of the edge lets the first tower run off the picture instead of beginning
    // exactly at its border.
    float x = -10;
    while (x < w) {
        const float tw = 40 + u(r) * 60;
        // Roofs lie between 0.38 and 0.5 of the height: on 1136 rows, from about row 432 to 568.
        // The rectangle below is as tall as the whole canvas, so it reaches past the bottom edge
        // whatever the roof's row.
        const float top = h * 0.5f - u(r) * h * 0.12f;
        c.rect(static_cast<int>(x), static_cast<int>(top), static_cast<int>(tw), c.height(), hex(0x191634));
        for (float wy = top + 12; wy < h; wy += 20) {
            // The last column starts more than 10 pixels before the tower's right side, so a
            // window 7 wide still leaves a strip of wall beside it.
            for (float wx = x + 6; wx < x + tw - 10; wx += 14) {
                // About one window in eight is lit. Only a lit one draws a second number, for its
                // brightness, so changing this chance also reshapes the towers that follow.
                if (u(r) < 0.12f) {
                    c.rect(static_cast<int>(wx), static_cast<int>(wy), 7, 10, hex(0xffd58a, 0.35f + u(r) * 0.3f));
                }
            }
        }
        // A step is at least 43 pixels (the narrowest tower plus the smallest gap), so the loop is
        // sure to pass the right edge.
        x += tw + 3 + u(r) * 8;
    }
    // The studio's window frame: mullions and a transom, in silhouette.
    for (int i = 0; i <= 3; ++i) {
        // Four bars at 0, a third, two thirds and the full width, each shifted by half its 18
        // pixels to sit centred. At width 768 the second covers 247 to 264; the outer two are half
        // outside the picture.
        c.rect(static_cast<int>(w * static_cast<float>(i) / 3) - 9, 0, 18, c.height(), hex(0x0a0918, 0.92f));
    }
    // At 0.36 of the height the transom stays clear of the roofs, which reach up to 0.38 at most:
    // on 1024 rows it ends at row 382 and the highest roof is at 389.
    c.rect(0, static_cast<int>(h * 0.36f), c.width(), 14, hex(0x0a0918, 0.92f));
    // The room's lower half darkens toward the desk, where a lamp glows.
    for (int y = static_cast<int>(h * 0.55f); y < c.height(); ++y) {
        // t grows from 0 at 55 percent of the height to nearly 1 at the bottom row, so the shade
        // starts without a visible edge and ends near 0.75 opacity. It also covers the lower part
        // of the window bars.
        const float t = (static_cast<float>(y) - h * 0.55f) / (h * 0.45f);
        c.rect(0, y, c.width(), 1, hex(0x07060f, 0.75f * t));
    }
    // The glow has to come after the darkening rows, which would otherwise dim it.
    c.disc(w * 0.82f, h * 0.92f, 170, hex(0xffc070, 0.09f), 150);
    // Vignette.
    for (int y = 0; y < c.height(); ++y) {
        for (int px = 0; px < c.width(); ++px) {
            // dx and dy run from -1 to 1 across the picture. Their squares add up to 0 in the
            // centre, giving no shade, to 1 in the middle of a side, giving 0.15, and to 2 in a
            // corner, where 0.45 is cut to 0.4.
            const float dx = (static_cast<float>(px) - w / 2) / (w / 2), dy = (static_cast<float>(y) - h / 2) / (h / 2);
            c.blend(px, y, hex(0x05040c, std::clamp((dx * dx + dy * dy - 0.5f) * 0.3f, 0.0f, 0.4f)));
        }
    }
}

// The panel starts at row 14 and is 68 tall, so its middle is row 48, where the text is placed.
// These rows are fixed and fit the 96-pixel canvas; only the width follows the canvas.
void drawHeading(Canvas& c, const Fonts& f, const char* heading) {
    const float w = static_cast<float>(c.width());
    art::fillRoundRect(c, 20, 14, w - 40, 68, 18, hex(0x141230, 0.85f), hex(0x1f1a40, 0.85f));
    art::strokeRoundRect(c, 20, 14, w - 40, 68, 18, 2, hex(0xffd58a, 0.8f));
    c.glowText(f.large, heading, w / 2, 48, kInk, kGold, 6);
}

// The band above each row: the chapter's name and title on a lamp-lit strip.
void drawRowHeader(Canvas& c, const Fonts& f, const Chapter& chapter, float nameX) {
    // The band spans row 8 to h - 4, so its middle is h / 2 + 2, the row shared by lamp, name and
    // title. On the 70-pixel canvas that is row 37.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    art::fillRoundRect(c, 8, 8, w - 16, h - 12, 14, hex(0x2a2250, 0.92f), hex(0x16122e, 0.92f));
    c.line(28, h - 9, w - 28, h - 9, 2, hex(0xffd58a, 0.7f));
    c.disc(40, h / 2 + 2, 7, kWindow, 1.5f);
    c.text(f.medium, chapter.name, nameX, h / 2 + 2, kGold);
    // The title's position is the same in every language; only the name moves, through nameX.
    c.text(f.medium, chapter.title, 360, h / 2 + 2, kInk);
}

// Lets the icons use fractional coordinates with a whole-pixel rectangle. Position and size are
// each cut towards zero on their own, so at scale 1.3 a width of 8 becomes 10, not 10.4.
void box(Canvas& c, float x, float y, float w, float h, const Rgba& colour) {
    c.rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), colour);
}

// The little pictures on the part buttons: an open script, a monitor, a
// sunrise over the towers (the second half ends the night).
void drawPartIcon(Canvas& c, PartKind kind, float cx, float cy, float s) {
    // Route B's kinds fold onto route A's three pictures. Every offset below is multiplied by s
    // around (cx, cy), so the icon scales about its centre.
    const int base = kind % 3;
    if (base == FIRST) {
        art::fillRoundRect(c, cx - 26 * s, cy - 18 * s, 24 * s, 36 * s, 3 * s, kInk, hex(0xe8dcc8));
        art::fillRoundRect(c, cx + 2 * s, cy - 18 * s, 24 * s, 36 * s, 3 * s, kInk, hex(0xe8dcc8));
        for (int i = 0; i < 4; ++i) {
            const float ly = cy - 10 * s + static_cast<float>(i) * 7 * s;
            c.line(cx - 21 * s, ly, cx - 7 * s, ly, 2 * s, hex(0x6a5a8a));
            c.line(cx + 7 * s, ly, cx + 21 * s, ly, 2 * s, hex(0x6a5a8a));
        }
    } else if (base == GAME) {
        art::fillRoundRect(c, cx - 26 * s, cy - 20 * s, 52 * s, 34 * s, 4 * s, hex(0x2a2a48), hex(0x1a1a30));
        // The screen lies 4 units inside the case on each side, leaving the dark rim; the two
        // lines of text go on top of it, and the stand and foot below.
        art::fillRoundRect(c, cx - 22 * s, cy - 16 * s, 44 * s, 26 * s, 2 * s, hex(0x7fd0ff), hex(0x4a8fd8));
        c.line(cx - 16 * s, cy - 8 * s, cx - 2 * s, cy - 8 * s, 2 * s, hex(0xffffff, 0.8f));
        c.line(cx - 16 * s, cy - 1 * s, cx + 10 * s, cy - 1 * s, 2 * s, hex(0xffffff, 0.8f));
        box(c, cx - 4 * s, cy + 14 * s, 8 * s, 6 * s, hex(0x2a2a48));
        box(c, cx - 14 * s, cy + 19 * s, 28 * s, 3 * s, hex(0x2a2a48));
    } else {
        // The sun is a full disc, and the dark box after it begins at the sun's centre row and is
        // 16 units tall, the sun's radius, so just the upper half stays visible. Drawn the other
        // way round, the sun would not look risen from the ground.
        c.disc(cx, cy + 6 * s, 16 * s, hex(0xffb070), 1.5f);
        box(c, cx - 28 * s, cy + 6 * s, 56 * s, 16 * s, hex(0x241d44));
        // Four towers 10 wide at steps of 14; i % 2 drops every second one by 6 units to give an
        // uneven skyline.
        for (int i = 0; i < 4; ++i) {
            box(c, cx - 26 * s + static_cast<float>(i) * 14 * s, cy - 2 * s + static_cast<float>(i % 2) * 6 * s, 10 * s,
                24 * s, hex(0x1a1534));
        }
    }
}

// A route-A part: a wide card with its picture and its name.
void drawPartCard(Canvas& c, const Fonts& f, const Chapter& chapter, PartKind kind, const Words& words) {
    // Both tables are indexed by kind % 3: blue for the first half, brown for the game part,
    // violet for the second half.
    const Rgba tops[] = {hex(0x3b4f8f), hex(0x8a5a2c), hex(0x5a3a86)};
    const Rgba bottoms[] = {hex(0x1e2a5a), hex(0x4a2c18), hex(0x2c1c50)};
    const int base = kind % 3;
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The shadow goes first. It ends at row h - 1 while the card's face ends at h - 6, so a dark
    // strip about 5 pixels high remains below the face.
    art::fillRoundRect(c, 3, 5, w - 6, h - 6, 16, hex(0x000000, 0.35f), hex(0x000000, 0.35f));
    art::fillRoundRect(c, 2, 2, w - 6, h - 8, 16, tops[base], bottoms[base]);
    art::strokeRoundRect(c, 2, 2, w - 6, h - 8, 16, 2.5f, hex(0xffd58a, 0.9f));
    // This darker field is 104 wide from x = 16 and h - 36 tall from y = 14, so its centre is (68,
    // h / 2 - 4), the point given to drawPartIcon.
    art::fillRoundRect(c, 16, 14, 104, h - 36, 10, hex(0x0b1026, 0.55f), hex(0x0b1026, 0.35f));
    drawPartIcon(c, kind, 68, h / 2 - 4, 1.3f);
    c.text(f.small, chapter.name, 232, 30, kLilac);
    c.glowText(f.large, words.parts[kind], 232, h / 2 + 8, kInk, kGold, 4);
    // A literal, not one of the Words, so it reads the same in every language's sheet.
    c.text(f.sans, "PLAY", w - 34, h / 2 - 4, hex(0xffd58a, 0.9f));
}

// A route-B part: a small tile marked B.
void drawRouteBTile(Canvas& c, const Fonts& f, PartKind kind, const Words& words) {
    // Takes the kinds above SECOND, whose words are the short ones of Words::parts, as the tile is
    // only 100 pixels wide. The word is set 14 pixels right of the middle to leave room for the B.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    art::fillRoundRect(c, 3, 4, w - 6, h - 6, 12, hex(0x000000, 0.35f), hex(0x000000, 0.35f));
    art::fillRoundRect(c, 2, 2, w - 6, h - 7, 12, hex(0x7a2f58), hex(0x3c1530));
    art::strokeRoundRect(c, 2, 2, w - 6, h - 7, 12, 2.5f, hex(0xffb4d0, 0.9f));
    c.glowText(f.medium, "B", 22, h / 2 - 2, kInk, hex(0xff7fb0), 4);
    c.text(f.small, words.parts[kind], w / 2 + 14, h / 2 - 2, kInk);
}

// Inset and size of the face are those of drawPartCard; the caller passes the corner radius, 16 at
// card size and 12 at tile size, to match the corners of the coloured buttons.
void drawPlainButton(Canvas& c, float radius) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    art::fillRoundRect(c, 2, 2, w - 6, h - 8, radius, hex(0x3a3658), hex(0x24203c));
    art::strokeRoundRect(c, 2, 2, w - 6, h - 8, radius, 2, hex(0xd8d0f0, 0.7f));
}

// Keeps the face, corner radius and canvas size of a part card, so it can take a card's place
// without a shift. It names no chapter, and one picture serves them all.
void drawDisabledCard(Canvas& c, const Fonts& f) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    art::fillRoundRect(c, 2, 2, w - 6, h - 8, 16, hex(0x2a2838), hex(0x1a1826));
    art::strokeRoundRect(c, 2, 2, w - 6, h - 8, 16, 2, hex(0x6a6680, 0.8f));
    c.text(f.large, "？？？", w / 2, h / 2 - 2, hex(0x8a86a0));
}

// The clear stamp: a red seal with a gold rim.
void drawClearStamp(Canvas& c, const Fonts& f) {
    // Both centre coordinates and all radii come from the width, so the canvas must be square. At
    // 66 pixels the seal has radius 29 and the rims 25 and 20.
    const float r = static_cast<float>(c.width()) / 2;
    c.disc(r, r, r - 4, hex(0xc0392b, 0.92f), 1.5f);
    c.ring(r, r, r - 8, 3, hex(0xffe2a8));
    c.ring(r, r, r - 13, 1.5f, hex(0xffe2a8, 0.8f));
    c.text(f.tiny, "CLEAR", r, r, kInk);
}

// The "next" pointer: a gold arrow toward its button (left, or down).
void drawPointer(Canvas& c, bool vertical) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.disc(w / 2, h / 2, std::min(w, h) / 2 - 2, hex(0xffd58a, 0.25f), 6);
    // Builds a filled triangle from parallel strokes that shrink to a point as t goes to 1. On the
    // 44 x 40 and 40 x 44 canvases each step advances 28 * 0.02 = 0.56 pixels, less than the
    // stroke's width of 2, so no gaps show. A much longer canvas would need a smaller step.
    for (float t = 0; t <= 1; t += 0.02f) {
        if (vertical) {
            c.line(6 + t * (w / 2 - 6), 8 + t * (h - 16), w - 6 - t * (w / 2 - 6), 8 + t * (h - 16), 2, kGold);
        } else {
            c.line(w - 8 - t * (w - 16), 6 + t * (h / 2 - 6), w - 8 - t * (w - 16), h - 6 - t * (h / 2 - 6), 2, kGold);
        }
    }
}

// The radius h / 2 - 1 is half the height of the shape, which makes the ends full half circles.
// Both states have the same outline, so switching between them changes the colours alone.
void drawEndingMarker(Canvas& c, bool enabled) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (enabled) {
        art::fillRoundRect(c, 1, 1, w - 2, h - 2, h / 2 - 1, hex(0xffe3a0), hex(0xd9a040));
        art::strokeRoundRect(c, 1, 1, w - 2, h - 2, h / 2 - 1, 1.5f, kInk);
    } else {
        art::fillRoundRect(c, 1, 1, w - 2, h - 2, h / 2 - 1, hex(0x2a2640, 0.9f), hex(0x1c1830, 0.9f));
        art::strokeRoundRect(c, 1, 1, w - 2, h - 2, h / 2 - 1, 1.5f, hex(0x8a86a0));
    }
}

// Listed in the order of Words::menu, but the caption is passed separately, so the caller has to
// keep icon and caption paired.
enum MenuIcon { ICON_TITLE, ICON_AWARDS, ICON_HELP, ICON_CONFIG, ICON_SHARE, ICON_EXTRAS };

// Round menu buttons like the title's, with a caption beneath.
void drawMenuButton(Canvas& c, const Fonts& f, MenuIcon icon, const char* caption) {
    // The badge's centre is fixed at row 44, not at half the height: with radius 40 it ends at row
    // 84 and leaves the rest of the 112 rows for the caption.
    const float cx = static_cast<float>(c.width()) / 2, cy = 44, r = 40;
    c.disc(cx, cy, r, hex(0x141230, 0.8f), 2);
    c.ring(cx, cy, r - 2, 3, kGold);
    switch (icon) {
    case ICON_TITLE: // a house: back to the start
        c.line(cx - 18, cy - 2, cx, cy - 18, 4, kInk);
        c.line(cx, cy - 18, cx + 18, cy - 2, 4, kInk);
        box(c, cx - 12, cy - 2, 24, 18, kInk);
        // The door is painted in the badge's own colour, so it looks like an opening in the house.
        // The hub of the gear below works the same way.
        box(c, cx - 4, cy + 5, 8, 11, hex(0x141230));
        break;
    case ICON_AWARDS: // a trophy
        art::fillRoundRect(c, cx - 13, cy - 18, 26, 20, 8, kGold, hex(0xd9a040));
        c.ring(cx - 15, cy - 9, 6, 3, kGold);
        c.ring(cx + 15, cy - 9, 6, 3, kGold);
        box(c, cx - 3, cy + 2, 6, 8, kGold);
        box(c, cx - 11, cy + 10, 22, 6, kGold);
        break;
    case ICON_HELP:
        c.text(f.large, "?", cx, cy, kInk);
        break;
    case ICON_CONFIG: // a gear, as on the story's menu
        // Eight teeth, 45 degrees apart, reach from radius 10 to 20. The disc of radius 15 then
        // covers their inner ends, so about 5 pixels of each tooth stand out.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 4;
            c.line(cx + 10 * std::cos(a), cy + 10 * std::sin(a), cx + 20 * std::cos(a), cy + 20 * std::sin(a), 7, kInk);
        }
        c.disc(cx, cy, 15, kInk, 1.5f);
        c.disc(cx, cy, 6, hex(0x141230), 1.5f);
        break;
    case ICON_SHARE: { // three linked nodes, as on the title
        const float ax = cx - 14, ay = cy, bx = cx + 12, by = cy - 14, dx = cx + 12, dy = cy + 14;
        c.line(ax, ay, bx, by, 4, kInk);
        c.line(ax, ay, dx, dy, 4, kInk);
        // The nodes are drawn after the links so that they hide the line ends.
        for (auto [x, y] : {std::pair{ax, ay}, {bx, by}, {dx, dy}}) {
            c.disc(x, y, 7, kInk, 1.5f);
        }
        break;
    }
    case ICON_EXTRAS:
        art::drawExtrasIcon(c, cx, cy, kInk, kGold, hex(0x141230));
        break;
    }
    c.text(f.small, caption, cx, static_cast<float>(c.height()) - 12, kLilac);
}

// The loading indicator: a ring of dots fading round, so a turn reads as motion.
void drawLoadingCircle(Canvas& c) {
    // Twelve dots at 30-degree steps, on a circle 10 pixels inside the edge. Rows count downwards,
    // so i runs clockwise: opacity climbs from 0.15 at i = 0 to 1 at i = 11, and the brightest dot
    // ends up next to the faintest. That jump makes the turn visible.
    const float r = static_cast<float>(c.width()) / 2;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * kPi / 6;
        c.disc(r + (r - 10) * std::cos(a), r + (r - 10) * std::sin(a), 5,
               hex(0xffd58a, 0.15f + 0.85f * static_cast<float>(i) / 11), 1.5f);
    }
}

void drawSavedCircle(Canvas& c) {
    // The tick is two strokes that share the point (r - 3, r + 10); move one end and the other has
    // to follow.
    const float r = static_cast<float>(c.width()) / 2;
    c.ring(r, r, r - 6, 4, hex(0x9fe0b0));
    c.line(r - 12, r, r - 3, r + 10, 5, hex(0xe8fff0));
    c.line(r - 3, r + 10, r + 14, r - 10, 5, hex(0xe8fff0));
}

// The desk mascots of the waiting panel: a mug, a rubber duck, a cactus, a cat.
// No drop shadow: they spin as they walk.
void drawMascot(Canvas& c, int which) {
    // which is the number in the picture's file name, 3 to 6. The cat is the default case, so a
    // new number without a case of its own would give a second cat.
    const float cx = static_cast<float>(c.width()) / 2, cy = static_cast<float>(c.height()) / 2;
    switch (which) {
    case 3:
        art::fillRoundRect(c, cx - 30, cy - 30, 52, 64, 10, hex(0xf2efe8), hex(0xd0c8bc));
        c.ring(cx + 28, cy, 12, 6, hex(0xd0c8bc));
        box(c, cx - 26, cy - 26, 44, 8, hex(0x5a3a22));
        for (int i = 0; i < 3; ++i) {
            const float sx = cx - 14 + static_cast<float>(i) * 12;
            c.line(sx, cy - 36, sx + 4, cy - 52, 3, hex(0xffffff, 0.45f));
        }
        break;
    case 4:
        c.disc(cx - 4, cy + 12, 30, hex(0xffd23a), 1.5f);
        c.disc(cx + 14, cy - 18, 20, hex(0xffd23a), 1.5f);
        c.disc(cx + 20, cy - 22, 4, hex(0x1a1534), 1);
        art::fillRoundRect(c, cx + 30, cy - 16, 18, 9, 4, hex(0xff8a2a), hex(0xff8a2a));
        break;
    case 5:
        art::fillRoundRect(c, cx - 24, cy + 10, 48, 30, 6, hex(0xc8643a), hex(0x8a3c22));
        art::fillRoundRect(c, cx - 12, cy - 40, 24, 56, 12, hex(0x6ec27a), hex(0x3e8a4c));
        art::fillRoundRect(c, cx - 32, cy - 20, 14, 26, 7, hex(0x6ec27a), hex(0x3e8a4c));
        art::fillRoundRect(c, cx + 18, cy - 28, 14, 24, 7, hex(0x6ec27a), hex(0x3e8a4c));
        c.disc(cx, cy - 42, 5, hex(0xff8ac0), 1.5f);
        break;
    default:
        c.disc(cx, cy + 14, 32, hex(0x8f84bd), 1.5f);
        c.disc(cx, cy - 18, 24, hex(0x8f84bd), 1.5f);
        c.line(cx - 20, cy - 30, cx - 14, cy - 48, 10, hex(0x8f84bd));
        c.line(cx + 20, cy - 30, cx + 14, cy - 48, 10, hex(0x8f84bd));
        c.disc(cx - 9, cy - 20, 4, kWindow, 1);
        c.disc(cx + 9, cy - 20, 4, kWindow, 1);
        break;
    }
}

void drawInfoPanel(Canvas& c) {
    // The dividing line is at the fixed row 86, so the strip above it keeps its height if the
    // panel's size is changed.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    art::fillRoundRect(c, 4, 4, w - 8, h - 8, 24, hex(0x1a1636, 0.92f), hex(0x2a2050, 0.92f));
    art::strokeRoundRect(c, 4, 4, w - 8, h - 8, 24, 3, hex(0xffd58a, 0.85f));
    c.line(40, 86, w - 40, 86, 2, hex(0xffd58a, 0.5f));
}

void drawOkButton(Canvas& c, const Fonts& f, const char* next) {
    // Each radius is half the height of its shape, which gives fully round ends: at 84 pixels, 39
    // for the shadow and 38 for the face. As on the cards, the shadow is drawn first and shows
    // below the face.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    art::fillRoundRect(c, 3, 5, w - 6, h - 6, h / 2 - 3, hex(0x000000, 0.35f), hex(0x000000, 0.35f));
    art::fillRoundRect(c, 2, 2, w - 6, h - 8, h / 2 - 4, hex(0xffd58a), hex(0xd99a40));
    art::strokeRoundRect(c, 2, 2, w - 6, h - 8, h / 2 - 4, 2, kInk);
    c.text(f.large, next, w / 2, h / 2 - 3, hex(0x2a1c10));
}

void drawParticleDot(Canvas& c) {
    // The core takes a quarter of the half width and the last argument the other three: on 32
    // pixels, 4 and 12, together the full 16. The dot is plain white; the warm tint is in the
    // start and finish colours that writeParticle writes.
    const float r = static_cast<float>(c.width()) / 2;
    c.disc(r, r, r * 0.25f, hex(0xffffff), r * 0.75f);
}

// Slow motes of lamp light drifting up behind the list.
bool writeParticle(const std::filesystem::path& path) {
    // An ofstream does not create folders, so the path has to exist before the file is opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    // Values are kept as text and copied unchanged into the file, so no number formatting can
    // alter them. Some depend on each other: 6 particles a second living 9 seconds make about 54
    // at once, just below the maxParticles of 60 further down. Raise the rate or the lifespan and
    // that limit needs another look.
    const std::pair<const char*, const char*> reals[] = {
        {"angle", "90"},
        {"angleVariance", "25"},
        {"duration", "-1"},
        {"emissionRate", "6"},
        {"finishColorAlpha", "0"},
        {"finishColorBlue", "0.55"},
        {"finishColorGreen", "0.85"},
        {"finishColorRed", "1"},
        {"finishParticleSize", "10"},
        {"gravityx", "0"},
        {"gravityy", "4"},
        {"particleLifespan", "9"},
        {"particleLifespanVariance", "3"},
        {"sourcePositionVariancex", "360"},
        {"sourcePositionVariancey", "580"},
        {"speed", "14"},
        {"speedVariance", "8"},
        {"startColorAlpha", "0.55"},
        {"startColorBlue", "0.6"},
        {"startColorGreen", "0.85"},
        {"startColorRed", "1"},
        {"startColorVarianceAlpha", "0.25"},
        {"startParticleSize", "18"},
        {"startParticleSizeVariance", "10"},
    };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : reals) {
        out << "  <key>" << key << "</key>\n  <real>" << value << "</real>\n";
    }
    // These entries are not reals, so they are written by hand with their own types. The texture
    // name must match the dot picture that main saves into the same folder.
    out << "  <key>blendAdditive</key>\n  <true/>\n"
           "  <key>emitterType</key>\n  <integer>0</integer>\n"
           "  <key>maxParticles</key>\n  <integer>60</integer>\n"
           "  <key>textureFileName</key>\n  <string>chapter_bg_particle.png</string>\n"
           "</dict>\n</plist>\n";
    std::printf("wrote %s\n", path.string().c_str());
    // False when the file could not be opened, since every write to such a stream fails as well.
    return static_cast<bool>(out);
}

// The chapters with their names and titles in the language of `words`; a
// name the catalog lacks stays as it is (and lint reports the gap).
std::vector<Chapter> inLanguage(const std::filesystem::path& assets, std::vector<Chapter> chapters, const Words& words) {
    // The chapters arrive by value, so the translation changes a copy and main's list keeps the
    // original texts for the next language. Picture names and index are left alone, which keeps
    // the sprite names equal in all sheets.
    if (!*words.catalog) {
        return chapters;
    }
    std::ifstream in(assets / words.catalog, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    vq::TranslationCatalog catalog;
    // A catalog without texts only causes this warning. The loop below then finds nothing, the
    // chapters pass through unchanged, and the sheet is still made.
    if (catalog.addPoText(text.str(), words.catalog) == 0) {
        std::fprintf(stderr, "%s: no translated texts; the chapters keep their original names\n", words.catalog);
    }
    for (Chapter& chapter : chapters) {
        // The original text itself is the lookup key, so changing a name or title in the settings
        // file means changing the catalog's entry too.
        for (std::string* field : {&chapter.name, &chapter.title}) {
            if (const std::string* translated = catalog.find(*field)) {
                *field = *translated;
            }
        }
    }
    return chapters;
}

// Draws one language's complete sheet. Each canvas from sheet.add is finished before the next add,
// so no reference has to stay valid across another call; the picture and its plist are written
// together at the end.
bool makeChapterSheet(const std::filesystem::path& assets, const Fonts& f, const std::vector<Chapter>& chapters,
                      const Words& words) {
    // Serves twice: as the prefix of every sprite's name inside the sheet and as the folder the
    // sheet is saved to.
    const std::string p = "images/parts/chapter/";
    art::SheetPacker sheet(1024);
    drawHeading(sheet.add(p + "chapter_heading.png", 600, 96), f, words.heading);
    for (const Chapter& chapter : chapters) {
        char head[64];
        // Chapter07 of the settings gets chapter_item_head07.png, even if it is only the third
        // chapter in the list.
        std::snprintf(head, sizeof head, "chapter_item_head%02d.png", chapter.index);
        drawRowHeader(sheet.add(p + head, 640, 70), f, chapter, words.nameX);
        for (const auto& [image, kind] : chapter.parts) {
            // Route A's three kinds become wide cards, route B's the small tiles. The plain
            // buttons below repeat these two sizes, 400 x 110 and 100 x 64.
            if (kind <= SECOND) {
                drawPartCard(sheet.add(p + image, 400, 110), f, chapter, kind, words);
            } else {
                drawRouteBTile(sheet.add(p + image, 100, 64), f, kind, words);
            }
        }
    }
    drawPlainButton(sheet.add(p + "chapter_button_plain.png", 400, 110), 16);
    drawPlainButton(sheet.add(p + "chapter_button_plain_b.png", 100, 64), 12);
    drawDisabledCard(sheet.add(p + "chapter_image_disabled.png", 400, 110), f);
    drawClearStamp(sheet.add(p + "chapter_image_clear.png", 66, 66), f);
    drawPointer(sheet.add(p + "chapter_item_next.png", 44, 40), false);
    drawPointer(sheet.add(p + "chapter_item_next2.png", 40, 44), true);
    drawEndingMarker(sheet.add(p + "chapter_end_enabled.png", 130, 40), true);
    drawEndingMarker(sheet.add(p + "chapter_end_disabled.png", 130, 40), false);
    drawMenuButton(sheet.add(p + "chapter_btn_title.png", 120, 112), f, ICON_TITLE, words.menu[0]);
    drawMenuButton(sheet.add(p + "chapter_btn_awards.png", 120, 112), f, ICON_AWARDS, words.menu[1]);
    drawMenuButton(sheet.add(p + "chapter_btn_help.png", 120, 112), f, ICON_HELP, words.menu[2]);
    drawMenuButton(sheet.add(p + "chapter_btn_config.png", 120, 112), f, ICON_CONFIG, words.menu[3]);
    drawMenuButton(sheet.add(p + "chapter_btn_share.png", 120, 112), f, ICON_SHARE, words.menu[4]);
    drawMenuButton(sheet.add(p + "chapter_btn_extras.png", 120, 112), f, ICON_EXTRAS, words.menu[5]);
    const std::filesystem::path folder = assets / words.folder;
    return sheet.save(folder / (p + "ChapterImagePlist.png"), folder / (p + "ChapterImagePlist.plist"));
}

// Every save is tried even after one has failed, because &= always evaluates its right side; a
// single failure still makes the result false.
bool makeLoadingArt(const std::filesystem::path& assets, const Fonts& f) {
    const std::filesystem::path dir = assets / "images/parts/loading";
    bool ok = true;
    {
        // The width of the 4:3 background and the height of the 16:9 one, so this one picture is
        // large enough for both shapes.
        Canvas bg(768, 1136);
        drawBackground(bg);
        // Dimmer than the chapter select: the eye rests on the indicator.
        bg.rect(0, 0, bg.width(), bg.height(), hex(0x07060f, 0.45f));
        ok &= bg.save(dir / "loading_bg.png");
    }
    Canvas circle(72, 72);
    drawLoadingCircle(circle);
    ok &= circle.save(dir / "loading_circle.png");
    Canvas saved(64, 64);
    drawSavedCircle(saved);
    ok &= saved.save(dir / "saved_circle.png");
    // These bounds have to agree with the numbers drawMascot knows.
    for (int i = 3; i <= 6; ++i) {
        Canvas mascot(120, 120);
        drawMascot(mascot, i);
        char name[32];
        std::snprintf(name, sizeof name, "char%02d.png", i);
        ok &= mascot.save(dir / name);
    }
    Canvas panel(480, 380);
    drawInfoPanel(panel);
    ok &= panel.save(dir / "loading_panel.png");
    // The button is the only loading picture with words on it, so it alone is made once per
    // language.
    for (const Words& words : kLanguages) {
        Canvas button(260, 84);
        drawOkButton(button, f, words.next);
        ok &= button.save(assets / words.folder / "images/parts/loading/loading_ok.png");
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-chapter-art <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    // With 0, SDL starts no subsystem, so neither a display nor a sound device is needed. TTF_Init
    // has to succeed before a font is opened; SDL_ttf reports through SDL's own error text, so one
    // message covers both calls.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    Fonts f;
    f.sans = TTF_OpenFont(kSansFont, 16);
    f.tiny = TTF_OpenFont(kSansFont, 11);
    f.large = TTF_OpenFont(kJapaneseFont, 34);
    f.medium = TTF_OpenFont(kJapaneseFont, 28);
    f.small = TTF_OpenFont(kJapaneseFont, 20);
    // All five fonts are required here, before any drawing, so the drawing functions need no null
    // checks of their own.
    if (!f.sans || !f.tiny || !f.large || !f.medium || !f.small) {
        std::fprintf(stderr, "font: %s\n", TTF_GetError());
        return 1;
    }
    const std::vector<Chapter> chapters = readChapters(assets / "data/settings.json");
    // Without chapters the run carries on and writes everything that does not depend on them, but
    // ok starts false and &= can never make it true again, so the exit code is 1.
    bool ok = !chapters.empty();
    {
        Canvas tall(640, 1136);
        drawBackground(tall);
        ok &= tall.save(assets / "images/16-9/chapter/chapter_bg.png");
        Canvas square(768, 1024);
        drawBackground(square);
        ok &= square.save(assets / "images/4-3/chapter/chapter_bg.png");
        for (const Words& words : kLanguages) {
            // Each round translates a fresh copy of the chapters, so one language's texts can't
            // leak into the next sheet.
            ok &= makeChapterSheet(assets, f, inLanguage(assets, chapters, words), words);
        }
        ok &= makeLoadingArt(assets, f);
        Canvas dot(32, 32);
        drawParticleDot(dot);
        ok &= dot.save(assets / "images/anime/effects/chapter_bg_particle.png");
        ok &= writeParticle(assets / "images/anime/effects/ChapterBgParticle.plist");
    }
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit, and SDL
    // itself is shut down last.
    for (TTF_Font* font : {f.sans, f.tiny, f.large, f.medium, f.small}) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}

// Draws the pictures of the dialogs: the frame and button of each of the
// three themes, the close / options / share buttons, slider and check box
// parts, the trophy, the award list row and banner, the name field, and the
// small illustrations of the help pages.
//
//   make-dialog-art <assets folder>
//
// Everything is drawn from code, so the output is the same on every run; the
// one font is the Debian package's IPAex Gothic. The look follows the title
// screen: night blues with warm gold light.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

#include "../art-kit/Canvas.h"
#include "../art-kit/RoundRect.h"

namespace {

using art::Canvas;
using art::fillRoundRect;
using art::hex;
using art::mix;
using art::Rgba;
using art::strokeRoundRect;

const char* kJapaneseFont = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";
// The English help keys' return arrow is not in the Japanese font.
const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const Rgba kGold = hex(0xffd58a);
const Rgba kInk = hex(0xfff6e6);

// One look: the panel's fill from top to bottom and its rim; the button's
// fill from top to bottom and its rim.
struct Theme {
    Rgba panelTop, panelBottom, rim, buttonTop, buttonBottom, accent;
};
const Theme kThemes[3] = {
    // Night: the title's sky, rimmed in lamp gold.
    {hex(0x1e2550, 0.96f), hex(0x141a3a, 0.96f), hex(0xffd58a), hex(0x3d4aa0), hex(0x262d6c), hex(0xffc76a)},
    // Dusk: plum with a lavender rim.
    {hex(0x3a2450, 0.96f), hex(0x241636, 0.96f), hex(0xc9b8ff), hex(0x5e4488), hex(0x3a2658), hex(0xb7a2ff)},
    // Dawn: deep teal with a mint rim.
    {hex(0x123a44, 0.96f), hex(0x0b2730, 0.96f), hex(0x8ff0d4), hex(0x20606c), hex(0x134048), hex(0x6fe0c0)},
};

// 96 x 96, drawn 9-sliced with insets of 32: a rounded panel with a double rim.
void drawFrame(Canvas& c, const Theme& t) {
    const float s = static_cast<float>(c.width());
    fillRoundRect(c, 3, 3, s - 6, s - 6, 22, t.panelTop, t.panelBottom);
    strokeRoundRect(c, 4, 4, s - 8, s - 8, 21, 3, t.rim);
    strokeRoundRect(c, 10, 10, s - 20, s - 20, 15, 1, {t.rim.r, t.rim.g, t.rim.b, 0.35f});
}

// 96 x 96, drawn 9-sliced with insets of 30: a lighter plate with a lit rim
// and a soft gloss along its top, dark enough for a white title and for a
// page of text it backs.
void drawButton(Canvas& c, const Theme& t) {
    const float s = static_cast<float>(c.width());
    fillRoundRect(c, 2, 2, s - 4, s - 4, 20, t.buttonTop, t.buttonBottom);
    fillRoundRect(c, 8, 6, s - 16, 20, 10, {1, 1, 1, 0.16f}, {1, 1, 1, 0.0f});
    strokeRoundRect(c, 3, 3, s - 6, s - 6, 19, 3, t.accent);
}

// The round icon buttons share the title's look: a dark disc in a gold ring.
void drawRoundBase(Canvas& c) {
    const float r = c.width() / 2.0f;
    c.disc(r, r, r - 3, hex(0x141230, 0.85f), 2);
    c.ring(r, r, r - 5, 3, kGold);
}

void drawClose(Canvas& c) {
    drawRoundBase(c);
    const float r = c.width() / 2.0f, d = r * 0.36f;
    c.line(r - d, r - d, r + d, r + d, 6, kInk);
    c.line(r - d, r + d, r + d, r - d, 6, kInk);
}

// A gear of eight teeth in the middle of c, `scale` times the button's.
void drawGearShape(Canvas& c, float scale, const Rgba& hole) {
    const float r = c.width() / 2.0f;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        c.line(r + std::cos(a) * 10 * scale, r + std::sin(a) * 10 * scale, r + std::cos(a) * 20 * scale,
               r + std::sin(a) * 20 * scale, 8 * scale, kInk);
    }
    c.disc(r, r, 15 * scale, kInk, 1.2f);
    c.disc(r, r, 6 * scale, hole, 1.2f);
}

void drawGear(Canvas& c) {
    drawRoundBase(c);
    drawGearShape(c, 1, hex(0x141230));
}

void drawShare(Canvas& c) {
    drawRoundBase(c);
    const float r = c.width() / 2.0f;
    const float ax = r - 12, ay = r, bx = r + 11, by = r - 13, cx = r + 11, cy = r + 13;
    c.line(ax, ay, bx, by, 4, kInk);
    c.line(ax, ay, cx, cy, 4, kInk);
    for (auto [x, y] : {std::pair{ax, ay}, {bx, by}, {cx, cy}}) {
        c.disc(x, y, 6.5f, kInk, 1.5f);
    }
}

// The sibling game's store button: a wide lavender plate with its label.
void drawSiblingButton(Canvas& c, TTF_Font* font, const char* label) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    fillRoundRect(c, 2, 2, w - 4, h - 4, h / 2 - 2, hex(0x2c2450, 0.95f), hex(0x1a1634, 0.95f));
    strokeRoundRect(c, 3, 3, w - 6, h - 6, h / 2 - 3, 3, hex(0xc9b8ff));
    // A small crescent, the maker's mark.
    c.crescent(h * 0.62f, h / 2, 15, 6, -4, 13, kGold);
    c.text(font, label, w / 2 + 22, h / 2, kInk);
}

void drawSliderTrack(Canvas& c, bool progress) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (progress) {
        fillRoundRect(c, 1, 1, w - 2, h - 2, h / 2 - 1, hex(0xffe1a0), hex(0xf0a850));
    } else {
        fillRoundRect(c, 1, 1, w - 2, h - 2, h / 2 - 1, hex(0x0a0c1e, 0.9f), hex(0x1c2040, 0.9f));
        strokeRoundRect(c, 1.5f, 1.5f, w - 3, h - 3, h / 2 - 1.5f, 1, hex(0x9fb4ff, 0.5f));
    }
}

void drawSliderBall(Canvas& c, bool pressed) {
    const float r = c.width() / 2.0f;
    c.disc(r, r + 1, r - 3, hex(0x000000, 0.35f), 3);
    c.disc(r, r, r - 5, pressed ? hex(0xffe7b0) : kInk, 1.2f);
    c.ring(r, r, r - 6, 3, kGold);
    c.disc(r, r, 5, kGold, 1.2f);
}

void drawCheckBox(Canvas& c) {
    const float s = static_cast<float>(c.width());
    fillRoundRect(c, 3, 3, s - 6, s - 6, 10, hex(0x0a0c1e, 0.9f), hex(0x1c2040, 0.9f));
    strokeRoundRect(c, 4, 4, s - 8, s - 8, 9, 3, kGold);
}

void drawCheckMark(Canvas& c) {
    const float s = static_cast<float>(c.width());
    c.line(s * 0.26f, s * 0.52f, s * 0.44f, s * 0.70f, 7, kGold);
    c.line(s * 0.44f, s * 0.70f, s * 0.78f, s * 0.28f, 7, kGold);
}

// A trophy in light greys: the list tints it gold or grey.
void drawTrophy(Canvas& c) {
    const float s = static_cast<float>(c.width()), cx = s / 2;
    const Rgba light = hex(0xffffff), mid = hex(0xdcdcdc), dark = hex(0xb4b4b4);
    c.ring(cx - s * 0.27f, s * 0.33f, s * 0.1f, 4, mid);
    c.ring(cx + s * 0.27f, s * 0.33f, s * 0.1f, 4, mid);
    // The cup: a disc cut off at the top, on a stem and a base.
    for (int y = static_cast<int>(s * 0.16f); y < static_cast<int>(s * 0.56f); ++y) {
        const float t = (y - s * 0.16f) / (s * 0.4f);
        const float half = s * 0.25f * std::sqrt(std::max(0.0f, 1 - t * t * 0.85f));
        c.rect(static_cast<int>(cx - half), y, static_cast<int>(half * 2), 1, mix(light, mid, t));
    }
    c.rect(static_cast<int>(cx - s * 0.05f), static_cast<int>(s * 0.56f), static_cast<int>(s * 0.1f),
           static_cast<int>(s * 0.16f), mid);
    fillRoundRect(c, cx - s * 0.22f, s * 0.72f, s * 0.44f, s * 0.12f, 3, mid, dark);
    c.line(cx - s * 0.12f, s * 0.24f, cx - s * 0.14f, s * 0.44f, 3, {1, 1, 1, 0.9f});
}

// The trophy tinted gold, copied onto c with its top-left corner at (left, top).
void drawGoldTrophy(Canvas& c, int left, int top) {
    Canvas trophy(72, 72);
    drawTrophy(trophy);
    const auto* px = static_cast<const uint8_t*>(trophy.surface()->pixels);
    for (int y = 0; y < 72; ++y) {
        for (int x = 0; x < 72; ++x) {
            const uint8_t* p = px + y * trophy.surface()->pitch + x * 4;
            const float v = p[0] / 255.0f;
            c.blend(left + x, top + y, {1.0f * v, 0.84f * v, 0.29f * v + 0.1f, p[3] / 255.0f});
        }
    }
}

// 96 x 96, 9-sliced with insets of 24: a quiet row of the award list.
void drawAwardRow(Canvas& c) {
    const float s = static_cast<float>(c.width());
    fillRoundRect(c, 2, 2, s - 4, s - 4, 14, hex(0x0c1030, 0.75f), hex(0x070a20, 0.75f));
    strokeRoundRect(c, 2.5f, 2.5f, s - 5, s - 5, 13.5f, 1.5f, hex(0x9fb4ff, 0.45f));
}

// The banner that slides in: gold-rimmed night plate with a lit trophy.
void drawAwardBanner(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    fillRoundRect(c, 4, 4, w - 8, h - 8, 20, hex(0x27306a, 0.97f), hex(0x141a3a, 0.97f));
    strokeRoundRect(c, 5, 5, w - 10, h - 10, 19, 3, kGold);
    c.disc(64, h / 2, 44, hex(0xffc76a, 0.18f), 30);
    drawGoldTrophy(c, 28, static_cast<int>(h / 2) - 36);
    for (auto [x, y, r] : {std::tuple{w - 60, h * 0.3f, 4.0f}, {w - 36, h * 0.58f, 2.5f}, {w - 84, h * 0.72f, 2.0f}}) {
        c.disc(x, y, r, kGold, 1.5f);
        c.line(x - r * 3, y, x + r * 3, y, 1.2f, {kGold.r, kGold.g, kGold.b, 0.6f});
        c.line(x, y - r * 3, x, y + r * 3, 1.2f, {kGold.r, kGold.g, kGold.b, 0.6f});
    }
}

// 96 x 72, 9-sliced with insets of 20: the box the hero's name is typed in.
void drawNameField(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    fillRoundRect(c, 2, 2, w - 4, h - 4, 12, hex(0x070916, 0.9f), hex(0x11152e, 0.9f));
    strokeRoundRect(c, 2.5f, 2.5f, w - 5, h - 5, 11.5f, 1.5f, hex(0x9fb4ff, 0.55f));
    c.rect(14, static_cast<int>(h) - 12, static_cast<int>(w) - 28, 3, kGold);
}

// A divider under a dialog's title: a thin gold line with a bead.
void drawDivider(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    for (int x = 0; x < c.width(); ++x) {
        const float t = 1 - std::fabs(x - w / 2) / (w / 2);
        c.rect(x, static_cast<int>(h / 2) - 1, 1, 2, {kGold.r, kGold.g, kGold.b, 0.9f * t});
    }
    c.disc(w / 2, h / 2, 4, kGold, 1.2f);
}

// Help illustrations, 120 x 120, gold line art on a dark disc.
void drawHelpBase(Canvas& c) {
    const float r = c.width() / 2.0f;
    c.disc(r, r, r - 4, hex(0x0c1030, 0.8f), 2);
    c.ring(r, r, r - 6, 2, hex(0x9fb4ff, 0.6f));
}

void drawHelpTap(Canvas& c) {
    drawHelpBase(c);
    const float r = c.width() / 2.0f;
    c.ring(r, r - 8, 28, 2, {kGold.r, kGold.g, kGold.b, 0.45f});
    c.ring(r, r - 8, 18, 3, kGold);
    c.disc(r, r - 8, 8, kInk, 1.5f);
    c.line(r, r - 8, r + 4, r + 34, 12, kInk);
}

void drawHelpDrag(Canvas& c) {
    drawHelpBase(c);
    const float r = c.width() / 2.0f;
    fillRoundRect(c, r - 40, r - 14, 28, 28, 5, kInk, hex(0xdcd6c4));
    for (int i = 0; i < 3; ++i) {
        c.disc(r - 2 + i * 12.0f, r, 2.5f, kGold, 1);
    }
    c.line(r + 30, r, r + 40, r, 5, kGold);
    c.line(r + 40, r, r + 30, r - 10, 5, kGold);
    c.line(r + 40, r, r + 30, r + 10, 5, kGold);
}

void drawHelpKeys(Canvas& c, TTF_Font* font, const char* left, const char* right) {
    drawHelpBase(c);
    const float r = c.width() / 2.0f;
    fillRoundRect(c, r - 38, r - 20, 34, 40, 7, hex(0x2c3470), hex(0x1a1f48));
    strokeRoundRect(c, r - 38, r - 20, 34, 40, 7, 2, kGold);
    fillRoundRect(c, r + 4, r - 20, 34, 40, 7, hex(0x6a4a20), hex(0x3a2810));
    strokeRoundRect(c, r + 4, r - 20, 34, 40, 7, 2, kGold);
    c.text(font, left, r - 21, r, kInk);
    c.text(font, right, r + 21, r, kInk);
}

void drawHelpBook(Canvas& c) {
    drawHelpBase(c);
    const float r = c.width() / 2.0f;
    fillRoundRect(c, r - 36, r - 24, 34, 48, 4, kInk, hex(0xe4dccb));
    fillRoundRect(c, r + 2, r - 24, 34, 48, 4, kInk, hex(0xe4dccb));
    for (int i = 0; i < 4; ++i) {
        const float y = r - 12 + i * 9.0f;
        c.line(r - 30, y, r - 8, y, 2, hex(0x6a6090, 0.7f));
        c.line(r + 8, y, r + 30, y, 2, hex(0x6a6090, 0.7f));
    }
    c.line(r, r - 26, r, r + 26, 3, kGold);
}

void drawHelpDrink(Canvas& c) {
    drawHelpBase(c);
    const float r = c.width() / 2.0f;
    fillRoundRect(c, r - 16, r - 26, 32, 56, 8, hex(0xffe1a0), hex(0xf0a850));
    c.rect(static_cast<int>(r - 16), static_cast<int>(r - 4), 32, 12, hex(0x141a3a, 0.85f));
    fillRoundRect(c, r - 8, r - 34, 16, 10, 3, kInk, hex(0xcfcfcf));
    c.line(r - 8, r + 2, r + 6, r + 2, 3, kGold);
}

// A path that forks in two: the story's routes.
void drawHelpBranch(Canvas& c) {
    drawHelpBase(c);
    const float r = c.width() / 2.0f;
    c.line(r, r + 34, r, r + 4, 6, kInk);
    c.line(r, r + 4, r - 24, r - 22, 6, kInk);
    c.line(r, r + 4, r + 24, r - 22, 6, kInk);
    c.disc(r - 26, r - 26, 9, kGold, 1.5f);
    c.disc(r + 26, r - 26, 9, hex(0x9fb4ff), 1.5f);
    c.disc(r, r + 4, 5, kInk, 1.2f);
}

// A notebook with a bookmark ribbon: progress kept.
void drawHelpSave(Canvas& c) {
    drawHelpBase(c);
    const float r = c.width() / 2.0f;
    fillRoundRect(c, r - 26, r - 32, 52, 64, 6, hex(0x3d4aa0), hex(0x262d6c));
    strokeRoundRect(c, r - 26, r - 32, 52, 64, 6, 2, kInk);
    c.rect(static_cast<int>(r - 26), static_cast<int>(r - 32), 8, 64, hex(0x141a3a, 0.8f));
    c.line(r + 10, r - 32, r + 10, r + 6, 6, kGold);
    c.line(r + 10, r + 6, r + 6, r + 1, 2, kGold);
    c.line(r + 10, r + 6, r + 14, r + 1, 2, kGold);
}

void drawHelpGear(Canvas& c) {
    drawHelpBase(c);
    drawGearShape(c, 1.5f, hex(0x0c1030));
}

void drawHelpTrophy(Canvas& c) {
    drawHelpBase(c);
    drawGoldTrophy(c, 24, 22);
}

// The words drawn into the dialogs' pictures, in each language the game has;
// the English pictures go under lang/en/, where the game looks first when
// English is shown, with the same names and sizes as the Japanese.
struct DialogWords {
    const char* folder; // below the assets folder
    const char* sibling;
    const char *leftKey, *rightKey; // the help's keyboard picture
    bool latinKeys;                 // drawn in kLatinFont
};
const DialogWords kDialogWords[] = {
    {"", "姉妹作をストアで見る", "カ", "タ", false},
    {"lang/en/", "Our other game in the store", "A", "\u21b5", true},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-dialog-art <assets folder>\n");
        return 2;
    }
    const std::filesystem::path common = std::filesystem::path(argv[1]) / "images/parts/common";
    const std::filesystem::path help = std::filesystem::path(argv[1]) / "images/parts/help";
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* label = TTF_OpenFont(kJapaneseFont, 24);
    TTF_Font* key = TTF_OpenFont(kJapaneseFont, 22);
    TTF_Font* latinKey = TTF_OpenFont(kLatinFont, 22);
    if (!label || !key || !latinKey) {
        std::fprintf(stderr, "font: %s\n", TTF_GetError());
        return 1;
    }
    bool ok = true;
    auto make = [&ok](int w, int h, const std::filesystem::path& file, auto&& draw) {
        Canvas c(w, h);
        draw(c);
        ok &= c.save(file);
    };
    for (int i = 0; i < 3; ++i) {
        const Theme& t = kThemes[i];
        const std::string n = std::to_string(i + 1);
        make(96, 96, common / ("common_dialog_frame" + n + ".png"), [&t](Canvas& c) { drawFrame(c, t); });
        make(96, 96, common / ("common_dialog_btn" + n + ".png"), [&t](Canvas& c) { drawButton(c, t); });
    }
    make(72, 72, common / "common_btn_close.png", drawClose);
    make(72, 72, common / "common_btn_config.png", drawGear);
    make(72, 72, common / "common_btn_share.png", drawShare);
    for (const DialogWords& words : kDialogWords) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / words.folder;
        make(420, 76, folder / "images/parts/common/common_btn_sibling.png",
             [label, &words](Canvas& c) { drawSiblingButton(c, label, words.sibling); });
        make(120, 120, folder / "images/parts/help/help_keys.png",
             [key, latinKey, &words](Canvas& c) {
                 drawHelpKeys(c, words.latinKeys ? latinKey : key, words.leftKey, words.rightKey);
             });
    }
    make(360, 14, common / "common_slider_bar.png", [](Canvas& c) { drawSliderTrack(c, false); });
    make(360, 14, common / "common_slider_progress.png", [](Canvas& c) { drawSliderTrack(c, true); });
    make(44, 44, common / "common_slider_ball.png", [](Canvas& c) { drawSliderBall(c, false); });
    make(44, 44, common / "common_slider_ball_pressed.png", [](Canvas& c) { drawSliderBall(c, true); });
    make(52, 52, common / "common_check_box.png", drawCheckBox);
    make(52, 52, common / "common_check_mark.png", drawCheckMark);
    make(72, 72, common / "common_trophy.png", drawTrophy);
    make(96, 96, common / "common_award_item.png", drawAwardRow);
    make(580, 120, common / "common_award_banner.png", drawAwardBanner);
    make(96, 72, common / "common_name_field.png", drawNameField);
    make(420, 12, common / "common_dialog_line.png", drawDivider);
    make(120, 120, help / "help_tap.png", drawHelpTap);
    make(120, 120, help / "help_drag.png", drawHelpDrag);
    make(120, 120, help / "help_book.png", drawHelpBook);
    make(120, 120, help / "help_drink.png", drawHelpDrink);
    make(120, 120, help / "help_branch.png", drawHelpBranch);
    make(120, 120, help / "help_save.png", drawHelpSave);
    make(120, 120, help / "help_gear.png", drawHelpGear);
    make(120, 120, help / "help_trophy.png", drawHelpTrophy);
    TTF_CloseFont(label);
    TTF_CloseFont(key);
    TTF_CloseFont(latinKey);
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}

// The screen's parts: panels, desk, task sheets, keys, drinks, gauges,
// buttons, stamps, floating texts and the tutorial's balloon, spot and hand.
#include "GameArt.h"

namespace gameart {

namespace {

// Draws the pictures of the development screen in code and saves each as a PNG. makeParts() is the
// way in: it first draws what is the same in every language, then calls makeWordedParts() once per
// row of kPartWords for the pictures with translated words. The draw functions paint back to front
// on a canvas the caller has sized, so a shadow comes first and a label last. Here y counts down
// from the top, the other way round from Layouts.cpp, which places these pictures by their sizes.
// A failed save doesn't stop the rest, but turns the result false.
const Rgba kPanel = hex(0x1d2347, 0.92f);
const Rgba kPanelTop = hex(0x2b3468, 0.95f);
const Rgba kEdge = hex(0x9fb0ff);
const Rgba kWhite = hex(0xffffff);
const Rgba kInk = hex(0x1a1c2c);
const Rgba kOrange = hex(0xff7f00);
const Rgba kGold = hex(0xffd45a);

// A task: a small stack of spec sheets with a clip.
void drawTaskSheet(Canvas& c, bool drink) {
    // Shadow, lower sheet, upper sheet: each covers part of the one before, so the order makes the
    // stack. The numbers are fixed for a canvas of 84 x 64.
    roundRect(c, 10, 12, 62, 46, 4, hex(0x000000, 0.25f));
    roundRect(c, 6, 6, 62, 46, 4, hex(0xdfe6ff));
    roundRect(c, 10, 3, 62, 46, 4, hex(0xffffff));
    // Four lines of writing at y 16, 24, 32 and 40; the last is 40 - 16 = 24 wide, like the end of
    // a paragraph.
    for (int i = 0; i < 4; ++i) {
        c.rect(18, 16 + i * 8, 40 - (i == 3 ? 16 : 0), 3, hex(0x8a94c8));
    }
    c.rect(36, 0, 12, 7, hex(0x5a6478));
    if (drink) {
        // The energy drink rides on the sheet.
        roundRect(c, 54, 22, 22, 36, 5, hex(0x2fd2a0));
        c.rect(54, 30, 22, 10, hex(0xffe14a));
        c.rect(58, 19, 14, 4, hex(0xc0c6d0));
        c.line(60, 46, 70, 40, 2, kWhite);
    }
}

void drawDrinkButton(Canvas& c, bool cancel) {
    roundGradient(c, 2, 2, 52, 52, 12, cancel ? hex(0x6a3a5a) : hex(0x2c6e64), cancel ? hex(0x3a1f34) : hex(0x17403a));
    roundFrame(c, 2, 2, 52, 52, 12, 2, kEdge);
    roundRect(c, 19, 12, 18, 32, 4, hex(0x2fd2a0));
    c.rect(19, 20, 18, 9, hex(0xffe14a));
    c.rect(22, 9, 12, 4, hex(0xc0c6d0));
    // The cross comes last so that it lies over the can. Without it and the other background the
    // two buttons are the same picture.
    if (cancel) {
        c.line(12, 12, 44, 44, 4, hex(0xff5a6a));
        c.line(44, 12, 12, 44, 4, hex(0xff5a6a));
    }
}

// The dark base ends 10 pixels below the face, which gives the key its height: on a canvas 100
// high the face covers y 2 to 88 and the base 10 to 98. Both texts are placed from the canvas's
// middle, so other sizes work too.
void drawKey(Canvas& c, TTF_Font* font, const std::string& label, const std::string& sub, TTF_Font* subFont,
             const Rgba& face) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    roundRect(c, 4, 10, w - 8, h - 12, 14, hex(0x0a0c1a, 0.8f));
    roundGradient(c, 4, 2, w - 8, h - 14, 14, mix(face, kWhite, 0.35f), face);
    roundFrame(c, 4, 2, w - 8, h - 14, 14, 2, hex(0xffffff, 0.7f));
    c.text(font, label, w / 2, h / 2 - 12, kInk);
    c.text(subFont, sub, w / 2, h / 2 + 20, hex(0x2a2c44, 0.8f));
}

// Both bars are centred on (20, 19), the centre of the coloured disc and not of the shadow one
// pixel lower; move them together.
void drawPlus(Canvas& c, const Rgba& colour) {
    c.disc(20, 20, 17, hex(0x000000, 0.25f), 2);
    c.disc(20, 19, 15, colour, 1.2f);
    c.rect(17, 9, 6, 20, kWhite);
    c.rect(10, 16, 20, 6, kWhite);
}

// Makes the outline by stamping the text at every whole-pixel offset within a distance of 3, 29
// copies in all, then the fill once on top. (2, 2) counts, as 4 + 4 = 8, but (3, 1) gives 10 and
// is left out, which keeps the outline round. A see-through outline colour would build up where
// copies overlap, and the canvas needs 3 pixels to spare around the words.
void drawOutlinedText(Canvas& c, TTF_Font* font, const std::string& text, const Rgba& fill, const Rgba& outline) {
    const float cx = c.width() / 2.0f, cy = c.height() / 2.0f;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            if (dx * dx + dy * dy <= 9) {
                c.text(font, text, cx + static_cast<float>(dx), cy + static_cast<float>(dy), outline);
            }
        }
    }
    c.text(font, text, cx, cy, fill);
}

// The shadow ends 4 pixels below the face. The label is white whatever the colours, so both ends
// of the gradient must be dark enough to read it on.
void drawButton(Canvas& c, TTF_Font* font, const std::string& label, const Rgba& top, const Rgba& bottom) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    roundRect(c, 3, 6, w - 6, h - 8, 12, hex(0x05060f, 0.6f));
    roundGradient(c, 3, 2, w - 6, h - 8, 12, top, bottom);
    roundFrame(c, 3, 2, w - 6, h - 8, 12, 2, hex(0xffffff, 0.6f));
    c.text(font, label, w / 2, h / 2 - 1, kWhite);
}

void drawBalloon(Canvas& c, TTF_Font* font, const std::string& text, const Rgba& fill, const Rgba& ink) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    roundRect(c, 2, 2, w - 4, h - 16, 12, fill);
    // The tail is twelve rows that shrink from 24 to 2 pixels and move in by one on each side. Its
    // first row, at h - 15, overlaps the last row of the body, which ends at h - 14, so no gap can
    // show between them.
    for (int i = 0; i < 12; ++i) {
        c.rect(static_cast<int>(w / 2) - 12 + i, static_cast<int>(h) - 15, 24 - 2 * i, 1, fill);
    }
    c.text(font, text, w / 2, (h - 14) / 2, ink);
}

// The folder matches kParts in Layouts.cpp. For the English pictures the assets path passed in
// already ends in lang/en.
bool save(const Canvas& c, const std::filesystem::path& assets, const std::string& name) {
    return c.save(assets / "images/parts/game" / name);
}

// The words drawn into the development part's pictures, in each language the
// game has; the English pictures go under lang/en/, where the game looks first
// when English is shown, with the same names and sizes as the Japanese.
struct PartWords {
    const char* folder; // below the assets folder
    const char *typeKey, *enterKey, *typed, *entered, *quota;
    // The order is shared with the file names and colours in makeWordedParts(), which are picked
    // by the same index.
    const char* menu[4]; // share, awards, help, chapter select
    const char *done, *quotaMet, *bonusBalloon, *clearTitle, *clearSub, *bonus;
};
// Rows are filled by position, so a new word goes to the same place in the struct and in both
// rows. The empty folder of the first row leaves the assets path where it is.
const PartWords kPartWords[] = {
    {"", "カタカタ", "ッターン", "カタ", "ッターン！", "チームノルマ", {"シェア", "実績", "ヘルプ", "チャプター"}, "完了！",
     "ノルマ達成！", "ボーナス！", "開発完了！", "次のストーリーへ", "ボーナス"},
    {"lang/en/", "Clack", "Slam", "Clack", "Slam!", "Team Quota", {"Share", "Awards", "Help", "Chapters"}, "Done!",
     "Quota met!", "Bonus!", "Complete!", "On to the story", "Bonus"},
};

bool makeWordedParts(const std::filesystem::path& root, const Fonts& f, const PartWords& w) {
    const std::filesystem::path assets = root / w.folder;
    bool ok = true;
    {
        Canvas kata(220, 100);
        drawKey(kata, f.pixelLarge, w.typeKey, "A-Z", f.pixelSmall, hex(0xd8def5));
        ok &= save(kata, assets, "game_btn_kata.png");
        Canvas tan(200, 100);
        drawKey(tan, f.pixelLarge, w.enterKey, "Enter", f.pixelSmall, hex(0xffb070));
        ok &= save(tan, assets, "game_btn_tan.png");
    }
    {
        Canvas kata(110, 48);
        drawOutlinedText(kata, f.pixelLarge, w.typed, kWhite, hex(0x2a3468));
        ok &= save(kata, assets, "game_kata.png");
        Canvas tan(190, 56);
        drawOutlinedText(tan, f.pixelLarge, w.entered, hex(0xffe0b0), hex(0x8a3a00));
        ok &= save(tan, assets, "game_tan.png");
    }
    {
        // The word sits around x 80, left of the gauge: in the layout the gauge's back is 304 wide
        // around 320 and so begins at 168. A longer word has to fit in front of that.
        Canvas status(600, 56);
        roundGradient(status, 2, 2, 596, 52, 12, kPanelTop, kPanel);
        roundFrame(status, 2, 2, 596, 52, 12, 2, hex(0x9fb0ff, 0.8f));
        status.text(f.pixelSmall, w.quota, 80, 27, kWhite);
        ok &= save(status, assets, "game_status.png");
    }
    {
        // One index picks the file, both colours and the word, so these arrays and PartWords::menu
        // must keep the same order and length.
        const char* const files[] = {"game_btn_share.png", "game_btn_awards.png", "game_btn_help.png",
                                     "game_btn_chapter.png"};
        const uint32_t tops[] = {0x3b8ad9, 0xd9a23b, 0x49b07a, 0x8a6ad0};
        const uint32_t bottoms[] = {0x1f4f86, 0x86561f, 0x23633f, 0x4a347e};
        for (int i = 0; i < 4; ++i) {
            Canvas c(144, 56);
            drawButton(c, f.pixelSmall, w.menu[i], hex(tops[i]), hex(bottoms[i]));
            ok &= save(c, assets, files[i]);
        }
        Canvas next(170, 76);
        drawButton(next, f.pixelLarge, w.done, hex(0xff8a3a), hex(0xc0401a));
        ok &= save(next, assets, "game_btn_next.png");
        Canvas nextBalloon(180, 56);
        drawBalloon(nextBalloon, f.pixelSmall, w.quotaMet, kWhite, hex(0xc0401a));
        ok &= save(nextBalloon, assets, "game_balloon_next.png");
        Canvas videoBalloon(150, 50);
        drawBalloon(videoBalloon, f.pixelSmall, w.bonusBalloon, kGold, kInk);
        ok &= save(videoBalloon, assets, "game_balloon_video.png");
    }
    {
        Canvas clear(600, 140);
        drawOutlinedText(clear, f.pixelHuge, w.clearTitle, kGold, hex(0x7a2a00));
        ok &= save(clear, assets, "game_clear_title.png");
        Canvas sub(480, 60);
        drawOutlinedText(sub, f.pixelLarge, w.clearSub, kWhite, hex(0x2b3468));
        ok &= save(sub, assets, "game_clear_sub.png");
    }
    {
        Canvas bonus(260, 90);
        // In the game's own font and language, as the dialog's text below it.
        drawOutlinedText(bonus, f.gothicTitle, w.bonus, kGold, hex(0x7a2a00));
        // Saved directly and not through save(), since this picture belongs in the common folder
        // and not in the game folder.
        ok &= bonus.save(assets / "images/parts/common/common_bonus.png");
    }
    return ok;
}

} // namespace

bool makeParts(const std::filesystem::path& assets, const Fonts& f) {
    bool ok = true;
    {
        // The same 180 x 175 that memberPanel() gives its node, so the picture is shown
        // unstretched.
        Canvas c(180, 175);
        roundGradient(c, 2, 2, 176, 171, 14, kPanelTop, kPanel);
        roundFrame(c, 2, 2, 176, 171, 14, 2, hex(0x9fb0ff, 0.8f));
        c.rect(12, 44, 156, 1, hex(0x9fb0ff, 0.35f));
        ok &= save(c, assets, "game_charwin.png");
    }
    {
        // Layout heights turn over here: a point 110 above the bottom of this 200 high picture is
        // drawn at y 200 - 110 = 90.
        Canvas c(320, 200);
        // The hero's desk: a wooden top with a monitor glow behind.
        roundRect(c, 6, 14, 308, 184, 16, hex(0x05060f, 0.55f));
        roundGradient(c, 4, 6, 312, 186, 16, hex(0x8a5a3c), hex(0x5a3622));
        roundFrame(c, 4, 6, 312, 186, 16, 3, hex(0xd9a47a, 0.9f));
        for (int i = 0; i < 5; ++i) {
            c.rect(20, 40 + i * 32, 280, 2, hex(0x4a2a18, 0.45f));
        }
        // A mat under the hero's progress ring (the ring sits at (55, 110) from the bottom).
        c.disc(55, 90, 40, hex(0x1d2347, 0.8f), 1.5f);
        ok &= save(c, assets, "game_desk.png");
    }
    {
        Canvas normal(84, 64);
        drawTaskSheet(normal, false);
        ok &= save(normal, assets, "game_task_normal.png");
        Canvas drink(84, 64);
        drawTaskSheet(drink, true);
        ok &= save(drink, assets, "game_task_drink.png");
        // Loose sheets without lines or clip, since the task sheet lies over them in the layout
        // and only their edges show.
        Canvas back(84, 64);
        roundRect(back, 14, 14, 62, 46, 4, hex(0x000000, 0.25f));
        roundRect(back, 12, 10, 62, 46, 4, hex(0xc9d2f4));
        roundRect(back, 16, 7, 62, 46, 4, hex(0xe7ecff));
        ok &= save(back, assets, "game_task_back.png");
    }
    {
        Canvas drink(56, 56);
        drawDrinkButton(drink, false);
        ok &= save(drink, assets, "game_button_drink.png");
        Canvas cancel(56, 56);
        drawDrinkButton(cancel, true);
        ok &= save(cancel, assets, "game_button_drink_cancel.png");
    }
    {
        Canvas tray(620, 170);
        roundGradient(tray, 2, 2, 616, 166, 20, hex(0x2a2f4e, 0.95f), hex(0x161a30, 0.95f));
        roundFrame(tray, 2, 2, 616, 166, 20, 2, hex(0x9fb0ff, 0.5f));
        ok &= save(tray, assets, "game_keyboard.png");
    }
    {
        Canvas lv(180, 52);
        drawOutlinedText(lv, f.pixelLarge, "LEVEL UP!", kGold, hex(0x7a2a00));
        ok &= save(lv, assets, "game_lvup.png");
        Canvas plus(40, 40);
        drawPlus(plus, kOrange);
        ok &= save(plus, assets, "game_plus_up.png");
        Canvas bonus(40, 40);
        drawPlus(bonus, hex(0xff4fa0));
        bonus.ring(20, 19, 16, 2, kGold);
        ok &= save(bonus, assets, "game_plus_up_bornus.png");
    }
    {
        Canvas base(64, 64);
        base.disc(32, 32, 30, hex(0x0c0f22, 0.9f), 1.2f);
        base.ring(32, 32, 24, 10, hex(0x3a4170));
        ok &= save(base, assets, "game_gage_circleb.png");
        // The same centre, radius and width as the grey ring in the base, so that laid over each
        // other the white one covers it exactly.
        Canvas ring(64, 64);
        ring.ring(32, 32, 24, 10, kWhite);
        ok &= save(ring, assets, "game_gage_circle.png");
        Canvas max(112, 20);
        roundFrame(max, 1, 1, 110, 18, 4, 2, kWhite);
        ok &= save(max, assets, "game_gage_max.png");
        Canvas bar(112, 20);
        // The dark inside is 2 pixels smaller on each side than the light shape below it, which
        // leaves a light rim; game_gage_max.png has the same outer box.
        roundRect(bar, 1, 1, 110, 18, 4, hex(0xe8ecff));
        roundRect(bar, 3, 3, 106, 14, 3, hex(0x10132a));
        ok &= save(bar, assets, "game_gage_base.png");
        Canvas stamp(80, 36);
        roundFrame(stamp, 2, 2, 76, 32, 6, 3, hex(0xff3a4a));
        stamp.text(f.pixelSmall, "CLEAR", 40, 17, hex(0xff3a4a));
        ok &= save(stamp, assets, "game_charwin_clear.png");
    }
    {
        Canvas header(640, 72);
        header.verticalGradient(hex(0x2b3468, 0.95f), hex(0x161a36, 0.95f));
        header.rect(0, 70, 640, 2, hex(0x9fb0ff, 0.7f));
        ok &= save(header, assets, "game_header.png");
        Canvas gauge(300, 20);
        roundRect(gauge, 0, 0, 300, 20, 8, hex(0xffa040));
        roundRect(gauge, 2, 2, 296, 7, 4, hex(0xffffff, 0.35f));
        ok &= save(gauge, assets, "game_gage_task.png");
        // Larger than the bar by 2 on each side, with a corner radius of 10 against 8, so the rim
        // stays even around the corners.
        Canvas gaugeBack(304, 24);
        roundRect(gaugeBack, 0, 0, 304, 24, 10, hex(0x0a0c1a));
        roundFrame(gaugeBack, 0, 0, 304, 24, 10, 2, hex(0x9fb0ff, 0.6f));
        ok &= save(gaugeBack, assets, "game_gage_task_bg.png");
    }
    {
        Canvas video(96, 96);
        video.disc(48, 50, 44, hex(0x05060f, 0.5f), 2);
        video.disc(48, 46, 42, hex(0xe0456a), 1.5f);
        video.ring(48, 46, 40, 3, hex(0xffffff, 0.8f));
        // The play sign, drawn as 30 columns. Each is one pixel shorter than the last and starts
        // half a pixel lower, so all stay within half a pixel of y 46, the middle of the disc: the
        // first covers 28 to 64, the last 42 to 49.
        for (int i = 0; i < 30; ++i) {
            video.rect(38 + i, 28 + i / 2, 1, 36 - i, kWhite);
        }
        ok &= save(video, assets, "game_btn_video.png");
        Canvas debug(120, 44);
        drawButton(debug, f.pixelSmall, "DEBUG", hex(0x777777), hex(0x444444));
        ok &= save(debug, assets, "game_btn_debug.png");
    }
    {
        // The tutorial balloon is 9-sliced: its corners stay round at any size.
        Canvas balloon(120, 120);
        // The shadow reaches 4 pixels below the balloon. The corners end at 2 + 22 = 24, inside
        // the border of 30 that the cap insets in Layouts.cpp keep unstretched; a larger radius
        // has to respect that.
        roundRect(balloon, 2, 4, 116, 116, 22, hex(0x000000, 0.25f));
        roundRect(balloon, 2, 2, 116, 114, 22, hex(0xfdfbf2));
        roundFrame(balloon, 2, 2, 116, 114, 22, 4, hex(0x2b3468));
        ok &= save(balloon, assets, "game_tutorial_balloon.png");
        Canvas spot(240, 240);
        spot.disc(120, 120, 116, hex(0xfff2a0, 0.10f), 30);
        spot.ring(120, 120, 104, 8, hex(0xffe14a, 0.9f));
        spot.ring(120, 120, 112, 3, hex(0xffffff, 0.6f));
        ok &= save(spot, assets, "game_tutorial_spot.png");
        Canvas hand(64, 80);
        // A pointing hand, finger up.
        roundRect(hand, 24, 2, 16, 44, 8, hex(0xffe0c4));
        roundRect(hand, 10, 34, 44, 40, 14, hex(0xffe0c4));
        roundFrame(hand, 24, 2, 16, 44, 8, 2, hex(0x7a4a2a));
        roundFrame(hand, 10, 34, 44, 40, 14, 2, hex(0x7a4a2a));
        // The sleeve comes last to cover the lower edge of the palm and its outline.
        hand.rect(14, 66, 36, 12, hex(0x3b8ad9));
        ok &= save(hand, assets, "game_tutorial_hand.png");
    }
    {
        Canvas burst(520, 520);
        // Sixteen spokes, 22.5 degrees apart, make a full turn. With a length of 250 and half a
        // width of 8 they reach 258, just inside the canvas's 260. They are very faint, but
        // overlap and so grow brighter towards the middle.
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 8;
            burst.line(260, 260, 260 + 250 * std::cos(a), 260 + 250 * std::sin(a), 16, hex(0xffe14a, 0.09f));
        }
        burst.disc(260, 260, 120, hex(0xfff2c0, 0.25f), 100);
        ok &= save(burst, assets, "game_clear_burst.png");
    }
    {
    }
    // Each language draws its full set, even when an earlier picture couldn't be saved.
    for (const PartWords& w : kPartWords) {
        ok &= makeWordedParts(assets, f, w);
    }
    return ok;
}

} // namespace gameart

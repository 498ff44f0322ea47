// Draws the pictures of the save and load screens (the slot row, the frame of
// a slot without a picture, the delete button, the story menu's save and
// load buttons) and writes their two layouts,
// "layers/SaveLoadLayer.csb" and "layers/SaveLoadSlotLayer.csb", from the same
// numbers.
//
//   make-slots-art <assets folder>
//
// Everything is drawn from code, so the output is the same on every run. The
// look is the dialogs' (tools/make-dialog-art): night blues with warm gold.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../art-kit/Canvas.h"
#include "../art-kit/LayoutText.h"
#include "../art-kit/RoundRect.h"
#include "../art-kit/TextFile.h"

namespace {

using art::Canvas;
using art::fillRoundRect;
using art::hex;
using art::Rgba;
using art::strokeRoundRect;

// Where a rim or disc has to be see-through, the drawing code copies r, g and b from these two and
// gives its own alpha, so a new tint here reaches those parts too.
const Rgba kGold = hex(0xffd58a);
const Rgba kInk = hex(0xfff6e6);
constexpr const char* kFont = "fonts/GenJyuuGothic-Regular.ttf";
// Used in two ways: joined to the assets folder when a picture is saved, and put in front of a
// file name in the layouts. The latter is plain text joining, so the closing slash has to stay.
constexpr const char* kCommon = "images/parts/common/";

// The screen: a dialog that fits both designs (1024 high at the least), six rows of slots.
constexpr int kDialogW = 600;
// Layout positions count upwards from the dialog's foot, while Canvas rows count downwards. From
// the top come the title at 950, the page buttons from 920 to 856, the slots from 846 to 96, and
// the hint and quick button centred on 52. Check that these still clear each other when a size
// changes.
constexpr int kDialogH = 1000;
constexpr int kRowW = 560;
constexpr int kRowH = 120;
constexpr int kRowGap = 6;
// Six rows and the five gaps between them take 6 * 120 + 5 * 6 = 750, so the slots reach from 96
// to 846, ten below the page buttons.
constexpr int kRows = 6;
constexpr int kSlotsX = 20;
constexpr int kSlotsY = 96;
// A slot's picture keeps the stage's 240 x 426 shape.
constexpr int kPictureW = 60;
// 60 * 426 / 240 is 106.5, cut to whole pixels; a row of 120 then leaves 7 above and 7 below the
// picture.
constexpr int kPictureH = 106;

// 96 x 96, 9-sliced with insets of 24: a row plate a shade lighter than the dialog.
void drawRow(Canvas& c) {
    // The width stands for both sides, so the canvas has to be square. The rounded corners end at
    // 2 + 16 = 18, within the inset of 24, so stretching the middle does not distort them.
    const float s = static_cast<float>(c.width());
    fillRoundRect(c, 2, 2, s - 4, s - 4, 16, hex(0x2a3468, 0.92f), hex(0x1c2350, 0.92f));
    strokeRoundRect(c, 3, 3, s - 6, s - 6, 15, 2, {kGold.r, kGold.g, kGold.b, 0.55f});
}

// The frame a slot without a picture shows: a night sky with a thin rim.
void drawEmpty(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    fillRoundRect(c, 1, 1, w - 2, h - 2, 6, hex(0x0c1030), hex(0x1e2550));
    strokeRoundRect(c, 1.5f, 1.5f, w - 3, h - 3, 6, 1.5f, {kInk.r, kInk.g, kInk.b, 0.45f});
    c.disc(w * 0.7f, h * 0.25f, 6, {kGold.r, kGold.g, kGold.b, 0.7f}, 1.5f);
}

// A round button with a waste bin, in the look of the close button.
void drawDelete(Canvas& c) {
    // All parts are placed from the centre, 28 on the 56 x 56 canvas. Keep the width even: with an
    // odd one r ends in a half, and the casts to whole pixels below would shift the lid against
    // the body.
    const float r = c.width() / 2.0f;
    c.disc(r, r, r - 3, hex(0x141230, 0.85f), 2);
    c.ring(r, r, r - 5, 3, kGold);
    // The body covers rows 20 to 42, the lid 15 to 19 and the handle 11 to 15, which leaves one
    // row clear between lid and body.
    fillRoundRect(c, r - 10, r - 8, 20, 22, 3, kInk, hex(0xcfcfcf));
    c.rect(static_cast<int>(r - 14), static_cast<int>(r - 13), 28, 4, kInk);
    c.rect(static_cast<int>(r - 4), static_cast<int>(r - 17), 8, 4, kInk);
    c.line(r - 4, r - 3, r - 4, r + 10, 2, hex(0x262d6c));
    c.line(r + 4, r - 3, r + 4, r + 10, 2, hex(0x262d6c));
}

// The story menu's save and load buttons, in the look of its other buttons:
// a navy disc with a cream ring, a tray and an arrow into it (save) or out
// of it (load).
void drawMenuButton(Canvas& c, bool save) {
    // The coordinates below are fixed for a 56 x 56 canvas and do not follow its size.
    const Rgba ink = hex(0xfff4dc);
    c.disc(28, 28, 26, hex(0x141a3a, 0.78f), 1.5f);
    c.ring(28, 28, 25, 2, hex(0xfff4dc, 0.75f));
    c.line(16, 34, 16, 41, 3, ink);
    c.line(16, 41, 40, 41, 3, ink);
    c.line(40, 41, 40, 34, 3, ink);
    c.line(28, 13, 28, 33, 3, ink);
    // The shaft is the same for both buttons, and only the head moves. For save the tip is at 35,
    // under the shaft and above the tray's base at 41; for load it is at 12, over the shaft's
    // upper end. The wings lie 8 back from the tip, at 27 or 20, which side of it decides where
    // the arrow points.
    const float tip = save ? 35 : 12;
    const float wing = save ? 27 : 20;
    c.line(28, tip, 21, wing, 3, ink);
    c.line(28, tip, 35, wing, 3, ink);
}

using N = art::LayoutNode;

std::string q(const std::string& s) { return art::quoted(s); }

std::string xy(int x, int y) { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; }

// The extra text is pasted in as it is, so it must be ready-made attributes without a leading
// comma. When it is empty the separator is dropped too, so that no comma is left hanging after the
// name.
N node(const std::string& type, const std::string& name, const std::string& extra, std::vector<N> children = {}) {
    return {"\"type\": " + q(type) + ", \"name\": " + q(name) + (extra.empty() ? "" : ", " + extra),
            std::move(children)};
}

// The anchor is raw layout text such as "[0, 0.5]" and is not quoted, unlike the value and the
// colour. Callers pass an empty value for texts that are filled in at run time.
N text(const std::string& name, const std::string& value, int size, const std::string& color, int x, int y,
       const std::string& anchor, const std::string& extra = "") {
    return node("Text", name,
                "\"text\": " + q(value) + ", \"font\": " + q(kFont) + ", \"fontSize\": " + std::to_string(size) +
                    ", \"textColor\": " + q(color) + ", \"position\": " + xy(x, y) + ", \"anchor\": " + anchor +
                    ", \"shadowColor\": \"#05040c\", \"shadowOffset\": [1, -1]" + (extra.empty() ? "" : ", " + extra));
}

// The buttons are 112 wide and their callers place them 120 apart, which leaves 8 between
// neighbours; the four centres, 120 to 480, lie evenly about the dialog's middle at 300.
N pageButton(const std::string& name, const std::string& title, int x, int y) {
    return node("Button", name,
                "\"position\": " + xy(x, y) +
                    ", \"anchor\": [0.5, 0.5], \"size\": [112, 64], \"capInsets\": [30, 30, 36, 36], \"normal\": " +
                    q(std::string(kCommon) + "common_dialog_btn1.png") +
                    ", \"pressed\": " + q(std::string(kCommon) + "common_dialog_frame1.png") +
                    ", \"disabled\": " + q(std::string(kCommon) + "common_dialog_frame1.png") + ", \"title\": " +
                    q(title) + ", \"titleFont\": " + q(kFont) + ", \"titleFontSize\": 28, \"titleColor\": \"#fff6e6\"");
}

std::string layout(const std::string& comment, const N& root) { return art::layoutText(comment, root); }

std::string screenLayout() {
    const int top = kDialogH - 50;
    const int tabs = kDialogH - 112;
    // 320, 568 is the middle of the 640 x 1136 root, so with its centre anchor the dialog stays
    // centred if its size changes. The size of PanelSlots is worked out from the row constants,
    // and the rows are not listed here.
    N dialog = node("Panel", "PanelDialog",
                    "\"position\": [320, 568], \"anchor\": [0.5, 0.5], \"size\": " + xy(kDialogW, kDialogH) +
                        ", \"backgroundImage\": " + q(std::string(kCommon) + "common_dialog_frame1.png") +
                        ", \"capInsets\": [32, 32, 32, 32], \"touchEnabled\": true",
                    {text("TextTitle", "セーブ", 34, "#fff6e6", kDialogW / 2, top, "[0.5, 0.5]", "\"hAlign\": \"center\""),
                     node("Button", "ButtonClose",
                          "\"normal\": " + q(std::string(kCommon) + "common_btn_close.png") + ", \"position\": " +
                              xy(kDialogW - 66, top) + ", \"anchor\": [0.5, 0.5], \"pressedZoom\": 0.08"),
                     pageButton("ButtonPage1", "1", 120, tabs), pageButton("ButtonPage2", "2", 240, tabs),
                     pageButton("ButtonPage3", "3", 360, tabs), pageButton("ButtonPageQuick", "Q", 480, tabs),
                     node("Panel", "PanelSlots",
                          "\"position\": " + xy(kSlotsX, kSlotsY) + ", \"size\": " +
                              xy(kRowW, kRows * kRowH + (kRows - 1) * kRowGap)),
                     text("TextHint", "", 17, "#d8d0f0", 36, 52, "[0, 0.5]"),
                     node("Button", "ButtonQuick",
                          "\"position\": " + xy(kDialogW - 120, 52) +
                              ", \"anchor\": [0.5, 0.5], \"size\": [190, 60], \"capInsets\": [30, 30, 36, 36], "
                              "\"normal\": " +
                              q(std::string(kCommon) + "common_dialog_btn1.png") +
                              ", \"pressed\": " + q(std::string(kCommon) + "common_dialog_frame1.png") +
                              ", \"title\": \"\", \"titleFont\": " + q(kFont) +
                              ", \"titleFontSize\": 22, \"titleColor\": \"#fff6e6\"")});
    // The shade reaches 200 past the root on each side: from -200 to 840 across and to 1336
    // upwards.
    N root = node("Node", "SaveLoadLayer", "\"size\": [640, 1136]",
                  {node("Panel", "PanelShade",
                        "\"position\": [-200, -200], \"size\": [1040, 1536], \"backgroundColor\": \"#05040c\", "
                        "\"backgroundOpacity\": 150, \"touchEnabled\": true"),
                   dialog});
    return layout("The save and load screens: the code titles the screen, places one SaveLoadSlotLayer per slot of "
                  "the page in PanelSlots from the top (rows " +
                      std::to_string(kRowH) + " high, " + std::to_string(kRowGap) +
                      " apart) and fills the hint; ButtonPageQuick shows the quick slot, ButtonQuick quick-saves or quick-loads.",
                  root);
}

std::string slotLayout() {
    // Left margin, picture and gap: 24 + 60 + 16 = 100. The text columns start here, and the
    // line's area takes what is left up to a margin of 20, 560 - 100 - 20 = 440.
    const int textX = 24 + kPictureW + 16;
    // The line's area holds two lines of 24 and, centred on 28, reaches up to 52. The delete
    // button, 56 high and centred on 90, starts at 62, so the two do not overlap although they
    // share the right end of the row.
    N row = node("Panel", "PanelSlot",
                 "\"size\": " + xy(kRowW, kRowH) + ", \"backgroundImage\": " +
                     q(std::string(kCommon) + "common_slot_row.png") +
                     ", \"capInsets\": [24, 24, 48, 48], \"touchEnabled\": true",
                 {node("Panel", "PanelPicture",
                       "\"position\": " + xy(24, (kRowH - kPictureH) / 2) + ", \"size\": " +
                           xy(kPictureW, kPictureH) + ", \"backgroundImage\": " +
                           q(std::string(kCommon) + "common_slot_empty.png")),
                  text("TextNumber", "", 22, "#ffd58a", textX, 96, "[0, 0.5]"),
                  text("TextDate", "", 20, "#d8d0f0", textX + 92, 96, "[0, 0.5]"),
                  text("TextChapter", "", 22, "#fff6e6", textX, 66, "[0, 0.5]"),
                  text("TextLine", "", 18, "#d8d0f0", textX, 28, "[0, 0.5]",
                       "\"areaSize\": [" + std::to_string(kRowW - textX - 20) + ", 48], \"vAlign\": \"center\", "
                                                                                "\"lineHeight\": 24"),
                  node("Button", "ButtonDelete",
                       "\"normal\": " + q(std::string(kCommon) + "common_btn_delete.png") + ", \"position\": " +
                           xy(kRowW - 40, 90) + ", \"anchor\": [0.5, 0.5], \"pressedZoom\": 0.08")});
    N root = node("Node", "SaveLoadSlot", "\"size\": " + xy(kRowW, kRowH), {row});
    return layout("One slot of the save and load screens: picture, number, date and time, chapter and part, the "
                  "line on screen; the code fills them and hides ButtonDelete on an empty slot.",
                  root);
}

} // namespace

// Returns 2 for a wrong call, 1 when at least one file could not be written and 0 otherwise. Keep
// these parameters, since SDL.h renames main on some platforms and expects this form.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-slots-art <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path common = assets / kCommon;
    bool ok = true;
    // Each picture gets its own canvas, and the drawing code is called with nothing but that
    // canvas. The &= does not stop at a failure, so the remaining files are still attempted and
    // the result is remembered.
    auto make = [&ok](int w, int h, const std::filesystem::path& file, auto&& draw) {
        Canvas c(w, h);
        draw(c);
        ok &= c.save(file);
    };
    make(96, 96, common / "common_slot_row.png", drawRow);
    make(kPictureW, kPictureH, common / "common_slot_empty.png", drawEmpty);
    make(56, 56, common / "common_btn_delete.png", drawDelete);
    // The lambdas supply the save flag, which make has no way to pass on.
    make(56, 56, assets / "images/parts/novel/btn_save.png", [](Canvas& c) { drawMenuButton(c, true); });
    make(56, 56, assets / "images/parts/novel/btn_load.png", [](Canvas& c) { drawMenuButton(c, false); });
    // The layouts name the three common pictures drawn above by the same file names, so rename
    // them in both places.
    ok &= art::writeText(assets / "layers/SaveLoadLayer.csb", screenLayout());
    ok &= art::writeText(assets / "layers/SaveLoadSlotLayer.csb", slotLayout());
    return ok ? 0 : 1;
}

// The pixel figures: one small person per character of the characters
// file, in every costume the chapters use, with the idle, slump, top-form
// idle, working and top-form working frames, packed in one sprite sheet
// per costume ("images/anime/chardotNN/chardotNN_VV.plist").
#include "GameArt.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace gameart {

namespace {

// One frame, in figure pixels. Each offset in drawFigure stays within 0 to 23 across and 0 to 31
// down, so frames set side by side on a sheet don't bleed into each other.
constexpr int kW = 24, kH = 32;

// costume fills this by position, so the order of the four colours matters: swapping shirt and
// trim would still compile.
struct Look {
    Rgba hair, shirt, trim, skin;
    bool longHair;
};

enum class Pose { WAIT, GOODWAIT, BADWAIT, NORMAL, GOOD };

struct State {
    const char* name;
    Pose pose;
    int frames;
};
// The order here fixes the sheet's columns: wait takes 0 to 2, goodwait 3 and 4, badwait 5 to 7,
// normal 8 and 9, good 10 and 11. sheetPlist and makeFigures both walk this table, so a new row
// reaches the picture and the frame list together.
const State kStates[] = {{"wait", Pose::WAIT, 3},   {"goodwait", Pose::GOODWAIT, 2}, {"badwait", Pose::BADWAIT, 3},
                         {"normal", Pose::NORMAL, 2}, {"good", Pose::GOOD, 2}};

// Pixels of the figure; the tutorial's large copy draws each as a block.
int gPixel = 1;
void px(Canvas& c, int x, int y, int w, int h, const Rgba& colour) {
    c.rect(x * gPixel, y * gPixel, w * gPixel, h * gPixel, colour);
}

Rgba dim(const Rgba& colour, float amount) { return mix(colour, hex(0x5a6478), amount); }

void drawFigure(Canvas& c, int ox, const Look& base, Pose pose, int frame) {
    Look look = base;
    int dy = 0;
    if (pose == Pose::BADWAIT) {
        look.shirt = dim(look.shirt, 0.5f);
        look.hair = dim(look.hair, 0.4f);
        look.skin = dim(look.skin, 0.25f);
        dy = 2;
    } else if (pose == Pose::WAIT && frame == 1) {
        dy = 1;
    } else if (pose == Pose::GOODWAIT) {
        dy = frame == 0 ? 0 : -1;
    }
    const bool working = pose == Pose::NORMAL || pose == Pose::GOOD;
    const Rgba outline = hex(0x14142a);
    const int top = 3 + dy;
    if (pose == Pose::GOOD) {
        // A flicker of top-form aura behind the figure.
        const Rgba aura = hex(frame == 0 ? 0xff7bac : 0xffb040, 0.55f);
        // Painted before the body so that the figure covers it. Between the two frames the left
        // bar drops a row while the right one climbs a row.
        px(c, ox + 3, 6 + frame, 2, 18, aura);
        px(c, ox + 19, 7 - frame, 2, 18, aura);
        px(c, ox + 8, 1 + frame, 8, 2, aura);
    }
    // Hair behind the head.
    px(c, ox + 6, top, 12, 5, look.hair);
    if (look.longHair) {
        px(c, ox + 5, top + 3, 3, 11, look.hair);
        px(c, ox + 16, top + 3, 3, 11, look.hair);
    }
    // Face.
    px(c, ox + 7, top + 3, 10, 9, look.skin);
    // The fringe has to follow the face, whose top two rows it covers.
    px(c, ox + 6, top + 2, 12, 3, look.hair);
    px(c, ox + 6, top + 3, 1, 4, look.hair);
    px(c, ox + 17, top + 3, 1, 4, look.hair);
    const bool blink = pose == Pose::WAIT && frame == 2;
    const int eyeY = top + 7;
    if (blink) {
        px(c, ox + 9, eyeY + 1, 2, 1, outline);
        px(c, ox + 13, eyeY + 1, 2, 1, outline);
    } else if (pose == Pose::GOODWAIT || pose == Pose::GOOD) {
        // Happy eyes.
        px(c, ox + 9, eyeY, 2, 1, outline);
        px(c, ox + 13, eyeY, 2, 1, outline);
        px(c, ox + 10, top + 10, 4, 1, hex(0xc0405a));
    } else {
        px(c, ox + 9, eyeY, 2, 2, outline);
        px(c, ox + 13, eyeY, 2, 2, outline);
        if (pose == Pose::BADWAIT) {
            px(c, ox + 10, top + 10, 4, 1, outline);
        }
    }
    // Body.
    const int body = top + 12;
    px(c, ox + 6, body, 12, 10, look.shirt);
    px(c, ox + 10, body, 4, 2, look.trim);
    // The legs shrink or stretch by dy so that the feet end at row 30. In the slump dy is 2, body
    // is 17, and 3 rows of leg start at 27; in the hop dy is -1, body is 14, and 6 rows start at
    // 24.
    px(c, ox + 7, body + 10, 4, 5 - dy, hex(0x2a2c44));
    px(c, ox + 13, body + 10, 4, 5 - dy, hex(0x2a2c44));
    // Arms.
    if (pose == Pose::GOODWAIT) {
        // Adding frame cancels the hop: body is 15, then 14, so the sleeves start at row 10 in
        // both frames and only the torso rises between the raised arms.
        px(c, ox + 3, body - 5 + frame, 3, 7, look.shirt);
        px(c, ox + 18, body - 5 + frame, 3, 7, look.shirt);
        px(c, ox + 3, body - 7 + frame, 3, 2, look.skin);
        px(c, ox + 18, body - 7 + frame, 3, 2, look.skin);
        const Rgba spark = hex(0xffe14a);
        // Two crossing bars make a small star, on the left in the first frame and on the right in
        // the second.
        const int sx = frame == 0 ? 1 : 20;
        px(c, ox + sx, 2, 1, 3, spark);
        px(c, ox + sx - 1, 3, 3, 1, spark);
    } else if (working) {
        // The hands take turns: the left sits at row 22 and the right at 21, then they swap. The
        // laptop is drawn later from row 22 down, so just the raised hand shows, by one row.
        const int lift = frame == 0 ? 0 : 1;
        px(c, ox + 4, body + 2, 3, 6, look.shirt);
        px(c, ox + 17, body + 2, 3, 6, look.shirt);
        px(c, ox + 5, body + 7 - lift, 3, 2, look.skin);
        px(c, ox + 16, body + 7 - (1 - lift), 3, 2, look.skin);
    } else {
        px(c, ox + 4, body + 1, 2, 8, look.shirt);
        px(c, ox + 18, body + 1, 2, 8, look.shirt);
        px(c, ox + 4, body + 9, 2, 2, look.skin);
        px(c, ox + 18, body + 9, 2, 2, look.skin);
    }
    // The middle frame has no drop; the other two place it at rows 9 and 11, so it appears to
    // fall.
    if (pose == Pose::BADWAIT && frame != 1) {
        // A drop of sweat.
        px(c, ox + 19, top + 4 + frame, 2, 3, hex(0x8fd0ff));
    }
    if (working) {
        // The laptop in front: its back and the keyboard edge.
        px(c, ox + 5, 22, 14, 8, hex(0xb8bfd8));
        px(c, ox + 5, 22, 14, 1, hex(0xe8ecff));
        px(c, ox + 11, 25, 2, 2, hex(0x8a94c8));
        px(c, ox + 3, 30, 18, 2, hex(0x6a7090));
        if (pose == Pose::GOOD) {
            px(c, ox + 11, 25, 2, 2, hex(0xff7bac));
        }
    }
}

// Costumes by variant: the character's own colour, a hoodie, a suit, festive white.
Look costume(const Rgba& own, int variant, bool longHair) {
    // Hair derives from the character's own colour in each variant, which keeps one person
    // recognisable when the suit and the white costume move that colour to the trim.
    const Rgba hair = mix(own, hex(0x141428), 0.55f);
    const Rgba skin = hex(0xffdcbc);
    switch (variant) {
    case 2:
        return {hair, mix(own, hex(0x202030), 0.45f), hex(0xe8ecff), skin, longHair};
    case 3:
        return {hair, hex(0x4a4e64), own, skin, longHair};
    case 4:
        return {hair, hex(0xf2f0ea), own, skin, longHair};
    default:
        return {hair, own, hex(0xffffff), skin, longHair};
    }
}

// Frame names count from 01 while drawFigure counts from 0. For character 3, variant 1, the first
// goodwait frame has index 3 and becomes "images/anime/chardot03/chardot03_01_goodwait01.png" with
// the rectangle {{72,0},{24,32}}.
std::string sheetPlist(int n, int v) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    int index = 0;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "images/anime/chardot%02d/chardot%02d_%02d_", n, n, v);
    for (const State& s : kStates) {
        for (int f = 1; f <= s.frames; ++f, ++index) {
            char name[128];
            std::snprintf(name, sizeof name, "%s%s%02d.png", prefix, s.name, f);
            out << "    <key>" << name << "</key>\n    <dict>\n      <key>frame</key>\n      <string>{{"
                << index * kW << ",0},{" << kW << "," << kH << "}}</string>\n    </dict>\n";
        }
    }
    char texture[64];
    std::snprintf(texture, sizeof texture, "chardot%02d_%02d.png", n, v);
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key>\n    <integer>1</integer>\n"
        << "    <key>textureFileName</key>\n    <string>" << texture << "</string>\n  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

// 3 + 2 + 3 + 2 + 2 makes 12 frames, hence sheets of 288 by 32 pixels.
int frameCount() {
    int total = 0;
    for (const State& s : kStates) {
        total += s.frames;
    }
    return total;
}

} // namespace

// Returns false at once when the list can't be read; after that a failed write only clears ok, and
// the remaining sheets are still made.
bool makeFigures(const std::filesystem::path& assets) {
    std::ifstream in(assets / "data/characters.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    // A missing file leaves the text empty, which the parser reports as an error. The object and
    // member tests come before the lookup because RapidJSON asserts on a missing member.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("Characters") || !doc["Characters"].IsArray()) {
        std::fprintf(stderr, "data/characters.json: no character list\n");
        return false;
    }
    bool ok = true;
    for (const auto& entry : doc["Characters"].GetArray()) {
        if (!entry.IsObject() || !entry.HasMember("No") || !entry["No"].IsInt()) {
            continue;
        }
        const int n = entry["No"].GetInt();
        // Grey stays when BaseColor is absent or not a string. Otherwise the mask drops the alpha:
        // "0xFF3B8AD9" gives 0x3B8AD9.
        uint32_t colour = 0x808080;
        if (entry.HasMember("BaseColor") && entry["BaseColor"].IsString()) {
            // "0xAARRGGBB": the low six digits are the colour.
            colour = static_cast<uint32_t>(std::stoul(entry["BaseColor"].GetString(), nullptr, 16)) & 0xffffffu;
        }
        // Only character 2 wears the suit and the festive white; character 1 has the plain costume
        // alone, and the others add the hoodie.
        const int variants = n == 1 ? 1 : n == 2 ? 4 : 2;
        // Even numbers wear their hair long, so neighbours on screen differ.
        const bool longHair = n % 2 == 0;
        for (int v = 1; v <= variants; ++v) {
            Canvas sheet(kW * frameCount(), kH);
            const Look look = costume(hex(colour), v, longHair);
            int index = 0;
            for (const State& s : kStates) {
                for (int f = 0; f < s.frames; ++f, ++index) {
                    drawFigure(sheet, index * kW, look, s.pose, f);
                }
            }
            char folder[64], png[64], plist[64];
            std::snprintf(folder, sizeof folder, "images/anime/chardot%02d", n);
            std::snprintf(png, sizeof png, "chardot%02d_%02d.png", n, v);
            std::snprintf(plist, sizeof plist, "chardot%02d_%02d.plist", n, v);
            ok &= sheet.save(assets / folder / png);
            ok &= writeText(assets / folder / plist, sheetPlist(n, v));
            if (n == 3 && v == 1) {
                // The tutorial's speaker: the same figure, large.
                Canvas big(kW * 6, kH * 6);
                // px reads this global, so it has to go back to 1 before the next sheet is drawn,
                // or those figures would come out six times too large. The picture here is 144 by
                // 192.
                gPixel = 6;
                drawFigure(big, 0, look, Pose::GOODWAIT, 0);
                gPixel = 1;
                ok &= big.save(assets / "images/parts/game/game_tutorial_chara.png");
            }
        }
    }
    return ok;
}

} // namespace gameart

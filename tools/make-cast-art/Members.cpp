// The six members, their pictures and their stage layouts.

#include "Cast.h"

#include <cstdio>
#include <string>

namespace cast {

namespace {

struct Member {
    int no;
    Look look;
};

// Each jacket is the member's name colour of data/characters.json, so the
// name plate and the figure agree.
const Member kMembers[] = {
    // Aki, the newcomer: short dark-brown hair, a blue hoodie.
    {1, {Hair::Short, hex(0x3a2a24), hex(0x2a1d1a), hex(0x2f6fb0), hex(0x245a90), hex(0xeef2f8), hex(0x4a3020), false,
         false, true, false}},
    // Mio, art and plans: long plum hair, a rose cardigan.
    {2, {Hair::Long, hex(0x5a3046), hex(0x44223a), hex(0xe0607a), hex(0xc04a64), hex(0xfff4f0), hex(0x9a3f5a), false,
         false, false, false}},
    // Ren, the veteran programmer: short black hair, glasses, a steel-blue jacket.
    {3, {Hair::Short, hex(0x22262e), hex(0x16181e), hex(0x3f8fc8), hex(0x2e6e9e), hex(0xeef4fa), hex(0x2f4f78), true,
         false, false, false}},
    // Haru, sound: spiky sandy hair, headphones, a green hoodie.
    {4, {Hair::Spiky, hex(0xb07a3a), hex(0x8a5a2a), hex(0x5aa65a), hex(0x468a46), hex(0xf2f8ee), hex(0x5a4a20), false,
         true, true, false}},
    // Shino, who runs the studio: a black bob, a dark suit with a gold scarf.
    {5, {Hair::Bob, hex(0x1c1a22), hex(0x121016), hex(0x4a4256), hex(0x38324a), hex(0xf6f0e4), hex(0x8a6a2a), false,
         false, false, true}},
    // Koto, testing: dark braids, round glasses, a violet sweater.
    {6, {Hair::Braids, hex(0x2e2440), hex(0x221a32), hex(0x8a6ad0), hex(0x6e52b0), hex(0xf4f0fa), hex(0x5a3a8a), true,
         false, true, false}},
};

constexpr Pose kPoses[] = {Pose::Neutral, Pose::Smile, Pose::Worry, Pose::Surprise, Pose::Resolve};

// The figure breathes (a slow stretch up from the feet and back, every 2.5 s)
// and, where its eyes are open, blinks twice in each round.
std::string stageLayout(int no, int pose, bool blinks) {
    char body[96], blink[96];
    std::snprintf(body, sizeof body, "characters/char%02d/char%02d_%02d.png", no, no, pose);
    std::snprintf(blink, sizeof blink, "characters/char%02d/char%02d_%02d_blink.png", no, no, pose);
    std::string text = R"({
  "format": "velquor-layout",
  "version": 1,
  "comment": "A member of the studio on stage, breathing. Made by tools/make-cast-art.",
  "root": {
    "type": "Node", "name": "Member", "size": [420, 860],
    "children": [
      { "type": "Sprite", "name": "SpriteBody", "image": "@BODY@", "anchor": [0.5, 0], "position": [210, 0] }
    ]
  },
  "timeline": {
    "duration": 150,
    "tracks": [
      { "node": "SpriteBody", "property": "scale",
        "keys": [ { "frame": 0, "value": [1, 1], "ease": "sineInOut" },
                  { "frame": 75, "value": [1.005, 1.012], "ease": "sineInOut" },
                  { "frame": 150, "value": [1, 1] } ] },
      { "node": "SpriteBody", "property": "position",
        "keys": [ { "frame": 0, "value": [210, 0], "ease": "sineInOut" },
                  { "frame": 75, "value": [210, 2], "ease": "sineInOut" },
                  { "frame": 150, "value": [210, 0] } ] }@BLINK@
    ]
  }
}
)";
    const std::string blinkTrack = std::string(R"(,
      { "node": "SpriteBody", "property": "image",
        "keys": [ { "frame": 0, "value": "@BODY@" }, { "frame": 52, "value": "@SHUT@" },
                  { "frame": 58, "value": "@BODY@" }, { "frame": 64, "value": "@SHUT@" },
                  { "frame": 69, "value": "@BODY@" } ] })");
    auto replaceAll = [](std::string& s, const std::string& key, const std::string& value) {
        for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size())) {
            s.replace(at, key.size(), value);
        }
    };
    replaceAll(text, "@BLINK@", blinks ? blinkTrack : "");
    replaceAll(text, "@BODY@", body);
    replaceAll(text, "@SHUT@", blink);
    return text;
}

} // namespace

bool makeCast(const std::filesystem::path& assets) {
    for (const Member& member : kMembers) {
        for (Pose pose : kPoses) {
            const int p = static_cast<int>(pose);
            char name[64];
            std::snprintf(name, sizeof name, "char%02d/char%02d_%02d", member.no, member.no, p);
            Canvas open(420, 860);
            drawMember(open, member.look, pose, false);
            if (!open.save(assets / "images/characters" / (std::string(name) + ".png"))) {
                return false;
            }
            const bool blinks = pose != Pose::Smile;
            if (blinks) {
                Canvas shut(420, 860);
                drawMember(shut, member.look, pose, true);
                if (!shut.save(assets / "images/characters" / (std::string(name) + "_blink.png"))) {
                    return false;
                }
            }
            if (!story::writeText(assets / "characters" / (std::string(name) + ".csb"),
                                  stageLayout(member.no, p, blinks))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace cast

// The emotion mark the story adds to surprise, question and sweat: joy, a
// golden star with two small glints, which pops up, wiggles and fades.

#include "Cast.h"

#include <cmath>
#include <string>

namespace cast {

namespace {

void drawStar(Canvas& c, float cx, float cy, float outer, float inner, const Rgba& color) {
    float points[20];
    for (int i = 0; i < 10; ++i) {
        // Starts at minus a quarter turn, which is straight up because y grows downward, and
        // advances 36 degrees a point. Even points take the outer radius, odd ones the inner:
        // point 5 lies straight below the middle at the inner radius.
        const float angle = -1.5707963f + i * 3.14159265f / 5;
        const float r = i % 2 == 0 ? outer : inner;
        points[2 * i] = cx + r * std::cos(angle);
        points[2 * i + 1] = cy + r * std::sin(angle);
    }
    // Five triangles from the middle keep every piece convex.
    for (int i = 0; i < 10; ++i) {
        // The wrap joins point 9 back to point 0 and closes the outline.
        const int j = (i + 1) % 10;
        const float piece[] = {cx, cy, points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1]};
        story::polygon(c, piece, 3, color);
    }
}

// Written out unchanged by makeMarks. The image path is relative to the images folder and has to
// match the picture saved there. The growth ends at frame 12, where the wiggle starts; the wiggle
// ends at 36, before the fade at 48.
const char* kJoyLayout = R"({
  "format": "velquor-layout",
  "version": 1,
  "comment": "The joy mark: pops up, wiggles and fades within a second. Made by tools/make-cast-art.",
  "root": {
    "type": "Node", "name": "Emo_joy", "size": [120, 150],
    "children": [
      { "type": "Sprite", "name": "SpriteEmo", "image": "characters/emotion/emo_joy.png",
        "position": [60, 64], "opacity": 0 }
    ]
  },
  "timeline": {
    "duration": 60,
    "tracks": [
      { "node": "SpriteEmo", "property": "opacity",
        "keys": [ { "frame": 0, "value": 0 }, { "frame": 5, "value": 255 },
                  { "frame": 48, "value": 255 }, { "frame": 60, "value": 0 } ] },
      { "node": "SpriteEmo", "property": "scale",
        "keys": [ { "frame": 0, "value": 0.4, "ease": "backOut" }, { "frame": 12, "value": 1 } ] },
      { "node": "SpriteEmo", "property": "rotation",
        "keys": [ { "frame": 12, "value": 0, "ease": "sineInOut" }, { "frame": 20, "value": -12, "ease": "sineInOut" },
                  { "frame": 28, "value": 10, "ease": "sineInOut" }, { "frame": 36, "value": 0 } ] }
    ]
  }
}
)";

} // namespace

bool makeMarks(const std::filesystem::path& assets) {
    Canvas joy(120, 120);
    joy.disc(60, 60, 46, hex(0xfff6d8), 2);
    joy.ring(60, 60, 46, 5, hex(0xe8a830));
    // The star's tips span y 32 to about 86, so a centre at 62 balances it in the disc around 60.
    drawStar(joy, 60, 62, 30, 13, hex(0xf2b632));
    joy.disc(92, 26, 6, hex(0xf2b632));
    joy.disc(26, 92, 4, hex(0xf2b632));
    // The layout is written only once the picture has been saved.
    return joy.save(assets / "images/characters/emotion/emo_joy.png") &&
           story::writeText(assets / "characters/emotion/emo_joy.csb", kJoyLayout);
}

} // namespace cast

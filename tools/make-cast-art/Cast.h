// Shared pieces of the cast maker.
#pragma once

#include "../make-story-art/StoryArt.h"

#include <filesystem>

namespace cast {

using story::Canvas;
using story::hex;
using story::mix;
using story::Rgba;

enum class Hair { Short, Long, Spiky, Bob, Ponytail, Braids };
enum class Pose { Calm = 11, Glad = 12, Troubled = 13 };

// How one member looks; the jacket takes the member's name colour.
struct Look {
    Hair hair;
    Rgba hairColor, hairShade, jacket, jacketShade, inner, eyes;
    bool glasses, headphones, hoodie, scarf;
};

// One figure of 420 x 860, feet at the bottom edge; eyesClosed draws the blink.
void drawMember(Canvas& c, const Look& look, Pose pose, bool eyesClosed);

// Writes the pictures and layouts of all six members.
bool makeCast(const std::filesystem::path& assets);
// Writes the new emotion marks and their layouts.
bool makeMarks(const std::filesystem::path& assets);

} // namespace cast

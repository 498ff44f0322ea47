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
// The expressions, by the pose number a script's charset gives.
enum class Pose { Neutral = 11, Smile = 12, Worry = 13, Surprise = 14, Resolve = 15 };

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

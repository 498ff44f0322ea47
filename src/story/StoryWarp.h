#pragma once

namespace vq {
struct RunConfig;
}

// The authors' warp (velquor --scene N [--label NAME]): the game opens a story
// scene at once instead of the title, with fresh story state: no variables,
// no choices, an empty history, in a save slot of its own so the player's
// game is never written over. The common record (options, read messages,
// awards) is the player's as always.
namespace StoryWarp {

// The slot a warped story saves into.
constexpr int WARP_SLOT = 9;

// The chapter part a story scene belongs to, from the chapter table.
struct ChapterPart {
    bool found = false;
    int chapterNo = 0;
    int route = 0;     // 0 the main route, 1 route B
    int sceneType = 2; // SaveData::SceneType: 2 first half, 3 second half
};

// The part whose first scene is sceneNo; else the first half of the chapter
// whose part scenes share sceneNo's hundred (scene 402 goes on from 401);
// not found for scenes of no chapter (the tours).
ChapterPart findChapterPart(int sceneNo);

// Starts the warp the run asks for; false (nothing done) when it asks none.
bool begin(const vq::RunConfig& config);

} // namespace StoryWarp

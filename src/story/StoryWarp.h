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

// Starts the warp the run asks for; false (nothing done) when it asks none.
bool begin(const vq::RunConfig& config);

} // namespace StoryWarp

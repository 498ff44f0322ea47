#pragma once

#include <string>

namespace vq {
struct ProgramOptions;
struct RunConfig;
} // namespace vq

// The game's own options on the desktop command line, added to the engine's:
// --scene N [--label NAME] (an author's warp), --language en|ja and --no-analytics.
struct GameOptions {
    // An author's warp: the game opens this story scene (at this label) with fresh story state.
    int startScene = 0;
    std::string startLabel;
    bool analytics = true; // --no-analytics: no analytics records are written
    std::string language;  // --language en|ja: this run's language; empty: the options' or the system's

    // What the run configuration carries of them.
    static GameOptions fromRunConfig(const vq::RunConfig& config);
};

// The options for vq::parseCommandLine, commandLineUsage and reportCommandLine.
const vq::ProgramOptions& gameCommandLine();

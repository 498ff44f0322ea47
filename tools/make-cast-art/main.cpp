// Draws the six members of the story's studio on stage, five expressions each
// (11 neutral, 12 smile, 13 worry, 14 surprise, 15 resolve: the pose numbers
// of charset), with a blink picture for the expressions whose eyes are open, the emotion marks the story adds to the three already made,
// and the layouts that put them on stage with a breathing, blinking timeline.
//
//   make-cast-art <assets folder>
//
// Drawn from code with fixed numbers only, so every run gives the same files.
// The flat style and the figure's proportions follow the story screen's first
// two figures, so the whole cast stands together.

#include "Cast.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-cast-art <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    return cast::makeCast(assets) && cast::makeMarks(assets) ? 0 : 1;
}

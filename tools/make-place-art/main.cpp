// Draws the places of the sample story that the story screen's first four
// backgrounds do not cover (the station, the cafe, the meeting room, the office
// at dawn, the rooftop in the morning) for the tall and the 4:3 screen, and the
// event pictures of the story's key moments.
//
//   make-place-art <assets folder>
//
// Everything is drawn from code with fixed seeds, so every run gives the same
// files; the lettering uses the Debian package's IPAex Gothic.

#include "Places.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-place-art <assets folder>\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    const std::filesystem::path assets = argv[1];
    const bool ok = places::makePlaces(assets) && places::makeEvents(assets);
    TTF_Quit();
    return ok ? 0 : 1;
}

// Draws the story screen's art: backgrounds for both screen shapes, two
// characters with two poses each, emotion marks, pictures, the message window
// and its parts, the menu buttons, the choice plates, the saving circle and a
// background particle; and writes the layouts that use them (NovelScene.csb,
// layers/EndingLayer.csb, the character and emotion layouts).
//
//   make-story-art <assets folder>
//
// Everything is drawn from code with fixed seeds, so every run gives the same
// files; the fonts are the Debian packages' (DejaVu, IPAex Gothic).

#include "StoryArt.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-story-art <assets folder>\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    const std::filesystem::path assets = argv[1];
    const bool ok = story::makeBackgrounds(assets) && story::makeCharacters(assets) && story::makeInterface(assets) &&
                    story::makeLayouts(assets);
    TTF_Quit();
    return ok ? 0 : 1;
}

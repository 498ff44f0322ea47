// Draws the development screen's art and writes its layouts: the desk, the
// keyboard keys, drinks, member panels, gauges, the pixel figures of every
// character of assets/data/characters.json (work, idle and top-form frames
// in sprite sheets), a small face of each member, the tutorial panel and balloon, the effects, the game
// backgrounds, "GameScene.csb" and "layers/GameClearLayer.csb".
//
//   make-game-art <assets folder>
//
// Everything is drawn from code with fixed seeds, so the output is the same
// on every run; the fonts are the Debian packages' (DotGothic16, IPAex Gothic).

#include "GameArt.h"

#include <cstdio>

namespace {
const char* kPixelFont = "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf";
const char* kGothicFont = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-game-art <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    gameart::Fonts fonts;
    fonts.pixelSmall = TTF_OpenFont(kPixelFont, 22);
    fonts.pixelLarge = TTF_OpenFont(kPixelFont, 34);
    fonts.pixelHuge = TTF_OpenFont(kPixelFont, 64);
    fonts.gothic = TTF_OpenFont(kGothicFont, 24);
    fonts.gothicLarge = TTF_OpenFont(kGothicFont, 40);
    fonts.gothicTitle = TTF_OpenFont(kGothicFont, 50);
    if (!fonts.pixelSmall || !fonts.pixelLarge || !fonts.pixelHuge || !fonts.gothic || !fonts.gothicLarge ||
        !fonts.gothicTitle) {
        std::fprintf(stderr, "font: %s\n", TTF_GetError());
        return 1;
    }
    bool ok = gameart::makeParts(assets, fonts);
    ok &= gameart::makeBackgrounds(assets);
    ok &= gameart::makeFigures(assets);
    ok &= gameart::makeFaces(assets);
    ok &= gameart::makeEffects(assets);
    ok &= gameart::makeLayouts(assets);
    for (TTF_Font* font :
         {fonts.pixelSmall, fonts.pixelLarge, fonts.pixelHuge, fonts.gothic, fonts.gothicLarge, fonts.gothicTitle}) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}

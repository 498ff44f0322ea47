// Every test process runs without a display or a sound device: SDL gets its
// dummy drivers unless a test (or the caller) names others. The scenes
// change through the router as in the game, whether or not a test makes the
// application object.
#include "foundation/AppDelegate.h"

#include <cstdlib>

namespace {
const bool environmentReady = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AppDelegate::installSceneRoutes();
    return true;
}();
} // namespace

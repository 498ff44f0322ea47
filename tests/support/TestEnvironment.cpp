// Every test process runs without a display or a sound device: SDL gets its
// dummy drivers unless a test (or the caller) names others.
#include <cstdlib>

namespace {
const bool environmentReady = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
} // namespace

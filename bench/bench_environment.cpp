// Every benchmark changes scenes through the router as the game does, with or
// without an application object of its own.
#include "foundation/AppDelegate.h"

namespace {
const bool routesReady = [] {
    AppDelegate::installSceneRoutes();
    return true;
}();
} // namespace

/*
 * Keeps one table of callbacks through which scenes are made, prepared, changed and started from a
 * saved position, so that callers need not know the scenes themselves. The program installs the
 * callbacks with the setters; until then the calls that need one log a warning and return null or
 * false. Every access to the table takes its lock, and callbacks run only after it is released.
 */
#include "ui/SceneRouter.h"

#include "engine/base/Log.h"

#include <map>
#include <mutex>
#include <utility>

namespace {
// The routes and the transition. Function-local, so that a route set from a
// static initialiser (a test program's environment) finds its table made.
// A preparation thread reads a route while the main thread may set the
// routes again (a new application object): each reads a copy under the lock
// and calls it outside.
struct Table {
    std::mutex mutex;
    std::map<SceneKind, SceneRouter::Route> routes;
    SceneRouter::Transition transition;
    SceneRouter::PositionStart positionStart;
};
Table& table() {
    static Table routes;
    return routes;
}
// Returns a copy, so a route replaced meanwhile stays valid for the caller. A kind without an
// entry gives an empty route, whose callbacks test as false.
SceneRouter::Route routeOf(SceneKind kind) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    const auto found = t.routes.find(kind);
    return found != t.routes.end() ? found->second : SceneRouter::Route{};
}
} // namespace

void SceneRouter::setRoute(SceneKind kind, Route route) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.routes[kind] = std::move(route);
}

void SceneRouter::setTransition(Transition shown) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.transition = std::move(shown);
}

void SceneRouter::setPositionStart(PositionStart start) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.positionStart = std::move(start);
}

// A call that has already copied its callback still finishes with it. What the stored callbacks
// capture may be destroyed here under the lock, so their destructors must not call the router.
void SceneRouter::clear() {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.routes.clear();
    t.transition = nullptr;
    t.positionStart = nullptr;
}

// Rejects numbers cast to SceneKind that match no listed kind. A new kind must be added here, or
// createScene returns null for it without a log line.
bool SceneRouter::isKnown(SceneKind kind) {
    switch (kind) {
    case SceneKind::Chapter:
    case SceneKind::Novel:
    case SceneKind::Game:
        return true;
    }
    return false;
}

vq::Scene* SceneRouter::createScene(SceneKind kind) {
    if (!isKnown(kind)) {
        return nullptr;
    }
    const Route route = routeOf(kind);
    if (!route.create) {
        vq::logWarning("SceneRouter: no route makes scene kind %d; the program did not install its scenes",
                       static_cast<int>(kind));
        return nullptr;
    }
    return route.create();
}

// The prepare callback is optional: a route without one is passed over silently, unlike a missing
// create.
void SceneRouter::prepareScene(SceneKind kind, vq::Scene* scene) {
    if (!scene) {
        return;
    }
    const Route route = routeOf(kind);
    if (route.prepare) {
        route.prepare(scene);
    }
}

bool SceneRouter::changeScene(const SceneChange& change) {
    // The copy is made in its own block so that the lock is gone before the call. The mutex is not
    // recursive, and a transition that came back into the router would otherwise block on it.
    Transition shown;
    {
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        shown = t.transition;
    }
    if (!shown) {
        vq::logWarning("SceneRouter: no transition shows a change to scene kind %d; the program did not install "
                       "its scenes",
                       static_cast<int>(change.next));
        return false;
    }
    return shown(change);
}

// False means either that no start is installed, which is logged, or that the installed one
// declined the position.
bool SceneRouter::startFromPosition(const std::string& position) {
    PositionStart start;
    {
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        start = t.positionStart;
    }
    if (!start) {
        vq::logWarning("SceneRouter: no story is installed to start a saved position");
        return false;
    }
    return start(position);
}

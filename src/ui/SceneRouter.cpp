#include "ui/SceneRouter.h"

#include "engine/base/Log.h"

#include <map>
#include <utility>

namespace {
// Function-local, so that a route set from a static initialiser (a test
// program's environment) finds its table made.
std::map<SceneKind, SceneRouter::Route>& routes() {
    static std::map<SceneKind, SceneRouter::Route> table;
    return table;
}
SceneRouter::Transition& transition() {
    static SceneRouter::Transition shown;
    return shown;
}
SceneRouter::PositionStart& positionStart() {
    static SceneRouter::PositionStart start;
    return start;
}
} // namespace

void SceneRouter::setRoute(SceneKind kind, Route route) { routes()[kind] = std::move(route); }

void SceneRouter::setTransition(Transition shown) { transition() = std::move(shown); }

void SceneRouter::setPositionStart(PositionStart start) { positionStart() = std::move(start); }

void SceneRouter::clear() {
    routes().clear();
    transition() = nullptr;
    positionStart() = nullptr;
}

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
    const auto found = routes().find(kind);
    if (found == routes().end() || !found->second.create) {
        vq::logWarning("SceneRouter: no route makes scene kind %d; the program did not install its scenes",
                       static_cast<int>(kind));
        return nullptr;
    }
    return found->second.create();
}

void SceneRouter::prepareScene(SceneKind kind, vq::Scene* scene) {
    if (!scene) {
        return;
    }
    const auto found = routes().find(kind);
    if (found != routes().end() && found->second.prepare) {
        found->second.prepare(scene);
    }
}

bool SceneRouter::changeScene(const SceneChange& change) {
    if (!transition()) {
        vq::logWarning("SceneRouter: no transition shows a change to scene kind %d; the program did not install "
                       "its scenes",
                       static_cast<int>(change.next));
        return false;
    }
    return transition()(change);
}

bool SceneRouter::startFromPosition(const std::string& position) {
    if (!positionStart()) {
        vq::logWarning("SceneRouter: no story is installed to start a saved position");
        return false;
    }
    return positionStart()(position);
}

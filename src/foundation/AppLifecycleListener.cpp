/*
 * Keeps a process-wide list of the living listeners, which the constructor fills and the
 * destructor empties, and searches it for the one whose node hangs directly under a given scene.
 */
#include "foundation/AppLifecycleListener.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<AppLifecycleListener*>& listeners() {
    static std::vector<AppLifecycleListener*> all;
    return all;
}

} // namespace

AppLifecycleListener::AppLifecycleListener(vq::Node* node) : _node(node) { listeners().push_back(this); }

AppLifecycleListener::~AppLifecycleListener() { std::erase(listeners(), this); }

AppLifecycleListener* AppLifecycleListener::findIn(const vq::Node* scene) {
    if (!scene) {
        return nullptr;
    }
    const auto& all = listeners();
    const auto found = std::find_if(all.begin(), all.end(), [scene](const AppLifecycleListener* listener) {
        // Only a direct child matches; of two under one scene, the one registered first is
        // returned.
        return listener->_node->getParent() == scene;
    });
    return found == all.end() ? nullptr : *found;
}

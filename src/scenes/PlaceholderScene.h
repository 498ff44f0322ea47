#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace vq {
class Scene;
}

// Stand-in for a big scene that is not part of the build yet: a plain screen
// that names the missing scene; a tap goes back to the chapter select through
// the loading scene. Its layer is named "PlaceholderScene", so nothing takes
// it for the real scene (the background save looks layers up by name).
class PlaceholderScene : public vq::Layer {
public:
    static constexpr const char* LAYER_NAME = "PlaceholderScene";

    // A new scene holding a placeholder for the scene of that class name.
    static vq::Scene* createScene(const std::string& missingScene);
    static PlaceholderScene* create(const std::string& missingScene);
    using vq::Layer::init;
    bool init(const std::string& missingScene);

    const std::string& getMissingScene() const { return _missingScene; }

protected:
    PlaceholderScene() = default;

private:
    std::string _missingScene;
    bool _isLeaving = false;
};

#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace vq {
class Scene;
}

// The first screen after launch: the title artwork with the version and a
// blinking start prompt. The layer is named "TitleScene"; dialogs and the
// back key find it by that name.
class TitleScene : public vq::Layer {
public:
    static constexpr const char* LAYER_NAME = "TitleScene";
    static constexpr const char* LAYOUT_FILE = "TitleScene.csb";

    // A new scene holding a new title layer.
    static vq::Scene* createScene();
    static TitleScene* create();
    bool init() override;

    // The loaded layout.
    virtual vq::Node* getMainNode() const;
    virtual void setMainNode(vq::Node* mainNode);
    // The start tap has been taken; also blocks taps until the music starts.
    virtual bool getIsStarted() const;
    virtual void setIsStarted(bool isStarted);

protected:
    TitleScene() = default;

private:
    vq::RefPtr<vq::Node> _mainNode;
    bool _isStarted = true;
};

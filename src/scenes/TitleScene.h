#pragma once

#include "engine/base/RefPtr.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Layer.h"

namespace vq {
class Event;
class Scene;
} // namespace vq

// The first screen after launch: the title artwork with the version and a
// blinking start prompt, the title music, a share and an information button.
// A tap starts the game through the loading scene at the place the save
// names. The layer is named "TitleScene"; dialogs and the back key find it by
// that name.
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

    // The effects "ui_ok", "ui_cancel" and the music "title".
    void preloadSound();
    // Leaves the title for the loading scene behind a fade of fadeTime seconds,
    // toward the part the play slot was left in.
    void changeNextScene(float fadeTime);
    // The back key: closes an open dialog, else asks whether to quit.
    void onKeyReleased(vq::KeyCode key, vq::Event* event);

    void onEnterTransitionDidFinish() override;

protected:
    TitleScene() = default;

private:
    void onStartTouched();
    void wireButtons(vq::Node* root);
    // Saves what the title knows and ends the program.
    void quitGame();

    vq::RefPtr<vq::Node> _mainNode;
    bool _isStarted = true;
    bool _isQuitting = false;
};

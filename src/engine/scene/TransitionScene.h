#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace vq {

// A scene that shows the change from the running scene to a new one over a
// given time, then hands the new scene to the director. The outgoing scene
// gets onExitTransitionDidStart at the start and onExit at the end; the
// incoming one onEnter at the start and onEnterTransitionDidFinish (once)
// at the end. Subclasses draw both scenes from getProgress() (0..1).
class TransitionScene : public Scene {
public:
    virtual bool initWithDuration(float duration, Scene* incoming);

    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }
    float getDuration() const { return _duration; }
    float getProgress() const { return _progress; }
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

    // Driven by the transition's own action.
    void setProgress(float progress);
    // Ends the transition now; the director switches to the incoming scene.
    void finish();

protected:
    TransitionScene() = default;
    ~TransitionScene() override;

    // Draws both scenes at the current progress; the default shows the
    // outgoing scene for the first half and the incoming one for the second.
    virtual void drawScenes(Renderer* renderer, const AffineTransform& parentTransform);

private:
    friend class Director;

    void update(float dt) override;

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    float _duration = 0;
    float _progress = 0;
    double _elapsed = 0;
    bool _finished = false;
};

} // namespace vq

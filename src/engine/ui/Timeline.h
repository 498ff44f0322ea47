#pragma once

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/LayoutData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vq::ui {

// The animation of a layout file: key-frame tracks over its node tree, at 60
// frames per second. It is an action: run it on the layout's root node
// (root->runAction(timeline)) and it is stepped with every other action; it
// stays on the node until stopped, idle when not playing.
//
// The last-frame callback runs once each time playback reaches the end
// frame: once for a single play (playback then stops on the end frame), once
// per round when looping (playback goes on from the start frame).
class Timeline : public Action {
public:
    // nullptr when data is null.
    static Timeline* create(LayoutDataPtr data);
    bool init(LayoutDataPtr data);

    // Plays from `start` to the last frame (or to `end`).
    void gotoFrameAndPlay(int start, bool loop);
    void gotoFrameAndPlay(int start, int end, bool loop);
    // Shows one frame and stops there.
    void gotoFrameAndPause(int frame);
    // Plays a named range of the file; false (logged) when there is none.
    bool play(const std::string& animationName, bool loop);
    bool isAnimationInfoExists(const std::string& animationName) const;
    void pause() { _playing = false; }
    void resume();
    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }

    int getCurrentFrame() const;
    int getStartFrame() const { return _start; }
    int getEndFrame() const { return _end; }
    // The file's last frame.
    int getDuration() const { return _data ? _data->timeline.duration : 0; }
    void setTimeSpeed(float speed) { _speed = speed > 0 ? speed : 1; }
    float getTimeSpeed() const { return _speed; }

    void setLastFrameCallFunc(std::function<void()> callback) { _lastFrameCallback = std::move(callback); }
    void clearLastFrameCallFunc() { _lastFrameCallback = nullptr; }
    // Named frame events of the file, as playback passes their frame.
    void setFrameEventCallFunc(std::function<void(const std::string& name, int frame)> callback) {
        _frameEventCallback = std::move(callback);
    }

    // Action
    Timeline* clone() const override;
    Timeline* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

protected:
    Timeline() = default;
    void bind(Node* root);
    void apply(double frame);
    void fireEvents(int fromExclusive, int toInclusive);
    void reachedEnd();

    LayoutDataPtr _data;
    std::vector<RefPtr<Node>> _trackTargets; // one per track, null where the node is missing
    std::vector<int> _appliedImageKeys; // per track: the key whose picture is shown
    Node* _boundRoot = nullptr; // the running target (the action manager holds it)
    double _frame = 0;
    int _start = 0;
    int _end = 0;
    int _lastEventFrame = -1;
    uint64_t _generation = 0; // bumped by every goto, so a callback that restarts playback wins
    float _speed = 1;
    bool _playing = false;
    bool _loop = false;
    std::function<void()> _lastFrameCallback;
    std::function<void(const std::string&, int)> _frameEventCallback;
};

} // namespace vq::ui

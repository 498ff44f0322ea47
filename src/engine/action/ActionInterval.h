#pragma once

#include "engine/action/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace vq {

// An action that lasts a given time. A duration of zero or less completes at
// the first step. Time is kept in double precision and carried over exactly:
// an action of 0.5 s finishes on the frame where 0.5 s has gone by.
class ActionInterval : public FiniteTimeAction {
public:
    // Time left below this counts as none, so float frame times that add up
    // to a duration finish on that frame.
    static constexpr double TIME_EPSILON = 1e-6;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    double getElapsed() const { return _elapsed; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);

    double _elapsed = 0;
    bool _stepped = false;
};

// Does nothing for a while (inside sequences).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

// Runs its actions one after the other; each starts on its target when the
// one before it has finished (zero-length ones all in the same step).
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    template <typename... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double seconds) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

    size_t getActionCount() const { return _actions.size(); }

protected:
    Sequence() = default;

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _starts; // start time of each action
    size_t _current = 0;
    bool _currentStarted = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    template <typename... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double seconds) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    Spawn() = default;

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<bool> _finished;
};

// Runs an action a number of times (up to 4294967295). A zero-length action
// repeats within one step; past INSTANT_REPEAT_LIMIT repetitions the rest
// are dropped, so that a huge count of zero-length steps cannot hang a frame.
class Repeat : public ActionInterval {
public:
    static constexpr unsigned INSTANT_REPEAT_LIMIT = 1024;

    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double seconds) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    unsigned getTimes() const { return _times; }

protected:
    Repeat() = default;

private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _count = 0; // finished repetitions
};

// Runs an action again and again; never done. A zero-length action runs once a frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    void advanceTo(double seconds) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    RepeatForever() = default;

private:
    void run(double dt);

    RefPtr<FiniteTimeAction> _inner;
    double _innerElapsed = 0;
    double _driven = 0; // time handed in through advanceTo
};

// Moves by an offset. Several moves on one node add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy() = default;

    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override;

protected:
    MoveTo() = default;

private:
    Vec2 _endPosition;
};

// Scales to given factors (x and y).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;

protected:
    ScaleTo() = default;

    float _toX = 1, _toY = 1;       // the factors given
    float _startX = 1, _startY = 1;
    float _finalX = 1, _finalY = 1; // where this run ends
};

// Multiplies the scale at the start by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

protected:
    ScaleBy() = default;
};

// Turns to an angle (clockwise degrees) the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override;

protected:
    RotateTo() = default;

private:
    float _destination = 0;
    float _start = 0;
    float _delta = 0;
};

// Turns by an angle (clockwise degrees, negative for counter-clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    RotateBy() = default;

private:
    float _angle = 0;
    float _start = 0;
};

// Jumps `jumps` times over `delta`, each jump `height` points high.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    JumpBy() = default;

private:
    Vec2 _delta;
    float _height = 0;
    int _jumps = 1;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Fades the opacity to a value (0..255).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeTo() = default;

    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

// Tints the colour to an RGB value.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool init(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override;

protected:
    TintTo() = default;

private:
    Color3B _to;
    Color3B _from;
};

} // namespace vq

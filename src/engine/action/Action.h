#pragma once

#include "engine/base/Ref.h"

#include <cstdint>

namespace vq {

class Node;

// Something that changes a node over time. The action manager starts it on
// its target (startWithTarget), steps it once a frame (step) until isDone,
// then stops it. Actions are made by create() factories and copied with
// clone(); one instance runs on one target at a time.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // The action that undoes this one, or nullptr (logged) where there is none.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Ends the action early or after it is done; the target is let go.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Sets the state at t, 0 (start) to 1 (end).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;

private:
    friend class ActionManager;
    uint64_t _addedInFrame = 0; // the manager's frame in which it was added mid-step
};

// An action with a known duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

    // Brings the action to its state `seconds` after it started (clamped to
    // the duration). Composite actions drive their parts through this so
    // that long sequences and repeats keep exact time.
    virtual void advanceTo(double seconds);

protected:
    FiniteTimeAction() = default;

    float _duration = 0;
};

} // namespace vq

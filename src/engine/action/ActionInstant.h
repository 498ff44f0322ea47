#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

#include <functional>

namespace vq {

// An action that does its work once, at its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void advanceTo(double seconds) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;

private:
    bool _done = false;
};

// Calls a function (captures what it needs). The function may remove the
// target, stop actions or start new ones.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

protected:
    CallFunc() = default;

private:
    std::function<void()> _function;
};

// Removes the target from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }

    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

protected:
    RemoveSelf() = default;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;

protected:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }

    void update(float t) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;

protected:
    ToggleVisibility() = default;
};

// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);

    void update(float t) override;
    Place* clone() const override;
    Place* reverse() const override;

protected:
    Place() = default;

private:
    Vec2 _position;
};

// Sets the target's anchor point (used around scale and rotation effects).
class SetAnchorPoint : public ActionInstant {
public:
    static SetAnchorPoint* create(const Vec2& anchor);
    bool init(const Vec2& anchor);

    void update(float t) override;
    SetAnchorPoint* clone() const override;
    SetAnchorPoint* reverse() const override;

protected:
    SetAnchorPoint() = default;

private:
    Vec2 _anchor;
};

} // namespace vq

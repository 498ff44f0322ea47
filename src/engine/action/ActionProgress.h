#pragma once

#include "engine/action/ActionInterval.h"

namespace vq {

class ProgressTimer;

// Changes a ProgressTimer's percentage linearly to a value; the value is
// reached exactly on the step where the duration is over. Percentages are
// taken as 0..100 (others are clamped, logged). On a target that is not a
// ProgressTimer the action logs once and does nothing for its duration.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ProgressTo* clone() const override;
    // nullptr (logged): where it started is only known when it runs.
    ProgressTo* reverse() const override;

    float getToPercentage() const { return _to; }

protected:
    ProgressTo() = default;

private:
    float _to = 0;
    float _from = 0;
    ProgressTimer* _timer = nullptr;
    bool _reportedTarget = false;
};

// Changes a ProgressTimer's percentage linearly from one value to another,
// whatever it showed before; like ProgressTo otherwise.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ProgressFromTo* clone() const override;
    // From the end value back to the start value.
    ProgressFromTo* reverse() const override;

    float getFromPercentage() const { return _from; }
    float getToPercentage() const { return _to; }

protected:
    ProgressFromTo() = default;

private:
    float _from = 0;
    float _to = 0;
    ProgressTimer* _timer = nullptr;
    bool _reportedTarget = false;
};

} // namespace vq

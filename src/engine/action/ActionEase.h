/*
 * Declares wrappers that run an interval action on a curved clock. The base class drives the inner
 * action and asks the subclass for the bent time through ease(); a subclass adds its curve and the
 * rate that shapes it.
 */
#pragma once

#include "engine/action/ActionInterval.h"

namespace vq {

// Runs an action with its time bent by an easing curve.
class ActionEase : public ActionInterval {
public:
    // Returns false for a null action. It has to succeed before the action is started, because the
    // other methods use the inner action without a check.
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(double seconds) override;

    ActionInterval* getInnerAction() const { return _inner.get(); }
    // The eased time for a linear time t (0..1).
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;

    // Driven by this wrapper alone while it runs; stepping it elsewhere at the same time would mix
    // two clocks.
    RefPtr<ActionInterval> _inner;
};

// Starts slowly: t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float t) const override;
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float getRate() const { return _rate; }

protected:
    EaseIn() = default;

private:
    // Positive and finite after init(); 1 means linear time.
    float _rate = 1;
};

// Ends slowly: t^(1/rate).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float t) const override;
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float getRate() const { return _rate; }

protected:
    EaseOut() = default;

private:
    // Used as the exponent 1 / _rate, so it must not be zero.
    float _rate = 1;
};

// Slow at both ends.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float t) const override;
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
    float getRate() const { return _rate; }

protected:
    EaseInOut() = default;

private:
    // Applied to each half of the time separately.
    float _rate = 1;
};

} // namespace vq

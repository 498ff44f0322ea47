/*
 * Gives actions their defaults: a plain action is done at once and ignores time, while a finite
 * one turns seconds into a fraction for update().
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace vq {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

void FiniteTimeAction::advanceTo(double seconds) {
    // Without a length there is nothing to divide by, so the end state is set directly.
    if (_duration <= 0) {
        update(1);
        return;
    }
    update(static_cast<float>(std::clamp(seconds / _duration, 0.0, 1.0)));
}

} // namespace vq

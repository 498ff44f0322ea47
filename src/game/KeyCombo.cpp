/*
 * Keeps the Kata count within COMBO_MAX and turns it into a Tan gain through GameSimulation.
 */
#include "game/KeyCombo.h"

#include "game/GameSimulation.h"

#include <algorithm>

int KeyCombo::pressKata() {
    _count = std::min(_count + 1, GameSimulation::COMBO_MAX);
    return _count;
}

KeyCombo::Spend KeyCombo::pressTan() {
    // Captured before the reset, since gain and isFull read _count.
    Spend spend{_count, gain(), isFull()};
    _count = 0;
    return spend;
}

float KeyCombo::gain() const { return GameSimulation::getTanAddProcess(_count); }

bool KeyCombo::isFull() const { return _count >= GameSimulation::COMBO_MAX; }

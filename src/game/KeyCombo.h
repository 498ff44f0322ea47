#pragma once

// The Kata and Tan keys' combo: each Kata press adds one up to the combo's
// top, a Tan press spends the combo as a gain of task progress (a critical
// one at the top) and starts it again. The scene plays the sounds and the
// floating marks; this holds the count and the rule.
class KeyCombo {
public:
    // What one Tan press spends.
    struct Spend {
        int combo = 0;     // the count it was pressed at
        float gain = 0.0f; // task progress for the hero (and, critical, each member)
        bool critical = false;
    };

    // One Kata press; the count after it.
    int pressKata();
    // One Tan press: the combo spent, the count back at 0.
    Spend pressTan();

    int count() const { return _count; }
    // The count as a save or a test sets it (not clamped: the scene's entry
    // always allowed any number, and the gain clamps).
    void setCount(int count) { _count = count; }
    // What a Tan press would give now.
    float gain() const;
    bool isFull() const;
    // The loudness factor of the key sounds at this count.
    float soundBoost() const { return static_cast<float>(_count) * 0.1f + 1.0f; }

private:
    int _count = 0;
};

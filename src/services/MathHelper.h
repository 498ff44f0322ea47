#pragma once

// Number helpers shared by the game.
class MathHelper {
public:
    // A uniform integer in [min, max], both ends included; the ends may come in
    // either order. Seeds a fresh generator per call: not for tight loops.
    static int getRandom(int min, int max);
};

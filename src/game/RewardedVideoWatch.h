#pragma once

#include "foundation/GameManager.h"

// A host that never reports back on a rewarded video must not hold the game
// for ever: fed the status and the time of each frame, this counts how long
// the status has stood at "asked" or "showing" and says when, past the
// bound, it is to be taken as an error.
class RewardedVideoWatch {
public:
    using Status = GameManager::RewardVideoStatus;
    // Seconds of game time.
    static constexpr float ASKED_WAIT = 20.0f;
    static constexpr float SHOWING_WAIT = 180.0f;

    // The bound for a status; 0 for one that waits for nobody.
    static float boundFor(Status status);
    // One frame: true when the status has now stood past its bound (the
    // watch then starts again, as for a status of none).
    bool step(Status status, float dt);

    float waited() const { return _waited; }

private:
    Status _status = Status::VIDEO_NONE; // the status the wait is counted for
    float _waited = 0.0f;                // seconds it has stood unchanged
};

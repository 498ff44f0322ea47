/*
 * Adds up frame times while one status lasts and starts from zero when it changes.
 */
#include "game/RewardedVideoWatch.h"

float RewardedVideoWatch::boundFor(Status status) {
    switch (status) {
    case Status::VIDEO_ASKED:
        return ASKED_WAIT;
    case Status::VIDEO_SHOWING:
        return SHOWING_WAIT;
    default:
        return 0.0f;
    }
}

bool RewardedVideoWatch::step(Status status, float dt) {
    if (status != _status) {
        _status = status;
        _waited = 0.0f;
    }
    const float bound = boundFor(status);
    if (bound <= 0.0f) {
        return false;
    }
    _waited += dt;
    if (_waited < bound) {
        return false;
    }
    // A caller still passing the old status is seen as a change next frame and gets a full new
    // wait.
    _status = Status::VIDEO_NONE;
    _waited = 0.0f;
    return true;
}

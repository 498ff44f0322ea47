/*
 * Checks the current state before each step, so a repeated call changes nothing.
 */
#include "game/PartFlow.h"

bool PartFlow::beginQuotaReveal() {
    if (_quota != Quota::NotMet) {
        return false;
    }
    _quota = Quota::Revealing;
    return true;
}

bool PartFlow::startClear() {
    if (_clear != Clear::Playing) {
        return false;
    }
    _clear = Clear::Started;
    return true;
}

void PartFlow::clearShown() {
    if (_clear == Clear::Started) {
        _clear = Clear::Shown;
    }
}

// Refuses only Finished, so the hand-on also goes through from Playing or Started.
bool PartFlow::finishClear() {
    if (_clear == Clear::Finished) {
        return false;
    }
    _clear = Clear::Finished;
    return true;
}

#pragma once

// Where a development part stands on its way out: the team quota's "next"
// button (revealed once the quota is met) and the clear the player confirms
// (started, its celebration on screen, handed on to the story). The scene
// plays the effects and the sounds; this holds the states and their order,
// so that a late timer or a second tap cannot run a step twice.
class PartFlow {
public:
    // The numbers are the scene's NormaClearProcess.
    enum class Quota : int {
        NotMet = 0,
        Revealing = 1, // the quota is met; the button's reveal plays
        Shown = 2,     // the button stands on screen
    };
    enum class Clear {
        Playing,
        Started,  // confirmed: no more hand-offs, no other way out
        Shown,    // the celebration is on screen: a tap may go on
        Finished, // the part is cleared and handed on
    };

    Quota quota() const { return _quota; }
    void setQuota(Quota quota) { _quota = quota; }
    // Starts the reveal once; false when it has started or ended before.
    bool beginQuotaReveal();

    Clear clear() const { return _clear; }
    bool isCleared() const { return _clear != Clear::Playing; }
    // The confirmed clear starts once; false afterwards.
    bool startClear();
    void clearShown();
    // A tap skips the rest of the celebration only while it shows.
    bool canSkipClear() const { return _clear == Clear::Shown; }
    // The hand-on runs once, by the timer or by a tap; false afterwards.
    bool finishClear();

private:
    Quota _quota = Quota::NotMet;
    Clear _clear = Clear::Playing;
};

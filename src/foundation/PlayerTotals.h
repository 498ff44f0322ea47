#pragma once

// The player's running totals: held by the registry while the game runs and
// by the common save record on disk, and copied between them whole.
struct PlayerTotals {
    int startDateTime = 0; // the first launch (seconds since 1970)
    int lastDateTime = 0;  // the last time the common record was saved
    double playTime = 0.0; // seconds played in all
    int drinkCount = 0;    // drinks the player owns
    int kataCount = 0;     // Kata presses in all
    int tanCount = 0;      // Tan presses in all
    int criticalCount = 0; // critical Tans in all
    int videoEndTime = 0;  // when the last rewarded video paid out (seconds since 1970; 0: never)

    bool operator==(const PlayerTotals&) const = default;
};

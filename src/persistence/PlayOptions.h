#pragma once

#include <algorithm>
#include <cmath>
#include <string>

// The options of the desktop-style story play that the phone dialog does not
// have. Speeds run from 0 (slowest) to 1 (fastest); 0.5 is the pace the
// scene scripts are written for.
struct PlayOptions {
    // A custom event sent when the player changes one of these options, so
    // a running scene applies it at once.
    static constexpr const char* EVENT_CHANGED = "velquor.play_options_changed";

    float textSpeed = 0.5f;
    float autoSpeed = 0.5f;
    // Of the message window's background; the text itself stays opaque.
    float windowOpacity = 1.0f;
    // On: the skip button and Ctrl skip everything (the phone game's skip).
    // Off: they skip only what was read before and stop at the first unread message.
    bool skipUnread = true;
    // On: the wheel, Page Up/Down and a swipe step back and forth through the
    // messages seen. Off: the wheel opens the history, as on the phone.
    bool rollback = true;
    // The size of the story's texts (message window, history, choices):
    // TEXT_SIZE_MEDIUM is the size the windows were laid out for.
    static constexpr int TEXT_SIZE_SMALL = 0;
    static constexpr int TEXT_SIZE_MEDIUM = 1;
    static constexpr int TEXT_SIZE_LARGE = 2;
    int textSize = TEXT_SIZE_MEDIUM;

    // Any number names a size: out of range is the medium one.
    static int knownTextSize(int textSize) {
        return textSize >= TEXT_SIZE_SMALL && textSize <= TEXT_SIZE_LARGE ? textSize : TEXT_SIZE_MEDIUM;
    }
    // How much a text designed at the medium size grows at this size: the
    // message window's font sizes (24, 28, 32 points) over the medium one.
    static float textScale(int textSize) {
        switch (knownTextSize(textSize)) {
        case TEXT_SIZE_SMALL:
            return 24.0f / 28.0f;
        case TEXT_SIZE_LARGE:
            return 32.0f / 28.0f;
        default:
            return 1.0f;
        }
    }

    // "en" or "ja" as the player chose it; empty until then (the system's locale decides).
    std::string language;

    // Any speed lands in 0..1; a value that is not a number is the default.
    static float clampUnit(float value, float fallback) {
        return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : fallback;
    }
    // How much longer (> 1) or shorter each letter's time gets at this text speed:
    // twice as slow at 0, a quarter of the time at 1.
    static float letterTimeFactor(float textSpeed) {
        const float s = clampUnit(textSpeed, 0.5f);
        return s <= 0.5f ? 2.0f - 2.0f * s : 1.0f - 1.5f * (s - 0.5f);
    }
    // The pause after a fully shown message before auto-advance steps on: a
    // base pause and a reading time per letter, both scaled by the speed
    // (twice as long at 0, 0.4 times at 1).
    static float autoAdvanceDelay(int letters, float autoSpeed) {
        const float s = clampUnit(autoSpeed, 0.5f);
        const float factor = s <= 0.5f ? 2.0f - 2.0f * s : 1.0f - 1.2f * (s - 0.5f);
        return factor * (AUTO_BASE_PAUSE + AUTO_PER_LETTER * static_cast<float>(std::max(letters, 0)));
    }
    static constexpr float AUTO_BASE_PAUSE = 1.0f;
    static constexpr float AUTO_PER_LETTER = 0.06f;
};

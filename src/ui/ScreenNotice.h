#pragma once

#include <string>
#include <vector>

// A short notice at the top of the screen: white text on a rounded dark
// panel that fades in, stays a few seconds and fades out, drawn above the
// running scene and kept across scene changes (it lives on the director's
// notification node). Notices asked for while one shows wait their turn; the
// same text already showing or waiting is not queued twice. Main thread only.
class ScreenNotice {
public:
    static void show(const std::string& text);
    // From here on, what the layers below ask to tell the player (a save that
    // failed, a desktop host's notice) is shown here. The application calls
    // it once at start; the layers below know nothing of the screen.
    static void listen();
    // The notice on screen first, then those waiting, in order.
    static std::vector<std::string> getTexts();

    // How a notice is timed and placed, in seconds and design points.
    static constexpr float FADE_IN_TIME = 0.25f;
    static constexpr float SHOW_TIME = 3.0f;
    static constexpr float FADE_OUT_TIME = 0.4f;
    static constexpr float TOP_MARGIN = 28.0f;
    // Beyond this many waiting notices a new one is dropped (and logged).
    static constexpr int MAX_WAITING = 8;

    // The name of the node that shows them, a child of the notification node.
    static constexpr const char* NODE_NAME = "ScreenNotice";
};

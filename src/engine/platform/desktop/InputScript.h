#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace vq {

// One scripted input event, played at the start of its frame (before the
// frame's update), so that the frame's picture already shows its effect.
struct InputEvent {
    enum class Type {
        TAP,           // touch began and ended at a design point on the same frame
        KEY_BACK,      // the back key (Escape)
        KEY_BACKSPACE, // deletes a letter in a focused text field, else the back key
        KEY_RETURN,    // Return in a focused text field
        BACKGROUND,    // the application goes to the background
        FOREGROUND,    // and comes back
        TEXT,          // typed (committed) text for the focused text field
        KEY,           // any other key the game sees (keyCode), pressed and released, or held down or let go
        WHEEL,         // the mouse wheel turned by notches (positive away from the player) over a point
    };
    enum class KeyPhase { PRESS, DOWN, UP };
    int frame = 0; // counted from 1
    Type type = Type::TAP;
    Vec2 point;       // TAP: design points
    std::string text; // TEXT: UTF-8
    int keyCode = 0;  // KEY: a KeyCode
    KeyPhase keyPhase = KeyPhase::PRESS;
    float notches = 0; // WHEEL
    int line = 0;     // where it stands in the file, for messages
};

// A file of scripted input, one event a line:
//   FRAME tap X Y | FRAME key back|backspace|return | FRAME background |
//   FRAME foreground | FRAME text STRING |
//   FRAME key NAME [down|up]   (NAME: space, ctrl, shift, alt, a-z, 0-9, f1-f12;
//                               no phase: pressed and released at once) |
//   FRAME wheel NOTCHES [X Y]  (at the middle of the screen without a point)
// Blank lines and lines starting with '#' are skipped. STRING is the rest of
// the line after one space, as it stands.
class InputScript {
public:
    // Parses the whole text; on any malformed line returns false with one
    // message per bad line ("line N: ...") and keeps no events.
    bool parse(const std::string& contents, std::vector<std::string>& errors);
    // Reads and parses a file (any path; scripted input is not an asset).
    bool loadFile(const std::string& path, std::vector<std::string>& errors);

    // Every event, ordered by frame (file order within a frame).
    const std::vector<InputEvent>& getEvents() const { return _events; }
    // The events of one frame, in file order.
    std::vector<InputEvent> eventsForFrame(int frame) const;
    int getLastFrame() const { return _events.empty() ? 0 : _events.back().frame; }

private:
    std::vector<InputEvent> _events;
};

} // namespace vq

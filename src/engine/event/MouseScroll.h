#pragma once

#include "engine/base/Geometry.h"

namespace vq {

// The mouse wheel (or a touchpad's two-finger scroll) on the desktop. Phones
// have none, so it travels as a custom event: EVENT_NAME, with a MouseScroll
// as the event's user data, alive for the dispatch only.
struct MouseScroll {
    static constexpr const char* EVENT_NAME = "vq.mouse_scroll";

    Vec2 location;     // the pointer, in design points
    float notches = 0; // how far the wheel turned: positive away from the player (towards earlier content)
};

} // namespace vq

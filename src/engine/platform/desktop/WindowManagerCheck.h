#pragma once

struct SDL_Window;

namespace vq {

// Whether a window manager looks after the window. On X11 one names itself
// on the root window (_NET_SUPPORTING_WM_CHECK); without one nobody answers a
// full-screen request. Other video drivers are taken to have one.
bool hasWindowManager(SDL_Window* window);

} // namespace vq

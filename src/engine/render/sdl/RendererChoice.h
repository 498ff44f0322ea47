#pragma once

#include <string>

struct SDL_Renderer;

namespace vq {

// Which of SDL's renderers a window should draw with, and why (for the log).
struct RendererChoice {
    bool software = false;
    std::string reason;
    // Check an OpenGL renderer for a software rasteriser behind it (not when asked for by name).
    bool checkGl = true;
};

// Software when asked for (VELQUOR_RENDERER=software, SDL_RENDER_DRIVER=software,
// LIBGL_ALWAYS_SOFTWARE) or when the machine has no GPU device: OpenGL there
// is Mesa's software rasteriser, which costs about 70 MiB and a thread per
// core for what SDL's software renderer draws alone. Otherwise the
// accelerated renderer, which the caller still checks with softwareGlName.
RendererChoice chooseWindowRenderer();

// The name of the software rasteriser behind an OpenGL renderer ("llvmpipe"),
// or "" for a real GPU or a renderer that is not OpenGL.
std::string softwareGlName(SDL_Renderer* renderer);

} // namespace vq

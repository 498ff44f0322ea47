#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace vq::ui {

// A picture found by name: a sprite-frame of the frame cache by that name
// first, else a picture file through the texture cache (the same rule
// sprites follow).
struct Picture {
    RefPtr<Texture2D> texture;
    Rect rect;  // inside the texture, pixels, origin top left
    Size size;  // the untrimmed picture size in points
    Vec2 offset; // of the trimmed rect's centre from the untrimmed centre, points, y up
};

// False (nothing logged: callers log with their context) when the name is
// neither a frame nor a readable picture file.
bool findPicture(const std::string& name, Picture& out);

} // namespace vq::ui

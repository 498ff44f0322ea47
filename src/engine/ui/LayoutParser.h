#pragma once

#include "engine/ui/LayoutData.h"

#include <string>

namespace vq::ui {

// Reads the text of a layout file into LayoutData. A file that is not JSON,
// has no "root" object or names another format is refused (false, logged).
// Inside a good file every unknown node type, unknown key, wrong-typed value
// or broken key frame is logged with the file name and left out, so that one
// slip in a hand-edited file does not take the whole screen down.
class LayoutParser {
public:
    static bool parse(const std::string& text, const std::string& context, LayoutData& out);

    // The node types the format knows ("Node", "Sprite", "Panel", ...).
    static bool isKnownType(const std::string& type);
};

} // namespace vq::ui

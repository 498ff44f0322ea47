#pragma once

#include "engine/scene/Node.h"

namespace vq {

// A node the size of the design area, placed by its lower-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

} // namespace vq

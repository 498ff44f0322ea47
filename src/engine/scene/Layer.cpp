/*
 * Builds a node sized to the director's window size, with its anchor in the middle but its
 * position read from the lower-left corner.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"
#include "engine/base/Ref.h"

#include <new>

namespace vq {

Layer* Layer::create() { return initAutoreleased(new (std::nothrow) Layer()); }

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace vq

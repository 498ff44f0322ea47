/*
 * Builds a node whose content size is the window size read once at init; its middle anchor is left
 * out of its position.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"
#include "engine/base/Ref.h"

#include <new>

namespace vq {

Scene* Scene::create() { return initAutoreleased(new (std::nothrow) Scene()); }

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace vq

#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

namespace vq {
class Node;
} // namespace vq

// Loading a save slot from outside a story part (the title, the chapter
// select): the load screen, and the one place where such a load starts the
// story at the slot's position.
namespace SlotStart {

// Starts the story at a slot's position; false when it cannot.
bool startPosition(const std::string& position);
// Adds a "ロード" button of that size to parent at point (its centre) that
// opens the load screen on screen (the scene's layer); `blocked` is asked
// first (a scene on its way out opens nothing).
void addLoadButton(vq::Node* parent, vq::Node* screen, const vq::Vec2& point, const vq::Size& size,
                   std::function<bool()> blocked);

} // namespace SlotStart

#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

namespace vq {
class Image;
class Sprite;
} // namespace vq

// The small picture of the stage a save slot keeps: the frame as it is drawn,
// shrunk to THUMB_WIDTH points wide (240 x 426 on the tall screen) and stored
// as a JPEG, and the sprite a slot shows it with.
namespace SaveLoadPicture {

constexpr int THUMB_WIDTH = 240;
constexpr int JPEG_QUALITY = 80;

// Reads the next drawn frame and calls back on the main thread, at the start
// of the frame after, with its picture ("" when nothing is drawn or it cannot
// be read: the slot is then saved without one).
void take(std::function<void(const std::string& jpeg)> done);
// The frame shrunk by averaging (every pixel of it counts) and encoded.
std::string makeThumbnail(const vq::Image& frame);
// A sprite of the picture fitted into box, or nullptr for no or a broken picture.
vq::Sprite* makeSprite(const std::string& jpeg, const vq::Size& box);

} // namespace SaveLoadPicture

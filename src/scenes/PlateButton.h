#pragma once

#include "engine/base/Geometry.h"

namespace vq::ui {
class Button;
} // namespace vq::ui

// The small word buttons the title and the chapter select add in code (load,
// language): the dialogs' plate stretched to the size, its title in the
// chapter select's font at a size that fits the plate. Autoreleased.
vq::ui::Button* makePlateButton(const vq::Size& size, float titleScale);

#pragma once

#include "engine/base/Geometry.h"

#include <functional>

namespace vq {
class Node;
} // namespace vq

// A button that shows the game in its other language ("English" over the
// Japanese game, "日本語" over the English one), for the first screen, where
// no options dialog can be opened yet. It keeps the choice in the options of
// the common record, as the options dialog's language row does.
namespace LanguageButton {

// The name of the language a tap switches to, in that language.
const char* otherLanguageName();
// Adds the button of that size to parent at point (its centre); `blocked` is
// asked first (a scene on its way out switches nothing).
void add(vq::Node* parent, const vq::Vec2& point, const vq::Size& size, std::function<bool()> blocked);

} // namespace LanguageButton

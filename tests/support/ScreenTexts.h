#pragma once

// What a screen shows as text: every visible text, label, button caption and
// field (its placeholder while empty) under a node, with where it stands on
// the screen, so that a test can ask which of them are still in Japanese or
// run out of their panel.

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace vq {
class Node;
}

namespace vqtest {

struct ShownText {
    std::string name; // of the node that shows it
    std::string text;
    vq::Rect onScreen; // in world coordinates
};

// The visible texts under `root` (the root included), in tree order; empty texts are left out.
std::vector<ShownText> shownTexts(const vq::Node* root);
// Whether the text holds kana, kanji or full-width forms.
bool hasJapanese(const std::string& text);
// The world rectangle of a node's content.
vq::Rect worldRect(const vq::Node* node);

} // namespace vqtest

#pragma once

namespace vq {
class Node;
}

namespace vq::ui {

// Shows every text and button title under root that was set from an original
// (Text::setSourceString, Button::setTitleSource, the layouts' texts) again
// in the language now in force. Texts a caller set itself stay as they are.
void retranslateTree(Node* root);

} // namespace vq::ui

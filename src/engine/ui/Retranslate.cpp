/*
 * Walks a node tree depth first, the parent before its children, and has each Text or Button found
 * show its kept original text again.
 */
#include "engine/ui/Retranslate.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vq::ui {

void retranslateTree(Node* root) {
    if (!root) {
        return;
    }
    if (auto* text = dynamic_cast<Text*>(root)) {
        text->retranslate();
    } else if (auto* button = dynamic_cast<Button*>(root)) {
        button->retranslate();
    }
    for (Node* child : root->getChildren()) {
        retranslateTree(child);
    }
}

} // namespace vq::ui

#pragma once

#include <string>
#include <vector>

namespace vq {
class Node;
} // namespace vq

// The message history viewer: a scrollable list of the backlog's entries,
// oldest first, opened scrolled to the newest. Each entry is "name:message"
// (a picked choice has an empty name); the name shows in 【】 and a long
// message grows its row. The close button, the back key (through the novel
// scene) and nothing else close it; the mouse wheel scrolls it on the desktop.
// While it is open the story below holds still: a message stops typing, timed
// effects and commands wait, and all of it goes on when the viewer closes.
//
// The viewer is the tree of LAYOUT_FILE, its root named LAYER_NAME, added on
// top of the parent the caller gives.
class BackLogLayer {
public:
    static constexpr const char* LAYOUT_FILE = "layers/BackLogLayer.csb";
    static constexpr const char* ITEM_LAYOUT_FILE = "layers/BackLogListItemLayer.csb";
    static constexpr const char* LAYER_NAME = "BackLogLayer";
    // Above everything else the story layer holds.
    static constexpr int Z_ORDER = 1000;
    // Points the list moves per notch of the mouse wheel.
    static constexpr float WHEEL_STEP = 90;

    // Splits an entry at its first ":" only, so a message that holds a colon
    // keeps all of it. False for an entry with no ":" (it is not listed).
    static bool splitEntry(const std::string& entry, std::string* name, std::string* message);

    // Builds the viewer, centred on the design resolution, and adds it to
    // parent. A message label may take heightFactor times its designed height.
    // Returns the viewer's root, or nullptr (logged) when its layout cannot be read.
    static vq::Node* open(vq::Node* parent, const std::vector<std::string>& entries, int heightFactor);
    // Plays "ui_cancel" and removes the viewer from parent; false when parent shows none.
    static bool close(vq::Node* parent);

private:
    // One row of the list, or nullptr when the item layout cannot be read.
    static vq::Node* createItem(const std::string& name, const std::string& message, int heightFactor);
};

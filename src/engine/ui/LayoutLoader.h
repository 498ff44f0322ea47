#pragma once

#include "engine/ui/LayoutData.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Timeline.h"

#include <string>

namespace vq {
class Node;
}

namespace vq::ui {

// Builds node trees and timelines from layout files (docs/layout-format.md).
// Files are found through FileUtils and parsed once; later loads of the same
// file reuse the parsed form (list items are built many times).
class LayoutLoader {
public:
    // The file's tree (autoreleased), or nullptr with a log line when the file
    // is missing or not a layout. Inside a good file, a missing picture, font,
    // nested layout or particle file is logged and leaves an empty node.
    static Node* createNode(const std::string& file);
    // The file's timeline, to be run on the tree made from the same file;
    // nullptr (logged) when the file is missing or not a layout. A file
    // without a timeline gives one of length 0.
    static Timeline* createTimeline(const std::string& file);

    // The parsed file (shared), or null (logged).
    static LayoutDataPtr loadData(const std::string& file);
    // Builds a tree from parsed data; `file` names it in log lines.
    static Node* createNodeFromData(const LayoutData& data, const std::string& file);
    // Forgets parsed files (after they changed on disk).
    static void purgeCache();
};

} // namespace vq::ui

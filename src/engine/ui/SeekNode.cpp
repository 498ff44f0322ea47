/*
 * Searches a node tree by name, depth first, with an explicit stack. A path is resolved by running
 * the same search once per segment, each starting from the node the previous one found, so a
 * segment may skip levels of the tree.
 */
#include "engine/ui/SeekNode.h"

#include "engine/scene/Node.h"

#include <vector>

namespace vq::ui {

namespace {

// Iterative, so that a deep tree cannot exhaust the stack.
Node* seekBelow(Node* root, const std::string& name, bool includeRoot) {
    if (!root) {
        return nullptr;
    }
    std::vector<Node*> stack;
    if (includeRoot) {
        stack.push_back(root);
    } else {
        const auto& children = root->getChildren();
        // Pushed in reverse, so that the first child is popped, and its whole subtree searched,
        // before the second.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (node->getName() == name) {
            return node;
        }
        const auto& children = node->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

} // namespace

Node* seekNodeByName(Node* root, const std::string& name) { return seekBelow(root, name, true); }

Node* findNodeByPath(Node* root, const std::string& path) {
    if (path.empty()) {
        return root;
    }
    Node* node = root;
    size_t begin = 0;
    bool first = true;
    while (node && begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(begin, end - begin);
        if (!segment.empty()) {
            // Only the first non-empty segment may match the start node itself. A match is final:
            // a later node of the same name is not tried when the rest of the path fails below
            // this one.
            node = seekBelow(node, segment, first);
            first = false;
        }
        begin = end + 1;
    }
    return node;
}

} // namespace vq::ui

#pragma once

#include <string>

namespace vq {
class Node;
}

namespace vq::ui {

// The first node named `name` in the tree under root, root included, depth
// first in child order (children of scroll views included); nullptr when
// there is none or root is null.
Node* seekNodeByName(Node* root, const std::string& name);

template <typename T>
T* seekByName(Node* root, const std::string& name) {
    return dynamic_cast<T*>(seekNodeByName(root, name));
}

// A path of names separated by '/', each looked up below the previous one
// ("PanelMain/SpriteStar"); a single name is seekNodeByName. "" gives root.
Node* findNodeByPath(Node* root, const std::string& path);

} // namespace vq::ui

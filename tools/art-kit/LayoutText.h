// Writing the makers' layout files ("velquor-layout", docs/layout-format.md)
// from a small tree of nodes whose keys are JSON text, always in the same
// order and spacing, so that a maker gives the same bytes on every run.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace art {

// One node of a layout: its keys as JSON text and its children.
struct LayoutNode {
    std::string keys;
    std::vector<LayoutNode> children;
};

inline std::string quoted(const std::string& s) { return "\"" + s + "\""; }

inline void writeLayoutNode(std::ostringstream& out, const LayoutNode& n, int depth) {
    const std::string pad(static_cast<size_t>(depth) * 2, ' ');
    out << pad << "{ " << n.keys;
    if (!n.children.empty()) {
        out << ",\n" << pad << "  \"children\": [\n";
        for (size_t i = 0; i < n.children.size(); ++i) {
            writeLayoutNode(out, n.children[i], depth + 2);
            out << (i + 1 < n.children.size() ? ",\n" : "\n");
        }
        out << pad << "  ] }";
    } else {
        out << " }";
    }
}

// The whole file: the header, the root and, when given, the timeline's JSON text.
inline std::string layoutText(const std::string& comment, const LayoutNode& root, const std::string& timeline = "") {
    std::ostringstream out;
    out << "{\n  \"format\": \"velquor-layout\",\n  \"version\": 1,\n  \"comment\": " << quoted(comment)
        << ",\n  \"root\":\n";
    writeLayoutNode(out, root, 2);
    if (!timeline.empty()) {
        out << ",\n  \"timeline\": " << timeline;
    }
    out << "\n}\n";
    return out.str();
}

} // namespace art

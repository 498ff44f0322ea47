#pragma once

#include <vector>

// The layout nodes the program looks up by name, per layout file: the
// contract between the code and the layout files of the content. A layout
// that lacks one of these still loads (the code logs the missing node and
// goes on without that part), so the content checker holds every layout to
// this table instead. A scene that looks a new node up adds its line here.
struct LayoutNodeRequirement {
    const char* file; // as the code loads it, e.g. "NovelScene.csb"
    const char* node; // the node name, looked up anywhere below the root
    const char* type; // the node type the code needs ("Button", "ListView", ...), or "" for any
};

const std::vector<LayoutNodeRequirement>& getLayoutContract();

// Names the code looks up that a layout may well lack: the debug panel of
// the development screen (debug builds only) and the second-half panel of
// the chapter list items that have one.
const std::vector<const char*>& getOptionalLayoutNodes();

#pragma once

// Helpers the dialog builders share: loading a dialog's layout, finding its
// nodes with a log line when one is missing, the close reaction and the
// placement on the calling scene.

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Widget.h"

#include <string>

namespace vq {
class Node;
}

namespace dialogparts {

// The layout's tree, or nullptr (the loader logs why).
vq::Node* loadLayout(const std::string& file);
// The same for a dialog that scenes find by its root's name: a root named
// otherwise is logged and renamed, so the back key still finds it.
vq::Node* loadDialogLayout(const std::string& file, const char* layerName);
// loadDialogLayout, then PanelDialog gets the theme's frame.
vq::Node* loadThemedDialog(const std::string& file, const char* layerName, int theme);

// A node the dialog needs; a missing one (or one of another kind) is logged
// once with the layout's name, and the caller goes on without that part.
template <typename T>
T* need(vq::Node* root, const std::string& name, const std::string& file) {
    T* node = vq::ui::seekByName<T>(root, name);
    if (!node) {
        vq::log("%s: %s is not found.", file.c_str(), name.c_str());
    }
    return node;
}

// "ui_cancel", then the layer leaves its parent.
void closeLayer(vq::Node* layer);
// A button handler that closes the layer on ENDED.
vq::ui::Widget::TouchCallback closeOnEnded(vq::Node* layer);
// Wires a button to a handler, when the button is there.
void wire(vq::Node* root, const std::string& name, const std::string& file, vq::ui::Widget::TouchCallback handler);

// Anchors the dialog's root at its middle, puts it at the centre of the
// parent's content size and adds it to the parent.
void centreAndAdd(vq::Node* parent, vq::Node* root);

// The design resolution the scenes place nodes by (the window's size until
// the launch has chosen one, as in tests that build a scene by hand).
vq::Size designSize();

// Plays a sound effect by its audio-list name.
void playSe(const char* name);

} // namespace dialogparts

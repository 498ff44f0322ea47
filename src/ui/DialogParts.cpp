/*
 * Loads dialog layouts, reacts to their buttons and places them on the calling scene. The three
 * loaders build on each other: the plain load, then the check of the root's name, then the theme's
 * frame, and a null from the first passes through the others. The handlers meet in closeLayer,
 * which plays the sound and removes the layer.
 */
#include "ui/DialogParts.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "foundation/AppDelegate.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"

namespace dialogparts {

vq::Node* loadLayout(const std::string& file) { return vq::ui::LayoutLoader::createNode(file); }

vq::Node* loadDialogLayout(const std::string& file, const char* layerName) {
    vq::Node* root = loadLayout(file);
    // A layout that failed to load skips the check and is returned as null.
    if (root && root->getName() != layerName) {
        vq::log("%s: the root is named \"%s\", not %s.", file.c_str(), root->getName().c_str(), layerName);
        root->setName(layerName);
    }
    return root;
}

vq::Node* loadThemedDialog(const std::string& file, const char* layerName, int theme) {
    vq::Node* root = loadDialogLayout(file, layerName);
    if (root) {
        // The panel argument is null when the layout has no such panel; need has logged that by
        // then.
        DialogManager::getInstance()->setDialogTheme(static_cast<DialogManager::DialogTheme>(theme),
                                                     need<vq::ui::Layout>(root, DialogManager::PANEL_DIALOG, file));
    }
    return root;
}

vq::Size designSize() {
    const vq::Size design = AppDelegate::_designResolutionSize;
    // Both sides must be above zero, so a size that is only half set also falls back to the
    // window's.
    return design.width > 0 && design.height > 0 ? design : vq::Director::getInstance()->getWinSize();
}

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

void closeLayer(vq::Node* layer) {
    playSe("ui_cancel");
    if (layer) {
        layer->removeFromParentAndCleanup(true);
    }
}

vq::ui::Widget::TouchCallback closeOnEnded(vq::Node* layer) {
    // The layer owns its buttons and so this handler: a plain pointer, as a
    // strong one would keep the layer alive through itself.
    return [layer](vq::Ref*, vq::ui::TouchEventType type) {
        // The other touch phases are ignored, so pressing alone does not close the dialog.
        if (type == vq::ui::TouchEventType::ENDED) {
            closeLayer(layer);
        }
    };
}

void wire(vq::Node* root, const std::string& name, const std::string& file, vq::ui::Widget::TouchCallback handler) {
    if (auto* widget = need<vq::ui::Widget>(root, name, file)) {
        widget->addTouchEventListener(std::move(handler));
    }
}

// The parent is used unchecked and must not be null.
void centreAndAdd(vq::Node* parent, vq::Node* root) {
    const vq::Size size = parent->getContentSize();
    root->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
    root->setPosition(size.width / 2, size.height / 2);
    parent->addChild(root);
}

} // namespace dialogparts

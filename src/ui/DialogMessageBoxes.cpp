// The one- and two-button message boxes.

#include "ui/DialogManager.h"

#include "engine/text/Translation.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "ui/DialogParts.h"

#include <algorithm>

namespace {

using dialogparts::need;

// Makes both kinds of message box from one layout that holds an OK and a Cancel button.
// buildMessageBox does the shared part and returns the nodes it found; createOKDialog then centres
// OK and switches Cancel off, while createConfirmDialog sets the two side by side. Positions are
// worked out from the size the caller asks for, not from the layout. A missing part is null and
// skipped, and only a missing root ends the build. The box joins the parent as the last step.
constexpr float kButtonWidth = 180;
// With centres 240 apart and a width of 180, the two buttons of a confirmation have a gap of 60
// between them.
constexpr float kButtonHeight = 96;
// The two buttons of a confirmation sit this far either side of the middle.
constexpr float kButtonSpread = 120;
// Taken off on the left and on the right, so a panel 540 wide leaves 480 for the text.
constexpr float kMessageMargin = 30;
constexpr float kMessageTop = 50;
// Room left under the message for the buttons.
constexpr float kMessageBottom = 220;

struct MessageBox {
    vq::Size size; // as asked, or taller where the message needs it
    vq::Node* root = nullptr;
    vq::ui::Layout* panel = nullptr;
    vq::ui::Button* ok = nullptr;
    vq::ui::Button* cancel = nullptr;
};

// Loads the box, themes it, sizes the panel and fills the message.
MessageBox buildMessageBox(DialogManager& manager, const std::string& message, DialogManager::DialogTheme theme,
                           const vq::Size& size) {
    const char* file = DialogManager::DIALOG_LAYOUT;
    MessageBox box;
    box.root = dialogparts::loadLayout(file);
    if (!box.root) {
        return box;
    }
    box.root->setName(DialogManager::DIALOG_LAYER);
    box.panel = need<vq::ui::Layout>(box.root, DialogManager::PANEL_DIALOG, file);
    box.ok = need<vq::ui::Button>(box.root, "ButtonOK", file);
    box.cancel = need<vq::ui::Button>(box.root, "ButtonCancel", file);
    manager.setDialogTheme(theme, box.panel, box.ok, box.cancel);
    box.size = size;
    if (auto* text = need<vq::ui::Text>(box.root, "TextMessage", file)) {
        // A message that wraps to more lines than the box was sized for makes
        // the box taller, so no line runs under the buttons or out of the frame.
        const float width = size.width - 2 * kMessageMargin;
        text->setTextAreaSize(vq::Size(width, 0));
        text->setSourceString(message);
        const vq::Label* label = text->getVirtualRenderer();
        const float needed = label ? static_cast<float>(label->getStringNumLines()) * label->getLineHeight() : 0;
        box.size.height = std::max(size.height, needed + kMessageBottom);
        text->setPosition(kMessageMargin, box.size.height - kMessageTop);
        text->setTextAreaSize(vq::Size(width, std::max(0.0f, box.size.height - kMessageBottom)));
    }
    if (box.panel) {
        box.panel->setContentSize(box.size);
    }
    for (vq::ui::Button* b : {box.ok, box.cancel}) {
        if (b) {
            b->setContentSize(vq::Size(kButtonWidth, kButtonHeight));
        }
    }
    return box;
}

} // namespace

vq::Node* DialogManager::createOKDialog(vq::Node* parent, const std::string& title, const std::string& message,
                                        ButtonHandler onOK, DialogTheme theme, const vq::Size& size) {
    if (!parent) {
        return nullptr;
    }
    MessageBox box = buildMessageBox(*this, message, theme, size);
    if (!box.root) {
        return nullptr;
    }
    const vq::Size& shown = box.size;
    if (!title.empty() && box.panel) {
        // A missing picture is logged by the cache and leaves an empty sprite.
        vq::Sprite* sprite = vq::Sprite::createWithSpriteFrameName(title);
        sprite->setName("SpriteTitle");
        box.panel->addChild(sprite);
        sprite->setPosition(shown.width / 2, shown.height - sprite->getContentSize().height);
    }
    if (box.ok) {
        box.ok->setPositionX(shown.width / 2);
        box.ok->setTitleText("OK");
        box.ok->addTouchEventListener(std::move(onOK));
    }
    if (box.cancel) {
        box.cancel->setEnabled(false);
        box.cancel->setVisible(false);
    }
    dialogparts::centreAndAdd(parent, box.root);
    return box.root;
}

vq::Node* DialogManager::createConfirmDialog(vq::Node* parent, const std::string& message, ButtonHandler onOK,
                                             ButtonHandler onCancel, DialogTheme theme, const vq::Size& size) {
    if (!parent) {
        return nullptr;
    }
    MessageBox box = buildMessageBox(*this, message, theme, size);
    if (!box.root) {
        return nullptr;
    }
    if (box.ok) {
        // At a width of 540, OK goes to x 390 and Cancel to x 150.
        box.ok->setPositionX(size.width / 2 + kButtonSpread);
        box.ok->addTouchEventListener(std::move(onOK));
    }
    if (box.cancel) {
        box.cancel->setPositionX(size.width / 2 - kButtonSpread);
        // An empty handler is replaced by one tied to this box's own root, so Cancel closes this
        // box and no other.
        box.cancel->addTouchEventListener(onCancel ? std::move(onCancel) : dialogparts::closeOnEnded(box.root));
    }
    dialogparts::centreAndAdd(parent, box.root);
    return box.root;
}

vq::Node* DialogManager::createConfirmDialog(vq::Node* parent, const std::string& message, ButtonHandler onOK,
                                             DialogTheme theme, const vq::Size& size) {
    // The nullptr becomes an empty handler, which selects the built-in closing on Cancel.
    return createConfirmDialog(parent, message, std::move(onOK), nullptr, theme, size);
}

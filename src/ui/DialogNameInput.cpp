// The hero-name input: the layout's text field gives way to a single-line
// edit box with the same place, font and maximum length.

#include "ui/DialogManager.h"

#include "engine/text/Translation.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "ui/DialogParts.h"

#include <cctype>

namespace {

using dialogparts::need;

constexpr const char* kEditBoxName = "InputNameBox";
constexpr float kFadeTime = 1.0f;
const vq::Color4B kPlaceholderColor(251, 176, 59, 255);
// The hint line once a name was refused: the placeholder's warm colour, at full strength.
const vq::Color4B kRefusedHintColor(255, 168, 96, 255);
// Blanks around a name, the ideographic space included, are never part of it.
std::string trimName(const std::string& text) {
    static const std::string kWideSpace = "\xE3\x80\x80";
    size_t begin = 0, end = text.size();
    for (bool moved = true; moved && begin < end;) {
        moved = false;
        if (std::isspace(static_cast<unsigned char>(text[begin]))) {
            ++begin, moved = true;
        } else if (text.compare(begin, kWideSpace.size(), kWideSpace) == 0) {
            begin += kWideSpace.size(), moved = true;
        }
        if (begin < end && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
            --end, moved = true;
        } else if (end - begin >= kWideSpace.size() &&
                   text.compare(end - kWideSpace.size(), kWideSpace.size(), kWideSpace) == 0) {
            end -= kWideSpace.size(), moved = true;
        }
    }
    return text.substr(begin, end - begin);
}

void addBackgroundEffect(vq::Node* root, const char* file) {
    auto* bg = need<vq::Node>(root, "PanelBg", file);
    if (!bg) {
        return;
    }
    vq::ParticleSystemQuad* effect = vq::ParticleSystemQuad::create(DialogManager::NAME_INPUT_PARTICLE);
    if (!effect) {
        vq::logWarning("%s: %s could not be read; the name input shows without it.", file, DialogManager::NAME_INPUT_PARTICLE);
        return;
    }
    effect->setName("BgEffect");
    effect->setAutoRemoveOnFinish(true);
    effect->setAnchorPoint(vq::Vec2(0, 0));
    const vq::Size design = dialogparts::designSize();
    effect->setPosition(design.width / 2, design.height / 2);
    bg->addChild(effect);
}

// The edit box in the text field's place, inside the panel.
void replaceTextField(vq::Node* root, vq::ui::Layout* panel, const std::string& defaultName,
                      const std::string& initialText, const char* file) {
    auto* field = need<vq::ui::TextField>(root, "InputNameField", file);
    if (!field || !panel) {
        return;
    }
    vq::ui::EditBox* box = vq::ui::EditBox::create(field->getContentSize(), "");
    box->setName(kEditBoxName);
    box->setAnchorPoint(field->getAnchorPoint());
    vq::Vec2 position = field->getPosition();
    if (field->getParent() && field->getParent() != panel) {
        position = panel->convertToNodeSpace(field->getParent()->convertToWorldSpace(position));
    }
    box->setPosition(position);
    box->setFontName(field->getFontName());
    box->setFontSize(field->getFontSize());
    box->setFontColor(field->getTextColor());
    box->setTextHorizontalAlignment(field->getTextHorizontalAlignment());
    box->setMaxLength(field->getMaxLength());
    box->setPlaceholderFontColor(kPlaceholderColor);
    box->setPlaceHolder(vq::tr(defaultName));
    box->setText(initialText);
    panel->addChild(box);
    field->setVisible(false);
    field->setEnabled(false);
}

// Looks for the dialog layer among the parent's direct children, then for the panel below it. The
// result is null when there is no parent or no open dialog.
vq::Node* nameInputPanel(vq::Node* parent) {
    vq::Node* layer = parent ? parent->getChildByName(DialogManager::DIALOG_LAYER) : nullptr;
    return layer ? vq::ui::seekNodeByName(layer, DialogManager::PANEL_DIALOG) : nullptr;
}

} // namespace

vq::Node* DialogManager::createNameInputDialog(vq::Node* parent, const std::string& defaultName, ButtonHandler onOK,
                                               const std::string& initialText) {
    if (!parent) {
        return nullptr;
    }
    const char* file = NAME_INPUT_LAYOUT;
    vq::Node* root = dialogparts::loadLayout(file);
    if (!root) {
        return nullptr;
    }
    root->setName(DIALOG_LAYER);
    addBackgroundEffect(root, file);
    auto* panel = need<vq::ui::Layout>(root, PANEL_DIALOG, file);
    replaceTextField(root, panel, defaultName, initialText, file);
    if (auto* ok = panel ? need<vq::ui::Button>(panel, "ButtonOK", file) : nullptr) {
        // Return in the field answers as OK does, while OK can be pressed.
        if (auto* box = vq::ui::seekByName<vq::ui::EditBox>(panel, kEditBoxName)) {
            box->addEventListener([ok, onOK](vq::ui::EditBox*, vq::ui::EditBox::EventType type) {
                if (type == vq::ui::EditBox::EventType::RETURN && ok->isEnabled() && onOK) {
                    onOK(ok, vq::ui::TouchEventType::ENDED);
                }
            });
        }
        ok->addTouchEventListener(std::move(onOK));
    }
    if (auto* fade = need<vq::Node>(root, "PanelFade", file)) {
        fade->setOpacity(255);
        fade->runAction(vq::Sequence::create(vq::FadeTo::create(kFadeTime, 0), vq::DelayTime::create(kFadeTime)));
    }
    dialogparts::centreAndAdd(parent, root);
    // The field is the dialog's one control: at a keyboard it takes the keys
    // once the dialog has faded in, so the player types the name without
    // clicking it first, while the keys that were stepping through the story
    // just before (Space, Return) do not land in it.
    auto* box = panel ? vq::ui::seekByName<vq::ui::EditBox>(panel, kEditBoxName) : nullptr;
    if (box && vq::IMEDispatcher::getInstance()->hasKeyboardAtHand()) {
        box->runAction(vq::Sequence::create(vq::DelayTime::create(kFadeTime),
                                            vq::CallFunc::create([box] { box->openKeyboard(); })));
    }
    return root;
}

// A missing dialog or box also gives an empty string, so the caller cannot tell that from a blank
// name.
std::string DialogManager::getHeroName(vq::Node* parent) const {
    vq::Node* panel = nameInputPanel(parent);
    auto* box = panel ? vq::ui::seekByName<vq::ui::EditBox>(panel, kEditBoxName) : nullptr;
    // A name of blanks only reads as empty, so the caller refuses it.
    return box ? trimName(box->getText()) : std::string();
}

void DialogManager::fadeoutDialog(vq::Node* parent, float time) {
    vq::Node* layer = parent ? parent->getChildByName(DIALOG_LAYER) : nullptr;
    if (vq::Node* fade = layer ? vq::ui::seekNodeByName(layer, "PanelFade") : nullptr) {
        // The opening fade may still be running; left alone, it would go on pulling the opacity to
        // 0 against the new fade to 255.
        fade->stopAllActions();
        fade->runAction(vq::Sequence::create(vq::FadeTo::create(time, 255), vq::DelayTime::create(time)));
    }
}

void DialogManager::refuseHeroName(vq::Node* parent, const std::string& reason) {
    vq::Node* panel = nameInputPanel(parent);
    if (auto* hint = panel ? vq::ui::seekByName<vq::ui::Text>(panel, "TextHint") : nullptr) {
        hint->setSourceString(reason);
        hint->setTextColor(kRefusedHintColor);
    }
}

// The manager's shared pieces: the singleton, the themes, closing and the
// small setters the story and the development game call on an open box.

#include "ui/DialogManager.h"

#include "engine/text/Translation.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "ui/DialogConfigCommit.h"
#include "ui/DialogParts.h"

#include <array>
#include <vector>

// Works on open dialogs without keeping a pointer to them: each call finds its box again by node
// name under the parent it is given, so a call for a box that has closed simply does nothing.
// Themes are turned into an index that picks a frame and a button image. For the back key, the
// scene's name decides which layers are tried, and the layer found is either closed or, for the
// options, handed to commitConfig so its values are stored first.
DialogManager* DialogManager::_instance = nullptr;
const vq::Size DialogManager::DEFAULT_DIALOG_SIZE{540, 300};

namespace {

// This table and kButtons share one index, and only the size of this one is checked, so both need
// the same length and the same order.
constexpr std::array<const char*, 3> kFrames = {
    "images/parts/common/common_dialog_frame1.png",
    "images/parts/common/common_dialog_frame2.png",
    "images/parts/common/common_dialog_frame3.png",
};
constexpr std::array<const char*, 3> kButtons = {
    "images/parts/common/common_dialog_btn1.png",
    "images/parts/common/common_dialog_btn2.png",
    "images/parts/common/common_dialog_btn3.png",
};

size_t themeIndex(DialogManager::DialogTheme theme) {
    const int value = static_cast<int>(theme);
    // A value outside the table falls back to the first theme: -1 and 3 both give index 0.
    return value >= 0 && value < static_cast<int>(kFrames.size()) ? static_cast<size_t>(value) : 0;
}

// The named node inside parent's DialogLayer / PanelDialog, or nullptr.
template <typename T>
T* findInDialog(vq::Node* parent, const std::string& name) {
    if (!parent) {
        return nullptr;
    }
    // Only the general dialog layer is searched. The help, options, award and information dialogs
    // have layer names of their own, so the setters below do not reach them.
    vq::Node* layer = parent->getChildByName(DialogManager::DIALOG_LAYER);
    vq::Node* panel = layer ? vq::ui::seekNodeByName(layer, DialogManager::PANEL_DIALOG) : nullptr;
    return panel ? vq::ui::seekByName<T>(panel, name) : nullptr;
}

// The layer the back key acts on in a scene of that name, before DialogLayer.
vq::Node* backKeyCandidate(vq::Node* scene) {
    const std::string& name = scene->getName();
    static const std::vector<const char*> kTitle = {DialogManager::GAME_INFO_LAYER};
    static const std::vector<const char*> kChapterOrGame = {DialogManager::CONFIG_LAYER, DialogManager::HELP_LAYER,
                                                            DialogManager::AWARD_LAYER};
    static const std::vector<const char*> kNovel = {DialogManager::CONFIG_LAYER};
    static const std::vector<const char*> kNone;
    const std::vector<const char*>& layers = name == "TitleScene"                           ? kTitle
                                             : name == "ChapterScene" || name == "GameScene" ? kChapterOrGame
                                             : name == "NovelScene"                          ? kNovel
                                                                                             : kNone;
    // The order in each list is the priority. The options come before the help because the help
    // can open them on top of itself.
    for (const char* layer : layers) {
        if (vq::Node* found = scene->getChildByName(layer)) {
            return found;
        }
    }
    // Also the answer for a scene whose name is in none of the lists; nullptr means that no dialog
    // is open that the back key could act on.
    return scene->getChildByName(DialogManager::DIALOG_LAYER);
}

} // namespace

DialogManager* DialogManager::getInstance() {
    if (!_instance) {
        _instance = new DialogManager();
    }
    return _instance;
}

void DialogManager::deleteInstance() {
    delete _instance;
    // Cleared so that the next getInstance() makes a new manager. Pointers fetched before this
    // call must not be used any more.
    _instance = nullptr;
}

DialogManager::~DialogManager() = default;

std::string DialogManager::getDialogThemePath(DialogTheme theme) const { return kFrames[themeIndex(theme)]; }

std::string DialogManager::getDialogThemeBtnPath(DialogTheme theme) const { return kButtons[themeIndex(theme)]; }

void DialogManager::setDialogTheme(DialogTheme theme, vq::ui::Layout* panel, vq::ui::Button* okButton,
                                   vq::ui::Button* cancelButton) {
    const std::string frame = getDialogThemePath(theme);
    const std::string button = getDialogThemeBtnPath(theme);
    if (panel) {
        panel->setBackGroundImage(frame);
    }
    // Either button may be null, which is how the shorter overload themes a panel alone. The frame
    // image doubles as the button's other two textures.
    for (vq::ui::Button* b : {okButton, cancelButton}) {
        if (b) {
            b->loadTextures(button, frame, frame);
        }
    }
}

void DialogManager::setDialogTheme(DialogTheme theme, vq::ui::Layout* panel) {
    setDialogTheme(theme, panel, nullptr, nullptr);
}

void DialogManager::closeDialog(vq::Node* parent) {
    if (!parent) {
        return;
    }
    // Takes away the general dialog layer only and stores nothing, so it is not a way to leave the
    // options.
    if (vq::Node* layer = parent->getChildByName(DIALOG_LAYER)) {
        layer->removeFromParentAndCleanup(true);
    }
}

// The result tells whether a dialog was there, not whether it closed. A box without a usable Close
// button stays open and still gives true, so the caller can tell it from a scene with no dialog at
// all.
bool DialogManager::closeNonConfirmDialog(vq::Node* scene) {
    if (!scene) {
        return false;
    }
    vq::Node* layer = backKeyCandidate(scene);
    if (!layer) {
        return false;
    }
    vq::Node* panel = vq::ui::seekNodeByName(layer, PANEL_DIALOG);
    auto* close = panel ? vq::ui::seekByName<vq::ui::Button>(panel, "ButtonClose") : nullptr;
    // The back key may do only what the player could do by tapping: a Close button that is
    // missing, hidden or disabled also blocks the key.
    if (close && close->isVisible() && close->isEnabled()) {
        if (layer->getName() == CONFIG_LAYER) {
            // Leaving the options by the back key keeps what was set, as Close does.
            dialogparts::commitConfig(layer);
        } else {
            dialogparts::closeLayer(layer);
        }
    }
    return true;
}

// This setter and the ones after it ignore a missing dialog or a missing widget, so a caller need
// not check first, but it also gets no sign that nothing changed.
void DialogManager::setEnableButton(vq::Node* parent, const std::string& buttonName, bool enabled) {
    if (auto* button = findInDialog<vq::ui::Button>(parent, buttonName)) {
        button->setEnabled(enabled);
    }
}

void DialogManager::setVisibleButton(vq::Node* parent, const std::string& buttonName, bool visible) {
    if (auto* button = findInDialog<vq::ui::Button>(parent, buttonName)) {
        button->setVisible(visible);
    }
}

void DialogManager::setTitleStringButton(vq::Node* parent, const std::string& buttonName, const std::string& title) {
    if (auto* button = findInDialog<vq::ui::Button>(parent, buttonName)) {
        button->setTitleSource(title);
    }
}

void DialogManager::setMessage(vq::Node* parent, const std::string& text) {
    // The message widget has a fixed name, so a layout that is to take messages must have a text
    // called this inside its panel.
    if (auto* message = findInDialog<vq::ui::Text>(parent, "TextMessage")) {
        message->setSourceString(text);
    }
}

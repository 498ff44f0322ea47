#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

#include <string>

namespace vq {
class Node;
}
namespace vq::ui {
class Button;
class Layout;
} // namespace vq::ui

// Builds every modal panel of the game from its layout file: message boxes
// with one or two buttons, the hero-name input, the options dialog, the help
// pages, the information dialog, the award list and the award banner.
//
// The manager keeps no state of its own: an open dialog is a layer in the
// scene tree, added to the node the caller passes (its scene's main layer),
// and it is closed by removing that layer again. Scenes find the open
// dialogs by the layer names below. A missing layout or node is logged and
// the dialog is built without that part; nothing here crashes on bad assets.
// Main thread only.
class DialogManager {
public:
    // The three looks of a dialog: a frame picture (panel background, and the
    // pressed and disabled picture of its buttons) and a button picture.
    // Any other value reads as theme 0.
    enum DialogTheme : int {
        DIALOG_THEME_0 = 0,
        DIALOG_THEME_1 = 1,
        DIALOG_THEME_2 = 2,
    };

    // A button handler: the engine's touch callback. It hears every phase and
    // decides itself to act on ENDED and to close the dialog (closeDialog).
    using ButtonHandler = vq::ui::Widget::TouchCallback;

    // Root layer names: message boxes and the name input, the options, the
    // help pages, the information dialog, the award list, the award banner.
    static constexpr const char* DIALOG_LAYER = "DialogLayer";
    static constexpr const char* CONFIG_LAYER = "ConfigLayer";
    static constexpr const char* HELP_LAYER = "HelpLayer";
    static constexpr const char* GAME_INFO_LAYER = "GameInfoLayer";
    static constexpr const char* AWARD_LAYER = "AwardLayer";
    static constexpr const char* AWARD_GET_LAYER = "AwardGetLayer";
    // The panel inside every dialog that holds its content and buttons.
    static constexpr const char* PANEL_DIALOG = "PanelDialog";

    // Layout files.
    static constexpr const char* DIALOG_LAYOUT = "layers/DialogLayer.csb";
    static constexpr const char* NAME_INPUT_LAYOUT = "layers/NameInputLayer.csb";
    static constexpr const char* CONFIG_LAYOUT = "layers/ConfigLayer.csb";
    static constexpr const char* HELP_LAYOUT = "layers/HelpLayer.csb";
    static constexpr const char* CHAPTER_HELP_LAYOUT = "layers/helps/ChapterHelpLayer.csb";
    static constexpr const char* GAME_HELP_LAYOUT = "layers/helps/GameHelpLayer.csb";
    static constexpr const char* GAME_INFO_LAYOUT = "layers/GameInfoLayer.csb";
    static constexpr const char* GAME_INFO_COPYRIGHT_LAYOUT = "layers/GameInfoCopyrightLayer.csb";
    static constexpr const char* AWARD_LAYOUT = "layers/AwardLayer.csb";
    static constexpr const char* AWARD_LIST_ITEM_LAYOUT = "layers/AwardListItemLayer.csb";
    static constexpr const char* AWARD_GET_LAYOUT = "layers/AwardGetLayer.csb";
    static constexpr const char* LICENSE_FILE = "data/license.txt";
    static constexpr const char* NAME_INPUT_PARTICLE = "images/anime/effects/ChapterBgParticle.plist";

    // The size callers give message boxes most often.
    static const vq::Size DEFAULT_DIALOG_SIZE; // 540 x 300

    static DialogManager* getInstance();
    static void deleteInstance();

    virtual ~DialogManager();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // Themes. The paths are sprite-frame names (also picture files).
    std::string getDialogThemePath(DialogTheme theme) const;
    std::string getDialogThemeBtnPath(DialogTheme theme) const;
    // The panel's background becomes the frame picture; each button given
    // (null ones are skipped) gets the button picture as its normal image and
    // the frame picture as its pressed and disabled images.
    void setDialogTheme(DialogTheme theme, vq::ui::Layout* panel, vq::ui::Button* okButton,
                        vq::ui::Button* cancelButton);
    void setDialogTheme(DialogTheme theme, vq::ui::Layout* panel);

    // Message boxes. Each returns the dialog layer added to parent (named
    // DIALOG_LAYER), or nullptr when parent is null or the layout is unusable.
    //
    // One button "OK": title is a sprite-frame name shown at the top of the
    // panel ("" for none).
    vq::Node* createOKDialog(vq::Node* parent, const std::string& title, const std::string& message,
                             ButtonHandler onOK, DialogTheme theme = DIALOG_THEME_0,
                             const vq::Size& size = DEFAULT_DIALOG_SIZE);
    // OK and Cancel. Without a cancel handler, Cancel closes the box itself
    // ("ui_cancel" and removal).
    vq::Node* createConfirmDialog(vq::Node* parent, const std::string& message, ButtonHandler onOK,
                                  ButtonHandler onCancel, DialogTheme theme = DIALOG_THEME_0,
                                  const vq::Size& size = DEFAULT_DIALOG_SIZE);
    vq::Node* createConfirmDialog(vq::Node* parent, const std::string& message, ButtonHandler onOK,
                                  DialogTheme theme = DIALOG_THEME_0, const vq::Size& size = DEFAULT_DIALOG_SIZE);

    // The hero-name input (a layer named DIALOG_LAYER): a single-line edit box
    // "InputNameBox" with the layout's maximum length, the default name as its
    // placeholder and initialText as its text (a player who never chose a name
    // starts from an empty field, so that OK never accepts a stand-in by
    // accident), fading in from black. onOK is the OK button's handler.
    vq::Node* createNameInputDialog(vq::Node* parent, const std::string& defaultName, ButtonHandler onOK,
                                    const std::string& initialText = std::string());
    // The text of the open name input's edit box, or "" when there is none.
    std::string getHeroName(vq::Node* parent) const;
    // Says in the open name input's hint line why the name was refused.
    void refuseHeroName(vq::Node* parent, const std::string& reason);
    // Fades the open name input to black over time (then holds as long).
    void fadeoutDialog(vq::Node* parent, float time);

    // The options dialog (volumes, flash effects, frame rate).
    vq::Node* createConfigDialog(vq::Node* parent, DialogTheme theme = DIALOG_THEME_0);
    // The help pages: the chapter help on "ChapterScene", else the game help.
    vq::Node* createHelpDialog(vq::Node* parent, DialogTheme theme = DIALOG_THEME_0);
    // The information dialog with "data/license.txt" in a scroll view.
    vq::Node* createInfoDialog(vq::Node* parent, DialogTheme theme = DIALOG_THEME_0);
    // The award list with the count of awards got and the share button.
    vq::Node* createAwardDialog(vq::Node* parent, DialogTheme theme = DIALOG_THEME_0);
    // Announces the first award waiting at state 7 with a banner that slides
    // in from the top, then the next one, one after the other. Returns the
    // banner, or nullptr when nothing is waiting or a banner already shows
    // on parent (so it may be called every frame).
    vq::Node* createAwardNotify(vq::Node* parent);

    // Removes parent's child DIALOG_LAYER, if there is one.
    void closeDialog(vq::Node* parent);
    // The back key: closes the scene's topmost dialog that has a usable close
    // button. True when a dialog is open (closed or not: a confirmation must
    // be answered with its own buttons), false when none is.
    bool closeNonConfirmDialog(vq::Node* scene);

    // On the named button inside DIALOG_LAYER / PanelDialog, when found.
    void setEnableButton(vq::Node* parent, const std::string& buttonName, bool enabled);
    void setVisibleButton(vq::Node* parent, const std::string& buttonName, bool visible);
    void setTitleStringButton(vq::Node* parent, const std::string& buttonName, const std::string& title);
    // Sets TextMessage inside DIALOG_LAYER / PanelDialog, when found.
    void setMessage(vq::Node* parent, const std::string& text);

    // The text the award list's share button sends for a collection rate.
    static std::string getAwardShareText(int got, int total);

protected:
    DialogManager() = default;

private:
    static DialogManager* _instance;
};

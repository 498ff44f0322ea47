#pragma once

#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

namespace vq {
class FiniteTimeAction;
class Node;
} // namespace vq

class ScriptCommand;

// Turns the inline effect commands of the message markup ([shake], [flash],
// [tint], [move], [zoom], [rotate], [jump], [se], [w]) into engine actions.
//
// Every effect is an instant call action: when a sequence reaches it, it
// starts its animation on the target node and the sequence goes on at once,
// so a run of effects starts together. Only [w] takes time in a sequence.
// Targets are looked up below the root the caller passes (the stage layout):
// PanelMain, PanelMain/PanelBg, PanelMain/PanelCharacter/CharMain and
// PanelMain/PanelFlashScreen. A missing target gives a do-nothing action.
//
// skip is true while the story fast-forwards: times drop to 0 (a tint keeps
// its time) and sounds and flashes are not built at all.
//
// Every builder returns an autoreleased action, never nullptr.
class ScriptActions {
public:
    using ActionList = std::vector<vq::RefPtr<vq::FiniteTimeAction>>;

    static ScriptActions* getInstance();
    static void deleteInstance();

    virtual ~ScriptActions() = default;
    ScriptActions(const ScriptActions&) = delete;
    ScriptActions& operator=(const ScriptActions&) = delete;

    // The actions of every command of a markup text, in text order (empty
    // when it has none). Parses the text through ScriptManager with clear set,
    // so the command index then holds this text.
    ActionList getActionListFromScript(const std::string& text, vq::Node* root, bool skip);
    // One command's action; an unknown name gives a do-nothing action.
    vq::FiniteTimeAction* getActionFromCommand(const ScriptCommand* command, vq::Node* root, bool skip);

    vq::FiniteTimeAction* getActionWait(const ScriptCommand* command, bool skip);
    vq::FiniteTimeAction* getActionShake(const ScriptCommand* command, vq::Node* root, bool skip);
    vq::FiniteTimeAction* getActionSe(const ScriptCommand* command);
    vq::FiniteTimeAction* getActionFlash(const ScriptCommand* command, vq::Node* root);
    vq::FiniteTimeAction* getActionTint(const ScriptCommand* command, vq::Node* root);
    vq::FiniteTimeAction* getActionMove(const ScriptCommand* command, vq::Node* root, bool skip);
    vq::FiniteTimeAction* getActionZoom(const ScriptCommand* command, vq::Node* root, bool skip);
    vq::FiniteTimeAction* getActionRotate(const ScriptCommand* command, vq::Node* root, bool skip);
    vq::FiniteTimeAction* getActionJump(const ScriptCommand* command, vq::Node* root, bool skip);

    // The instant action that does nothing (the stand-in for a command that
    // makes no effect), so that callers can always build a sequence.
    static vq::FiniteTimeAction* createNoAction();

protected:
    ScriptActions() = default;

private:
    static ScriptActions* _instance;
};

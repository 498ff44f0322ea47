// The story in the player's language: when the language changes while a
// message is on screen, its speaker and text are looked up again and laid out
// anew in the window, shown whole (as after a tap), without firing its
// effects, sounds or waits a second time; the history's entry for it follows.

#include "story/NovelScene.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/scene/Label.h"
#include "engine/text/Translation.h"
#include "engine/ui/Text.h"
#include "story/script/ScriptManager.h"

#include <algorithm>

void NovelScene::listenForLanguage() {
    auto* changed = vq::EventListenerCustom::create(vq::Translation::EVENT_CHANGED,
                                                    [this](vq::EventCustom*) { relayMessage(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(changed, this);
}

void NovelScene::relayMessage() {
    const int num = getEventNum();
    if (getIsLoadSkip() || num < 0 || num >= static_cast<int>(_eventList.size())) {
        return;
    }
    EventData* event = _eventList[static_cast<size_t>(num)];
    vq::Label* label = getLabelMessage();
    if (!event || event->getCommand() != "talk" || !label || label->getParent() != _nodes.panelText) {
        return;
    }
    ScriptManager* script = ScriptManager::getInstance();
    auto withoutPlaceholders = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    };
    auto* name = dynamic_cast<vq::ui::Text*>(_nodes.textCharName);
    // The history's newest entry is this message as it was shown: it follows too.
    const std::string speakerText = script->parseText(vq::Translation::sceneText(getSceneNo(), event->getArgs(1))).text;
    const bool historyHasIt = !_backLogList.empty() && name &&
                              _backLogList.back() == withoutPlaceholders(name->getString() + ":" + label->getString());
    if (name) {
        name->setString(speakerText);
    }
    const TextProcessType process = getTextProcess();
    // An aborting message steps on by itself from its own timing; a message
    // already acknowledged is no longer the one on screen.
    if (process == TEXT_ABORTED || process == TEXT_NONE) {
        return;
    }
    ParsedText parsed = boundMessage(vq::Translation::sceneText(getSceneNo(), event->getArgs(2)));
    label->stopAllActions();
    label->setString(parsed.text);
    _typewriter.setCommands(std::move(parsed.commands));
    setViewAcharCount(0);
    setTextProcess(TEXT_NONE);
    // One pass at once under both skips: every letter shows, no effect, wait
    // or sound of the message fires again, and the pass ends as TEXT_DONE.
    const bool skip = getIsSkip();
    setIsSkip(true);
    setIsLoadSkip(true);
    setEscapementEffect(0, "");
    setIsSkip(skip);
    setIsLoadSkip(false);
    if (historyHasIt) {
        _backLogList.back() = withoutPlaceholders(speakerText + ":" + label->getString());
    }
}

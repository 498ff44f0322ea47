// The story in the player's language and text size: when either changes
// while a message is on screen, its speaker and text are looked up again and
// laid out anew in the window, paged as the size needs and shown whole (as
// after a tap), without firing its effects, sounds or waits a second time;
// the history's entry for it follows. Choices on screen are laid out again
// in their rows the same way.

#include "story/NovelScene.h"

#include "engine/base/StringUtils.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/scene/Label.h"
#include "engine/text/Translation.h"
#include "engine/ui/Text.h"
#include "persistence/PlayOptions.h"
#include "story/script/ScriptManager.h"

#include <algorithm>

namespace {
int utf16Length(const std::string& text) { return static_cast<int>(vq::StringUtils::utf8ToUtf16(text).size()); }
} // namespace

void NovelScene::listenForTextSettings() {
    auto* language = vq::EventListenerCustom::create(vq::Translation::EVENT_CHANGED, [this](vq::EventCustom*) {
        relayMessage(false);
        relayChoices();
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(language, this);
    // Every option announces itself (a slider on each step): only a new text size lays the story out again.
    auto* options = vq::EventListenerCustom::create(PlayOptions::EVENT_CHANGED, [this](vq::EventCustom*) {
        if (playerTextSize() != _laidTextSize) {
            relayMessage(true);
            relayChoices();
            _laidTextSize = playerTextSize();
        }
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(options, this);
}

void NovelScene::relayMessage(bool keepPlace) {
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
                              _backLogList.back() == withoutPlaceholders(name->getString() + ":" + _pagedMessage);
    if (name) {
        name->setString(speakerText);
    }
    const TextProcessType process = getTextProcess();
    // An aborting message steps on by itself from its own timing; a message
    // already acknowledged is no longer the one on screen.
    if (process == TEXT_ABORTED || process == TEXT_NONE) {
        return;
    }
    // The first letter of the page on screen: what the pages still to come
    // and this one leave of the whole message before it.
    int pageStart = 0;
    if (keepPlace) {
        int after = utf16Length(label->getString());
        for (const ParsedText& page : _messagePages) {
            after += utf16Length(page.text);
        }
        pageStart = std::max(0, utf16Length(_pagedMessage) - after);
    }
    ParsedText parsed = boundMessage(vq::Translation::sceneText(getSceneNo(), event->getArgs(2)));
    const bool windowPicture = _nodes.spriteMsgBg && _nodes.spriteMsgBg->isVisible();
    label->stopAllActions();
    ParsedText page = pageMessage(label, std::move(parsed), windowPicture, pageStart);
    _typewriter.setCommands(std::move(page.commands));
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
        _backLogList.back() = withoutPlaceholders(speakerText + ":" + _pagedMessage);
    }
}

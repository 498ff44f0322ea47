// The message window at the player's text size: the label's font and line
// height follow the size, and a message with more lines than the window
// holds at that size is shown page by page (MessagePages). A page is typed
// as a message of its own with the message's speed and voice; the history
// and the read-text record keep the message whole, once.

#include "story/NovelScene.h"

#include "engine/base/StringUtils.h"
#include "engine/scene/Label.h"
#include "persistence/SaveManager.h"
#include "story/MessagePages.h"
#include "story/MessageWindowMetrics.h"

#include <utility>

int NovelScene::playerTextSize() {
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    return PlayOptions::knownTextSize(common ? common->PlayOptionList.textSize : PlayOptions::TEXT_SIZE_MEDIUM);
}

ParsedText NovelScene::pageMessage(vq::Label* label, ParsedText message, bool windowPicture, int fromLetter) {
    _messagePages.clear();
    _pagedMessage = message.text;
    _laidTextSize = playerTextSize();
    const MessageWindowMetrics::Measures measures = MessageWindowMetrics::forTextSize(_laidTextSize);
    if (label->getFontSize() != measures.fontSize) {
        label->setFontSize(measures.fontSize);
    }
    if (label->getLineHeight() != measures.lineHeight) {
        label->setLineHeight(measures.lineHeight);
    }
    // A replay runs through the messages without showing them: no pages.
    if (!getIsLoadSkip()) {
        const std::vector<int> starts = MessagePages::pageStarts(message.text, measures.fontSize,
                                                                 MessageWindowMetrics::kWrapWidth,
                                                                 measures.lines(windowPicture));
        if (starts.size() > 1) {
            const int length = static_cast<int>(vq::StringUtils::utf8ToUtf16(message.text).size());
            size_t shown = 0;
            while (shown + 1 < starts.size() && starts[shown + 1] <= fromLetter) {
                ++shown;
            }
            auto end = [&](size_t page) { return page + 1 < starts.size() ? starts[page + 1] : length; };
            for (size_t i = shown + 1; i < starts.size(); ++i) {
                _messagePages.push_back(MessagePages::part(message, starts[i], end(i)));
            }
            message = MessagePages::part(message, starts[shown], end(shown));
        }
    }
    label->setString(message.text);
    return message;
}

void NovelScene::advanceMessage() {
    if (_messagePages.empty()) {
        stepNextEvent();
        return;
    }
    vq::Label* label = getLabelMessage();
    if (!label) {
        _messagePages.clear();
        stepNextEvent();
        return;
    }
    ParsedText page = std::move(_messagePages.front());
    _messagePages.erase(_messagePages.begin());
    label->stopAllActions();
    label->setString(page.text);
    _typewriter.setCommands(std::move(page.commands));
    setTapWaitPos(0);
    setTapWaitVoice("");
    setViewAcharCount(0);
    setTextProcess(TEXT_NONE);
    setEscapementEffect(getIsSkip() ? 0 : _messagePageSpeed, _messagePageVoice);
}

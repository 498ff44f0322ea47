// The interpreter's dispatch, the event cursor, labels, jumps and the
// conditional commands.

#include "story/NovelScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "foundation/GameManager.h"
#include "services/Converter.h"

#include <cstdlib>

namespace {
// Commands that leave the message window up even when it is not kept.
bool isWindowCommand(const std::string& command) {
    return command == "talk" || command == "label" || command == "comment" || command == "debug" ||
           command == "select";
}
} // namespace

const std::map<std::string, NovelScene::Handler>& NovelScene::getDispatchTable() {
    static const std::map<std::string, Handler> table{
        {"comment", &NovelScene::execComment},
        {"talkwin", &NovelScene::execTalkwin},
        {"talk", &NovelScene::execTalk},
        {"wait", &NovelScene::execWait},
        {"bgset", &NovelScene::execBgset},
        {"bgeffect_set", &NovelScene::execBgeffectSet},
        {"bgeffect_end", &NovelScene::execBgeffectEnd},
        {"charset", &NovelScene::execCharset},
        {"charmove", &NovelScene::execCharMarkup},
        {"charzoom", &NovelScene::execCharMarkup},
        {"charrotate", &NovelScene::execCharMarkup},
        {"charstop", &NovelScene::execCharstop},
        {"charend", &NovelScene::execCharend},
        {"emotion", &NovelScene::execEmotion},
        {"picset", &NovelScene::execPicset},
        {"picend", &NovelScene::execPicend},
        {"fadeout", &NovelScene::execScreenFadeOut},
        {"screenset", &NovelScene::execScreenFadeOut},
        {"fadein", &NovelScene::execScreenFadeIn},
        {"screenend", &NovelScene::execScreenFadeIn},
        {"script", &NovelScene::execScript},
        {"playse", &NovelScene::execPlayse},
        {"playbgm", &NovelScene::execPlaybgm},
        {"stopbgm", &NovelScene::execStopbgm},
        {"label", &NovelScene::execLabel},
        {"goto", &NovelScene::execGoto},
        {"goto_scene", &NovelScene::execGotoScene},
        {"input_name", &NovelScene::execInputName},
        {"select", &NovelScene::execSelect},
        {"if_chapter_cleared", &NovelScene::execIfChapterCleared},
        {"if_chapter_allend", &NovelScene::execIfChapterAllend},
        {"if_selected", &NovelScene::execIfSelected},
        {"verts_set", &NovelScene::execVertsSet},
        {"if_verts", &NovelScene::execIfVerts},
        {"bonus_view", &NovelScene::execBonusView},
        {"review_view", &NovelScene::execReviewView},
        {"drink_get", &NovelScene::execDrinkGet},
        {"award_get", &NovelScene::execAwardGet},
        {"menu_enabled", &NovelScene::execMenuEnabled},
        {"analytics", &NovelScene::execAnalytics},
        {"save", &NovelScene::execSave},
        {"debug", &NovelScene::execSave},
        {"save_clear", &NovelScene::execSaveClear},
        {"save_selected", &NovelScene::execSaveSelected},
        {"chapter_state", &NovelScene::execChapterState},
        {"end", &NovelScene::execEnd},
        {"ending", &NovelScene::execEnding},
    };
    return table;
}

void NovelScene::execEvent(EventData* event) {
    if (!event) {
        return;
    }
    const std::string command = event->getCommand();
    if (!getIsKeepWindow() && !isWindowCommand(command)) {
        setMessageWindowVisible(false);
    }
    const auto& table = getDispatchTable();
    const auto it = table.find(command);
    // An unknown command leaves the cursor where it is: the next tap steps on.
    if (it != table.end()) {
        (this->*(it->second))(event);
    }
}

void NovelScene::stepNextEvent(int index) {
    if (getIsSelectView() || isReloadTarget(index)) {
        return;
    }
    setTapWaitPos(0);
    setTapWaitVoice("");
    setViewAcharCount(0);
    setEventNum(index);
    // A run of immediate commands plays within this one call, in order, as a
    // loop: a handler that steps on only asks for another turn, so thousands of
    // comments or labels in a row cost no stack.
    if (_isRunningEvents) {
        _hasPendingEvent = true;
        return;
    }
    vq::RefPtr<NovelScene> keepAlive(this);
    _isRunningEvents = true;
    do {
        _hasPendingEvent = false;
        const int num = getEventNum();
        if (num >= 0 && num < static_cast<int>(_eventList.size())) {
            vq::RefPtr<EventData> event = _eventList[static_cast<size_t>(num)];
            execEvent(event.get());
        }
    } while (_hasPendingEvent);
    _isRunningEvents = false;
}

void NovelScene::stepNextEvent() { stepNextEvent(getEventNum() + 1); }

vq::FiniteTimeAction* NovelScene::setActionTouchEnable(bool enable, bool stepNext) {
    // The effect steps on only from the event that started it: a tap during a
    // non-blocking effect may have stepped on already, and stepping again would
    // run past the message that tap brought up.
    const unsigned startedAt = _cursorMoves;
    return vq::CallFunc::create([this, enable, stepNext, startedAt] {
        setIsTouchEnable(enable);
        if (stepNext && startedAt == _cursorMoves) {
            stepNextEvent();
        }
    });
}

vq::FiniteTimeAction* NovelScene::setActionTouchEnable(bool enable) { return setActionTouchEnable(enable, false); }

void NovelScene::jumpToLabel(const std::string& label) {
    const auto it = _labelMap.find(label);
    if (it == _labelMap.end()) {
        vq::log("label is not found.");
        return;
    }
    stepNextEvent(it->second);
}

void NovelScene::execComment(EventData* /*event*/) { stepNextEvent(); }

void NovelScene::execLabel(EventData* /*event*/) { stepNextEvent(); }

void NovelScene::execGoto(EventData* event) { jumpToLabel(event->getArgs(1)); }

void NovelScene::execIfChapterCleared(EventData* event) {
    const auto& released = GameManager::getInstance()->_chapterUnlockedList;
    const auto it = released.find(std::atoi(event->getArgs(1).c_str()));
    if (it != released.end() && it->second == 9) {
        stepNextEvent();
    } else {
        jumpToLabel(event->getArgs(2));
    }
}

void NovelScene::execIfChapterAllend(EventData* event) {
    GameManager* game = GameManager::getInstance();
    const auto& released = game->_chapterUnlockedList;
    const int chapterNo = std::atoi(event->getArgs(1).c_str());
    bool holds = false;
    if (ChapterData* chapter = game->getChapterData(chapterNo)) {
        const std::vector<int>& endings = chapter->_endNoList;
        size_t count = 0;
        for (int no : endings) {
            count += released.count(no);
        }
        const auto second = released.find(chapter->getSecondNo());
        if (second != released.end() && second->second > 5) {
            ++count;
        }
        holds = count == endings.size() + 1;
        if (holds && chapterNo == 5) {
            const auto last = released.find(522);
            holds = last != released.end() && last->second > 5;
        }
    }
    if (holds) {
        stepNextEvent();
    } else {
        jumpToLabel(event->getArgs(2));
    }
}

void NovelScene::execIfSelected(EventData* event) {
    if (GameManager::getInstance()->isExistSelectedNum(std::atoi(event->getArgs(1).c_str()))) {
        stepNextEvent();
    } else {
        jumpToLabel(event->getArgs(2));
    }
}

void NovelScene::execIfVerts(EventData* event) {
    std::string op = Converter::trim(event->getArgs(2));
    int modulus = 0;
    if (!op.empty() && op[0] == '%') {
        modulus = std::atoi(op.c_str() + 1);
        op = "%";
    }
    const int v = GameManager::getInstance()->_vertsList[event->getArgs(1)];
    const int x = std::atoi(event->getArgs(3).c_str());
    bool holds = true;
    if (op == "=" || op == "==") {
        holds = v == x;
    } else if (op == ">") {
        holds = v > x;
    } else if (op == "<") {
        holds = v < x;
    } else if (op == ">=") {
        holds = v >= x;
    } else if (op == "<=") {
        holds = v <= x;
    } else if (op == "!=") {
        holds = v != x;
    } else if (op == "%") {
        // A modulus of 0 has no remainder to compare; such a test never holds.
        holds = modulus != 0 && v % modulus == x;
    }
    if (holds) {
        stepNextEvent();
    } else {
        jumpToLabel(event->getArgs(4));
    }
}

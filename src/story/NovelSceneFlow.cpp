// The interpreter's dispatch, the event cursor, labels, jumps and the
// conditional commands.

#include "story/NovelScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "foundation/GameManager.h"
#include "persistence/SaveCommonData.h"
#include "services/Converter.h"
#include "story/ScriptNumbers.h"

namespace {
using Release = SaveCommonData::ReleaseType;
// The chapter whose "all endings" test also asks for its extra part.
constexpr int kExtraRuleChapter = 5;

// Commands that leave the message window up even when it is not kept.
bool isWindowCommand(const std::string& command) {
    // execEvent hides the window before running any command not listed here, unless the keep flag
    // is set. A new command that must not make the window vanish between two messages belongs in
    // this list.
    return command == "talk" || command == "label" || command == "comment" || command == "debug" ||
           command == "select";
}
} // namespace

// Maps command names to member handlers; the table is built on the first call and shared by all
// scenes. Several names may lead to one handler: "charmove", "charzoom" and "charrotate" all reach
// execCharMarkup, which gets the whole event and can tell them apart by its command.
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
    if (it != table.end()) {
        (this->*(it->second))(event);
        return;
    }
    // An unknown (or missing) command is passed over: waiting for a tap on
    // nothing would hold a replay, whose taps are off, under its cover for good.
    if (command.empty()) {
        vq::log("scene %d event %d has no command; it is passed over", getSceneNo(), getEventNum());
    } else {
        vq::log("scene %d event %d: unknown command \"%s\"; it is passed over", getSceneNo(), getEventNum(),
                command.c_str());
    }
    stepNextEvent();
}

void NovelScene::stepNextEvent(int index) {
    if (getIsSelectView() || _isHeldAtLoop || isReloadTarget(index)) {
        return;
    }
    setTapWaitPos(0);
    setTapWaitVoice("");
    setViewAcharCount(0);
    _messagePages.clear();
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
    const long long limit = getImmediateEventLimit();
    long long played = 0;
    do {
        _hasPendingEvent = false;
        const int num = getEventNum();
        if (num >= 0 && num < static_cast<int>(_eventList.size())) {
            if (++played > limit) {
                holdAtLoop();
                break;
            }
            vq::RefPtr<EventData> event = _eventList[static_cast<size_t>(num)];
            execEvent(event.get());
        }
    } while (_hasPendingEvent);
    _isRunningEvents = false;
}

long long NovelScene::getImmediateEventLimit() const {
    // A run without loops plays each event once; a replay runs through the
    // whole scene. A few passes more still allow loops that settle.
    return 4LL * static_cast<long long>(_eventList.size()) + kImmediateEventSlack;
}

// Events that jump back with nothing between that waits would run for ever
// inside one frame. The story stays where it is (the player can still use the
// menu), and a replay lifts its cover so that the stage can be seen.
void NovelScene::holdAtLoop() {
    _isHeldAtLoop = true;
    _hasPendingEvent = false;
    vq::log("scene %d loops without waiting at label \"%s\" (event %d); the story is held there", getSceneNo(),
            _lastJumpLabel.c_str(), getEventNum());
    if (getIsLoadSkip()) {
        _replayToEvent = -1;
        endReplay(false);
    }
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
        logLabelNotFound(label);
        return;
    }
    _lastJumpLabel = label;
    stepNextEvent(it->second);
}

void NovelScene::logLabelNotFound(const std::string& label) const {
    vq::logWarning("label is not found. (scene %d, event %d, label \"%s\")", getSceneNo(), getEventNum(), label.c_str());
}

void NovelScene::execComment(EventData* /*event*/) { stepNextEvent(); }

void NovelScene::execLabel(EventData* /*event*/) { stepNextEvent(); }

void NovelScene::execGoto(EventData* event) { jumpToLabel(event->getArgs(1)); }

void NovelScene::execIfChapterCleared(EventData* event) {
    const auto& released = GameManager::getInstance()->_chapterUnlockedList;
    const auto it = released.find(ScriptNumbers::readInt(event->getArgs(1)));
    if (it != released.end() && SaveCommonData::releaseOf(it->second) == Release::RELEASE_CLEARED) {
        stepNextEvent();
    } else {
        jumpToLabel(event->getArgs(2));
    }
}

void NovelScene::execIfChapterAllend(EventData* event) {
    GameManager* game = GameManager::getInstance();
    const auto& released = game->_chapterUnlockedList;
    const int chapterNo = ScriptNumbers::readInt(event->getArgs(1));
    bool holds = false;
    if (ChapterData* chapter = game->getChapterData(chapterNo)) {
        const std::vector<int>& endings = chapter->_endNoList;
        size_t count = 0;
        for (int no : endings) {
            count += released.count(no);
        }
        const auto second = released.find(chapter->getSecondNo());
        if (second != released.end() && SaveCommonData::releaseOf(second->second) > Release::RELEASE_LEVEL_5) {
            ++count;
        }
        holds = count == endings.size() + 1;
        if (holds && chapterNo == kExtraRuleChapter) {
            const auto last = released.find(SaveCommonData::keyOf(SaveCommonData::StoryKey::CHAPTER_5_EXTRA_DONE));
            holds = last != released.end() && SaveCommonData::releaseOf(last->second) > Release::RELEASE_LEVEL_5;
        }
    }
    if (holds) {
        stepNextEvent();
    } else {
        jumpToLabel(event->getArgs(2));
    }
}

void NovelScene::execIfSelected(EventData* event) {
    if (GameManager::getInstance()->isExistSelectedNum(ScriptNumbers::readInt(event->getArgs(1)))) {
        stepNextEvent();
    } else {
        jumpToLabel(event->getArgs(2));
    }
}

void NovelScene::execIfVerts(EventData* event) {
    std::string op = Converter::trim(event->getArgs(2));
    int modulus = 0;
    if (!op.empty() && op[0] == '%') {
        modulus = ScriptNumbers::readInt(op.substr(1));
        op = "%";
    }
    const int v = GameManager::getInstance()->_vertsList[event->getArgs(1)];
    const int x = ScriptNumbers::readInt(event->getArgs(3));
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
        int rest = 0;
        holds = ScriptNumbers::remainder(v, modulus, &rest) && rest == x;
    }
    if (holds) {
        stepNextEvent();
    } else {
        jumpToLabel(event->getArgs(4));
    }
}

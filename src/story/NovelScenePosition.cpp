// Exact story positions: taking the one on screen, starting the story at one
// (the automatic slot, the numbered slots, rollback), and the silent replay
// that rebuilds the stage there. Why a replay and not a snapshot of the
// stage: docs/story-position.md.

#include "story/NovelScene.h"

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translation.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "story/SceneData.h"
#include "ui/SceneRouter.h"

namespace {

// The most action steps a restore's replay runs within one frame, a frame's
// time each (far beyond the longest scene's timed events).
constexpr int kReplaySteps = 2000;
constexpr float kReplayStep = 1.0f / 60;

// The position the next novel scene made starts at; taken by that scene.
std::optional<StoryPosition>& pendingPosition() {
    static std::optional<StoryPosition> position;
    return position;
}
bool& pendingInstant() {
    static bool instant = false;
    return instant;
}

} // namespace

void NovelScene::queueStartPosition(std::optional<StoryPosition> position, bool instant) {
    pendingPosition() = std::move(position);
    pendingInstant() = instant;
}

std::optional<StoryPosition> NovelScene::capturePosition() const {
    if (_restoring) {
        return _restoring;
    }
    if (!_isStarted || getIsLoadSkip() || _isScriptMissing || getEventNum() < 0 ||
        getEventNum() >= static_cast<int>(_eventList.size())) {
        return std::nullopt;
    }
    const GameManager* game = GameManager::getInstance();
    StoryPosition position;
    position.sceneNo = getSceneNo();
    position.chapterNo = game->getChapterNo();
    position.chapterPart = game->getChapterPartNo() == 1 ? 1 : 0;
    position.sceneType = game->getSceneType() == SaveData::SCENE_NOVEL_SECOND ? 3 : 2;
    position.eventNum = getEventNum();
    // Inside a message, the tap wait last reached: typing after it restores
    // to it, the line as the player last stopped on it.
    const TextProcessType state = getTextProcess();
    if (state == TEXT_TAP_WAIT || state == TEXT_TYPING || state == TEXT_RESUME || state == TEXT_FINISH_NOW) {
        position.tapWaitPos = getTapWaitPos() > 0 ? getTapWaitPos() : 0;
    }
    position.messageDone = state == TEXT_DONE;
    position.language = vq::Translation::language();
    // A skip dims the menu only while it runs and gives it back when it ends:
    // a line passed under it is the player's with the menu on.
    const bool skipping = getIsSkip();
    position.menuEnabled = skipping || !_nodes.buttonConfig || _nodes.buttonConfig->isEnabled();
    position.skipEnabled = skipping || !_nodes.buttonSkip || _nodes.buttonSkip->isEnabled();
    // A scene entered by an older save's resume has no known entry: its
    // variables at the point stand in (a path that set one differs then).
    position.entryVerts = _entryVerts ? *_entryVerts : game->_vertsList;
    position.verts = game->_vertsList;
    position.choices = _sceneSelectedList;
    position.backlog = _backLogList;
    return position;
}

std::string NovelScene::capturePositionBlob() const {
    const auto position = capturePosition();
    return position ? position->encode() : std::string();
}

bool NovelScene::startFromPositionBlob(const std::string& blob) {
    auto position = StoryPosition::decode(blob);
    if (!position) {
        return false;
    }
    SceneData* script = SceneData::create(position->sceneNo);
    if (!script || position->eventNum >= static_cast<int>(script->getEvents().size())) {
        vq::logWarning("NovelScene: the position in scene %d at event %d is not in the scene's script; it is not started",
                       position->sceneNo, position->eventNum);
        return false;
    }
    GameManager* game = GameManager::getInstance();
    game->setChapterNo(position->chapterNo);
    game->setChapterPartNo(position->chapterPart);
    game->setSceneType(position->sceneType);
    game->_vertsList = position->verts;
    if (SaveData* slot = SaveManager::getInstance()->getSaveData()) {
        slot->setPlayingChapter(position->chapterNo);
        slot->setPlayingChapterPart(position->chapterPart);
        slot->setPlayingNovelSceneNo(position->sceneNo);
        slot->setPlayingNovelPoint("");
        slot->setEndSceneType(static_cast<SaveData::SceneType>(position->sceneType));
        slot->SceneSelectedList = position->choices;
        slot->BackLogList = position->backlog;
        slot->VertsList = position->verts;
        slot->EntryVertsList = position->entryVerts;
        slot->PlayingNovelMessageCount = -1;
        slot->StoryPosition = blob;
    }
    pendingPosition() = std::move(*position);
    // A story started anew has nothing to step back to.
    clearRollback();
    SceneChange change;
    change.next = SceneKind::Novel;
    SceneRouter::changeScene(change);
    return true;
}

void NovelScene::applyStartPosition(SaveData* slot) {
    std::optional<StoryPosition> position;
    position.swap(pendingPosition());
    _restoreInstant = position && pendingInstant();
    pendingInstant() = false;
    if (!position && slot && !slot->StoryPosition.empty() && slot->getPlayingNovelSceneNo() == getSceneNo()) {
        position = StoryPosition::decode(slot->StoryPosition);
        if (!position) {
            vq::logWarning("NovelScene: the position kept on closing cannot be used; the story resumes at its save point");
        }
    }
    if (!position) {
        return;
    }
    if (position->sceneNo != getSceneNo() || position->eventNum >= static_cast<int>(_eventList.size())) {
        vq::logWarning("NovelScene: the position in scene %d at event %d is not in scene %d's script; it is not used",
                       position->sceneNo, position->eventNum, getSceneNo());
        return;
    }
    // The exact position replaces the save point's replay.
    _resumePoint.clear();
    _pointVerts.reset();
    beginRestore(*position);
}

void NovelScene::beginRestore(const StoryPosition& position) {
    GameManager* game = GameManager::getInstance();
    _restoring = position;
    if (!position.language.empty() && position.language != vq::Translation::language()) {
        // Its tap wait is a letter of the other language's text, which this
        // one does not share: the message comes back whole.
        _restoring->tapWaitPos = 0;
        _restoring->messageDone = true;
    }
    _entryVerts = position.entryVerts;
    game->_vertsList = position.entryVerts;
    _pointVerts = position.verts;
    _sceneSelectedList = position.choices;
    _backLogList = position.backlog;
    setSceneSelectCnt(0);
    _messageCount = 0;
    _resumeMessageCount = -1;
    _isMessageCountKnown = true;
    setEventNum(0);
    if (position.eventNum == 0) {
        // Nothing lies before it: the scene plays from its first event.
        _pointVerts.reset();
        return;
    }
    _replayToEvent = position.eventNum;
    setIsSkip(true);
    setIsLoadSkip(true);
    setIsTouchEnable(false);
    if (!_restoreInstant) {
        viewLoadingAnimation();
    }
}

void NovelScene::fastForwardReplay() {
    // A fade of no time still takes its step: without this the replay would
    // take a frame for each, every one drawn. What needs the scheduler
    // waits for the next frames.
    vq::ActionManager* actions = vq::Director::getInstance()->getActionManager();
    for (int i = 0; i < kReplaySteps && _restoring && getIsLoadSkip() && _replayToEvent >= 0; ++i) {
        actions->update(kReplayStep);
    }
}

void NovelScene::updateRestore() {
    if (_restoring && getIsLoadSkip() && _replayToEvent >= 0) {
        fastForwardReplay();
        return;
    }
    if (!_restoring || getIsLoadSkip() || !_isStarted) {
        return;
    }
    if (getEventNum() != _restoring->eventNum) {
        // The replay met what it could not pass (a choice it has no answer
        // for, a changed script) and said so; play goes on from there.
        _restoring.reset();
        return;
    }
    // The message shows at once as far as the player had read it: whole, or
    // up to the tap wait last reached (taps as the player's, which also
    // fire the effects written before it).
    if (_restoring->messageDone || _restoring->tapWaitPos > 0) {
        const TextProcessType state = getTextProcess();
        const bool reached = _restoring->messageDone
                                 ? state == TEXT_DONE
                                 : state == TEXT_TAP_WAIT && getTapWaitPos() >= _restoring->tapWaitPos;
        if (!reached && state != TEXT_DONE && state != TEXT_ABORTED && state != TEXT_NONE) {
            // A tap while it types shows the rest up to the next tap wait. Just
            // after a tap wait was passed, the letters before it are not yet
            // counted as shown, and such a tap would stop at that same tap wait
            // again, for ever: the typing is let past it first.
            const bool behindTapWait =
                _restoreResumed && state == TEXT_TYPING && getViewAcharCount() < getTapWaitPos();
            if (!behindTapWait && (state == TEXT_TYPING || state == TEXT_TAP_WAIT)) {
                _restoreResumed = state == TEXT_TAP_WAIT;
                onTouchStage();
            }
            return;
        }
    }
    _backLogList = _restoring->backlog;
    GameManager::getInstance()->_vertsList = _restoring->verts;
    setEnableMenu(_restoring->menuEnabled);
    setEnableSkipButton(_restoring->skipEnabled);
    _restoring.reset();
}

void NovelScene::applicationDidEnterBackground() {
    if (SaveData* slot = SaveManager::getInstance()->getSaveData()) {
        slot->StoryPosition = capturePositionBlob();
    }
    saveNovelStatus();
}

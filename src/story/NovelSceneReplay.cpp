// What makes a resumed game come back as it was left: the replay starts from
// the state the scene was entered with, knows how many messages lie before
// its point, and never leaves the player under the cover when the script has
// changed since the save. The save points themselves are in
// NovelSceneState.cpp.

#include "story/NovelScene.h"

#include "engine/base/Log.h"
#include "engine/text/Translation.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "ui/ScreenNotice.h"

#include <cstdlib>

namespace {
// A replay runs its events within a frame or two each (timed effects take no
// time under skip); one that has not moved for this long never will.
constexpr float kReplayStillLimit = 2.0f;
constexpr const char* kReplayLostNotice = "セーブした位置まで戻れなかったため、ここから再開します。";

// Commands a "save_clear" may pass on its way to the event that leaves the
// part: all but those that branch, wait for a decision or save.
bool endsLookAhead(const std::string& command) {
    return command == "goto" || command == "select" || command == "if_chapter_cleared" ||
           command == "if_chapter_allend" || command == "if_selected" || command == "if_verts" || command == "save" ||
           command == "debug" || command == "save_clear" || command == "input_name";
}
} // namespace

void NovelScene::prepareReplay(SaveData* slot, bool resuming) {
    GameManager* game = GameManager::getInstance();
    _messageCount = 0;
    _resumeMessageCount = -1;
    _pointVerts.reset();
    // A test start ("debug") replays from the scene's beginning with the
    // variables it is opened with, as if it had been entered now.
    if (!resuming || !slot || _resumeCommand != "save") {
        _entryVerts = game->_vertsList;
        if (slot) {
            slot->EntryVertsList = _entryVerts;
        }
        return;
    }
    _resumeMessageCount = slot->PlayingNovelMessageCount;
    _entryVerts = slot->EntryVertsList;
    if (_entryVerts) {
        // The conditions before the point see the variables as they were then.
        _pointVerts = slot->VertsList;
        game->_vertsList = *_entryVerts;
    }
}

bool NovelScene::countMessage() {
    const int played = _messageCount++;
    if (!getIsLoadSkip() || _resumeMessageCount < 0 || played < _resumeMessageCount) {
        return true;
    }
    abandonReplay("it has passed every message that lay before the point", true);
    return false;
}

void NovelScene::abandonReplay(const char* why, bool replayEvent) {
    vq::log("NovelScene: the replay of scene %d to \"%s\" stops at event %d: %s; the player goes on from there",
            getSceneNo(), _resumePoint.c_str(), getEventNum(), why);
    ScreenNotice::show(kReplayLostNotice);
    _replayToEvent = -1;
    if (!replayEvent) {
        endReplay(false);
        return;
    }
    // The event plays once the cover is gone, as in normal play.
    --_messageCount;
    setEventNum(getEventNum() - 1);
    endReplay(true);
}

void NovelScene::watchReplay(float dt) {
    const bool replaying = getIsLoadSkip() && (!_resumePoint.empty() || _replayToEvent >= 0);
    const bool credits = _nodes.panelCenter && _nodes.panelCenter->getChildByName("EndingLayer");
    if (!replaying || _cursorMoves != _replayWatchedMoves || isDialogOpen() || credits) {
        _replayWatchedMoves = _cursorMoves;
        _replayStillTime = 0;
        return;
    }
    _replayStillTime += dt;
    if (_replayStillTime >= kReplayStillLimit) {
        _replayStillTime = 0;
        abandonReplay("nothing steps it on any more", false);
    }
}

const EventData* NovelScene::findLeavingEvent(int from) const {
    for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < _eventList.size(); ++i) {
        const EventData* event = _eventList[i].get();
        const std::string& command = event->getCommand();
        if (command == "end" || command == "goto_scene") {
            return event;
        }
        if (endsLookAhead(command)) {
            return nullptr;
        }
    }
    return nullptr;
}

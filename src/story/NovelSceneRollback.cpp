// Rollback: every message and choice shown is a story position kept in a
// bounded history that lives across the scenes of the half being played.
// Stepping back rebuilds the stage at the one before (the variables, the
// history and the choices step back with it, the common record keeps what
// was written); stepping forward re-shows what was seen; playing on from a
// rolled-back position keeps the future only while it is the same one.
// Input and the bound: docs/rollback.md.

#include "story/NovelScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "story/BackLogLayer.h"

#include <cmath>
#include <deque>

namespace {

struct RollbackHistory {
    std::deque<StoryPosition> past;   // the last one is the position on screen
    std::deque<StoryPosition> future; // the nearest first
};

RollbackHistory& history() {
    static RollbackHistory h;
    return h;
}

// One step of play: the same place reached the same way.
bool samePlace(const StoryPosition& a, const StoryPosition& b) {
    return a.sceneNo == b.sceneNo && a.eventNum == b.eventNum && a.choices == b.choices &&
           a.entryVerts == b.entryVerts;
}

bool rollbackOn() {
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    return !common || common->PlayOptionList.rollback;
}

} // namespace

void NovelScene::clearRollback() {
    history().past.clear();
    history().future.clear();
}

size_t NovelScene::rollbackDepth() { return history().past.empty() ? 0 : history().past.size() - 1; }
size_t NovelScene::rollforwardDepth() { return history().future.size(); }

void NovelScene::recordRollbackPoint() {
    if (getIsLoadSkip() || _restoring || !rollbackOn()) {
        return;
    }
    auto position = capturePosition();
    if (!position) {
        return;
    }
    // Seen from the history, a message is the whole of it.
    position->messageDone = true;
    position->tapWaitPos = 0;
    RollbackHistory& h = history();
    if (!h.past.empty()) {
        const StoryPosition& last = h.past.back();
        if (last.chapterNo != position->chapterNo || last.sceneType != position->sceneType) {
            // Another half: what lay before is not this story's to go back to.
            clearRollback();
        } else if (samePlace(last, *position)) {
            h.past.back() = std::move(*position);
            return;
        }
    }
    if (!h.future.empty()) {
        if (samePlace(h.future.front(), *position)) {
            h.future.pop_front();
        } else {
            // Another way was taken: the future seen before is no longer ahead.
            h.future.clear();
        }
    }
    h.past.push_back(std::move(*position));
    while (h.past.size() > ROLLBACK_LIMIT + 1) {
        h.past.pop_front();
    }
}

bool NovelScene::canStepPosition() const {
    return _isStarted && !getIsLoadSkip() && !_restoring && !isDialogOpen() && !getIsSkip() && rollbackOn();
}

bool NovelScene::rollBack() {
    RollbackHistory& h = history();
    if (!canStepPosition() || h.past.size() < 2) {
        return false;
    }
    h.future.push_front(std::move(h.past.back()));
    h.past.pop_back();
    return showRollbackPosition(h.past.back());
}

bool NovelScene::rollForward() {
    RollbackHistory& h = history();
    if (!canStepPosition() || h.future.empty()) {
        return false;
    }
    h.past.push_back(std::move(h.future.front()));
    h.future.pop_front();
    return showRollbackPosition(h.past.back());
}

bool NovelScene::onStageSwipe(const vq::Vec2& stroke) {
    constexpr float kSwipeLength = 200;
    if (std::abs(stroke.y) < kSwipeLength || std::abs(stroke.x) > std::abs(stroke.y)) {
        return false;
    }
    if (stroke.y < 0) {
        rollBack();
    } else {
        rollForward();
    }
    return true;
}

bool NovelScene::showRollbackPosition(const StoryPosition& position) {
    // A new layer built at the position: the same path as a restored slot,
    // so the stage holds nothing of the line it came from.
    setIsAutoPlay(false);
    BackLogLayer::close(this);
    if (SaveData* slot = SaveManager::getInstance()->getSaveData()) {
        if (slot->getPlayingNovelSceneNo() != position.sceneNo) {
            slot->setPlayingNovelSceneNo(position.sceneNo);
            slot->setPlayingNovelPoint("");
        }
        slot->StoryPosition = position.encode();
    }
    queueStartPosition(position, true);
    vq::Scene* scene = NovelScene::createScene();
    auto* layer = scene->getChildByName<NovelScene>(LAYER_NAME);
    if (!layer) {
        vq::logWarning("rollback: the story screen could not be built; play stays where it is");
        queueStartPosition(std::nullopt);
        return false;
    }
    layer->setLoadingColor(getLoadingColor());
    layer->asyncLoadScenes();
    vq::Director::getInstance()->replaceScene(scene);
    return true;
}

// The commands that change the game state, the save points and the replay
// that resumes a saved point.

#include "story/NovelScene.h"

#include "engine/text/Translation.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"
#include "services/Converter.h"
#include "story/ScriptNumbers.h"
#include "ui/ScreenNotice.h"

#include <cstdlib>
#include <functional>

namespace {
// Time in seconds for the cover to fade after a replay; without a cover sprite it is the plain
// delay before play goes on.
constexpr float kResumeCoverFadeTime = 0.4f;
} // namespace

void NovelScene::execVertsSet(EventData* event) {
    // A replay that started from the variables the scene was entered with sets
    // them again on its way; one of an older save starts from the point's own.
    if (!getIsLoadSkip() || _entryVerts) {
        // Creates the variable if it is new and overwrites it otherwise. Text that does not start
        // with a number is stored as 0.
        GameManager::getInstance()->_vertsList[event->getArgs(1)] = std::atoi(event->getArgs(2).c_str());
    }
    stepNextEvent();
}

void NovelScene::execSaveSelected(EventData* event) {
    if (!getIsLoadSkip()) {
        GameManager* game = GameManager::getInstance();
        const int no = std::atoi(event->getArgs(1).c_str());
        if (Converter::stringToBool(event->getArgs(2), true)) {
            game->addSelectedNum(no);
        } else {
            game->removeSelectedNum(no);
        }
        // With argument 3 false the change stays in GameManager's list: it is not copied to the
        // common data here and nothing is written.
        if (Converter::stringToBool(event->getArgs(3), true)) {
            SaveManager* saves = SaveManager::getInstance();
            if (SaveCommonData* common = saves->getSaveCommonData()) {
                common->NovelSelectedList = game->_novelSelectedList;
            }
            saves->writeCommonData();
        }
    }
    stepNextEvent();
}

void NovelScene::execChapterState(EventData* event) {
    if (!getIsLoadSkip()) {
        GameManager* game = GameManager::getInstance();
        const int part = std::atoi(event->getArgs(1).c_str());
        const int state = std::atoi(event->getArgs(2).c_str());
        auto& released = game->_chapterUnlockedList;
        const auto it = released.find(part);
        // Release states only rise.
        if (it == released.end() || it->second < state) {
            // A part at state 2 stays there when the script says 1 and moves when it says 3. A
            // part not listed yet takes the given state as it is.
            released[part] = state;
        }
        SaveManager* saves = SaveManager::getInstance();
        if (SaveCommonData* common = saves->getSaveCommonData()) {
            common->ChapterUnlockedList = released;
        }
        saves->writeCommonData();
    }
    stepNextEvent();
}

void NovelScene::execDrinkGet(EventData* event) {
    // The amount is added to the present count, so without this guard each resume of a save would
    // hand the drinks out again.
    if (!getIsLoadSkip()) {
        GameManager* game = GameManager::getInstance();
        game->setDrinkCount(ScriptNumbers::addSaturated(game->getDrinkCount(), ScriptNumbers::readInt(event->getArgs(1))));
        SaveManager* saves = SaveManager::getInstance();
        if (SaveCommonData* common = saves->getSaveCommonData()) {
            // Read back from the game after the addition, so the saved count and the one in play
            // are the same.
            common->setDrinkCount(game->getDrinkCount());
        }
        saves->writeCommonData();
    }
    stepNextEvent();
}

void NovelScene::execAwardGet(EventData* event) {
    if (!getIsLoadSkip()) {
        const std::string stateArg = event->getArgs(2);
        // An empty state means unlocked; otherwise stateOf turns the number into a state.
        const AwardData::AwardStateType state =
            stateArg.empty() ? AwardData::AWARD_STATE_UNLOCKED : AwardData::stateOf(std::atoi(stateArg.c_str()));
        GameManager::getInstance()->setAwardState(std::atoi(event->getArgs(1).c_str()), true, state);
    }
    stepNextEvent();
}

void NovelScene::execMenuEnabled(EventData* event) {
    setEnableMenu(Converter::stringToBool(event->getArgs(1), true));
    stepNextEvent();
}

void NovelScene::execAnalytics(EventData* event) {
    // Events were already sent when the player first came through, so a replay does not send them
    // twice.
    if (!getIsLoadSkip()) {
        AnalyticsHelper::sendAnalyticsEvent(getMainNode()->getName(), event->getArgs(1), event->getArgs(2),
                                            event->getArgs(3), std::atoi(event->getArgs(4).c_str()));
    }
    stepNextEvent();
}

void NovelScene::execSave(EventData* event) {
    const std::string point = event->getArgs(1);
    // During a replay nothing is saved. Only a command of the kind that made the resume point is
    // compared with it; others are stepped over.
    if (getIsLoadSkip()) {
        if (event->getCommand() == _resumeCommand) {
            checkResumePoint(point);
        } else {
            stepNextEvent();
        }
        return;
    }
    // Other commands that arrive here only mark a place in the script: outside a replay they just
    // step on.
    if (event->getCommand() == "save") {
        viewSavingAnimation();
        // Fills both records in memory first; the two writes below then store the play time with
        // the common data and the position with the slot.
        setSaveData(getSceneNo(), point);
        SaveManager::getInstance()->writeCommonData();
        SaveManager::getInstance()->writeSaveData();
        viewSaveEndAnimation();
    }
    stepNextEvent();
}

void NovelScene::execSaveClear(EventData* /*event*/) {
    // The search starts behind this event, and the event found tells resetSceneStatus where the
    // story goes next.
    resetSceneStatus(findLeavingEvent(getEventNum() + 1));
    stepNextEvent();
}

void NovelScene::checkResumePoint(const std::string& point) {
    // A point of another name means the replay has not arrived yet, so it runs on.
    if (point != _resumePoint) {
        stepNextEvent();
        return;
    }
    ScreenNotice::show("前回のセーブポイントから再開します");
    endReplay(true);
}

void NovelScene::endReplay(bool stepOn) {
    // Clears both marks of the resume target, so that no later event is taken for it; -1 stands
    // for no message count.
    _resumePoint.clear();
    _resumeMessageCount = -1;
    // The variables saved with the point replace whatever the replay has set on its way, and are
    // dropped after this one use.
    if (_pointVerts) {
        GameManager::getInstance()->_vertsList = *_pointVerts;
        _pointVerts.reset();
    }
    // A rollback step has no cover to lift: the story goes on at once.
    const bool instant = _restoring && _restoreInstant;
    if (!instant) {
        viewLoadEndAnimation();
    }
    std::function<void()> goOn = [this, stepOn] {
        // Both flags must fall before the step below, or the next event would still act as part of
        // the replay.
        setIsSkip(false);
        setIsLoadSkip(false);
        setEnableSkipButton(!getIsSelectView());
        setIsTouchEnable(true);
        setEnableMenu(true);
        if (!getLastBgmKey().empty()) {
            AudioManager::getInstance()->playBgm(getLastBgmKey(), 0, true);
        }
        // With stepOn false the current event stays in place and play continues from it.
        if (stepOn) {
            stepNextEvent();
        }
    };
    auto* finish = vq::CallFunc::create(goOn);
    if (instant) {
        // A rollback makes the cover transparent and runs goOn within this call, with no frame in
        // between.
        if (vq::Sprite* cover = getLoadingSprite()) {
            cover->stopAllActions();
            cover->setOpacity(0);
        }
        goOn();
    } else if (vq::Sprite* cover = getLoadingSprite()) {
        // Taps, menu and music return only when the cover has faded, because goOn hangs behind the
        // fade.
        cover->runAction(vq::Sequence::create(vq::FadeTo::create(kResumeCoverFadeTime, 0), finish));
    } else {
        runAction(vq::Sequence::create(vq::DelayTime::create(kResumeCoverFadeTime), finish));
    }
}

void NovelScene::setSaveData(int sceneNo, const std::string& point) {
    GameManager* game = GameManager::getInstance();
    SaveManager* saves = SaveManager::getInstance();
    // The play time goes into the common data even when there is no slot to fill. This method
    // changes memory only; writing is left to the callers.
    if (SaveCommonData* common = saves->getSaveCommonData()) {
        common->setPlayTime(game->getPlayTime());
    }
    SaveData* slot = saves->getSaveData();
    if (!slot) {
        return;
    }
    slot->setPlayingChapter(game->getChapterNo());
    slot->setPlayingNovelSceneNo(sceneNo);
    slot->setPlayingNovelPoint(point);
    slot->SceneSelectedList = _sceneSelectedList;
    slot->BackLogList = _backLogList;
    // Two sets are kept: the variables as they are now, and those from the entry into the scene,
    // from which a replay can rebuild them.
    slot->VertsList = game->_vertsList;
    slot->EntryVertsList = _entryVerts;
    // -1 marks a count that is not known, so that it cannot be mistaken for a real 0.
    slot->PlayingNovelMessageCount = _isMessageCountKnown ? _messageCount : -1;
    // A save point or leaving the scene stands for where play is now.
    slot->StoryPosition.clear();
}

void NovelScene::resetSceneStatus(const EventData* leaving) {
    // Must come before setSaveData, which copies this list into the slot.
    _sceneSelectedList.clear();
    const std::string command = leaving ? leaving->getCommand() : std::string();
    // Leaving through goto_scene with argument 12 saves scene 12 with no point; other ways out, or
    // a null event, keep the present scene number.
    setSaveData(command == "goto_scene" ? std::atoi(leaving->getArgs(1).c_str()) : getSceneNo(), "");
    SaveData* slot = SaveManager::getInstance()->getSaveData();
    if (slot && command == "end") {
        // Where a part left for the development part or the chapter select
        // stands until that scene saves: at the chapter select, the state a
        // chosen development part also has until it first saves.
        slot->setEndSceneType(SaveData::SCENE_CHAPTER);
        slot->setEndTime(0);
    }
    SaveManager::getInstance()->writeSaveData();
}

void NovelScene::execInputName(EventData* /*event*/) {
    if (getIsLoadSkip()) {
        stepNextEvent();
        return;
    }
    viewNameInputDialog();
}

bool NovelScene::applyHeroName(const std::string& name) {
    // An empty name is refused before anything is changed.
    if (name.empty()) {
        return false;
    }
    GameManager* game = GameManager::getInstance();
    // Character number 1 is the hero, whose name is also kept in the common data.
    if (CharacterData* hero = game->getCharacter(1)) {
        hero->setName(name);
    }
    SaveManager* saves = SaveManager::getInstance();
    if (SaveCommonData* common = saves->getSaveCommonData()) {
        common->setHeroName(name);
    }
    saves->writeCommonData();
    if (SaveData* slot = saves->getSaveData()) {
        // Copied after the renaming. The slot is changed in memory only and reaches storage with a
        // later writeSaveData, unlike the common data written above.
        slot->CharacterList = game->_characterList;
    }
    return true;
}

void NovelScene::execBonusView(EventData* event) {
    if (getIsLoadSkip()) {
        // A replay hands nothing out again, so it tells of nothing either.
        stepNextEvent();
        return;
    }
    AudioManager::getInstance()->playSe("lvup", false);
    std::string text = "\n\n" + vq::Translation::sceneText(getSceneNo(), event->getArgs(1));
    // Counts the texts shown, not the arguments: with 1 and 3 filled and 2 empty, the dialog gets
    // two lines and no gap between them.
    int lines = 1;
    for (int i = 2; i <= 3; ++i) {
        if (!event->getArgs(i).empty()) {
            text += "\n" + vq::Translation::sceneText(getSceneNo(), event->getArgs(i));
            ++lines;
        }
    }
    // No step is made here after the dialog opens, so the event stays current while it is up.
    viewBonusDialog(text, lines);
}

void NovelScene::execReviewView(EventData* /*event*/) {
    if (getIsLoadSkip()) {
        stepNextEvent();
        return;
    }
    AudioManager::getInstance()->playSe("lvup", false);
    viewReviewDialog();
}

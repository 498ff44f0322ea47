// Setting a chapter's part up, saving it, clearing it into the second story
// half and leaving it for the chapter select.
#include "game/GameScene.h"

#include <algorithm>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "engine/ui/Timeline.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"

#include <cstdio>

using vq::ui::TouchEventType;

namespace {

// The clear's timed sequence, stopped when a tap goes on early.
constexpr int kClearSequenceTag = 0x434c;

// Seeds both counters before raising the named one, so each entry carries both keys; try_emplace
// leaves counts that are already there alone. The first start of a part gives ChallengeCount 1 and
// ClearCount 0, and clearing it then makes 1 and 1.
void addChallengeOrClear(int key, const char* counter) {
    auto& entry = GameManager::getInstance()->_gameClearList[key];
    entry.try_emplace("ChallengeCount", 0);
    entry.try_emplace("ClearCount", 0);
    entry[counter] += 1;
}

// Chapter 6 is the one chapter whose picture depends on the part: part 0 gives bg6a, any other
// part bg6b. Chapters 1 and 99 share bg1; chapter 3, for example, gives bg3 in every part.
std::string backgroundOf(int chapter, int part) {
    char name[64];
    if (chapter == 6) {
        std::snprintf(name, sizeof name, "images/bg/bg_game_bg%d%s.png", chapter, part == 0 ? "a" : "b");
    } else if (chapter == 1 || chapter == 99) {
        std::snprintf(name, sizeof name, "images/bg/bg_game_bg1.png");
    } else {
        std::snprintf(name, sizeof name, "images/bg/bg_game_bg%d.png", chapter);
    }
    return name;
}

} // namespace

// Sets up the part from the registry and brings the screen in line with it. The reset flag goes on
// to the hero and to every member, and it alone decides whether the start counts as a challenge.
void GameScene::loadChapter(int chapter, int part, bool reset) {
    GameManager* gm = GameManager::getInstance();
    // Chapter and part go into the registry first: getChapterData below, and getCharDotAnimation
    // while the panels are built, read them from there and not from the arguments.
    gm->setChapterNo(chapter);
    gm->setChapterPartNo(part);
    if (reset) {
        addChallengeOrClear(GameSimulation::getPartKey(chapter, part), "ChallengeCount");
    }
    vq::Node* root = _mainNode.get();
    if (vq::Node* header = vq::ui::seekNodeByName(root, "PanelHeader")) {
        const ChapterData* data = gm->getChapterData();
        // By their originals, so that a language switch over the part shows them in the new language.
        if (auto* text = header->getChildByName<vq::ui::Text>("TextChapter")) {
            text->setSourceString(data ? data->name : "");
        }
        if (auto* text = header->getChildByName<vq::ui::Text>("TextTitle")) {
            text->setSourceString(data ? data->title : "");
        }
    }
    if (auto* bg = vq::ui::seekByName<vq::ui::Layout>(root, "PanelBg")) {
        bg->setBackGroundImage(backgroundOf(chapter, part));
    }
    // This must come before the member loop, which reads getIsNotJoin to hide the panel and leave
    // the member out of the total.
    if (CharacterData* second = gm->getCharacter(2)) {
        second->setIsNotJoin(chapter == 1 || chapter == 99);
    }

    CharacterData* hero = gm->getCharacter(1);
    // The hero's status is set before his gauge and figure are made, as both take their first
    // state from him.
    if (hero) {
        hero->setHeroStatus(chapter, reset);
    }
    // The gauge serves as the mark that the desk has been furnished; without this test a second
    // load would lay a second gauge and figure over the first.
    if (_tasksField && !_tasksField->getChildByName("ProgressGageCircle")) {
        // The hero's gauge fills as his next task takes shape.
        addGageCircle(_tasksField, {55, 110}, false, hero ? hero->getNowTaskProcess() : 0);
        if (hero) {
            addDotChar(_tasksField, hero, {206, 14});
        }
    }
    renewHeroPanel();

    // Counted afresh on each load, so loading twice does not double the total. Three joined
    // members with a norma of 10 give 30, shown as "/ 30" because the number is padded to three
    // places.
    _chapterNormaCnt = 0;
    _panels.forEachMember([&](vq::ui::Layout* panel, CharacterData* member) {
        // The status comes before the panel, whose texts are filled from the member. The panel of
        // a member who has not joined is built as well and then hidden.
        member->setStatus(chapter, reset);
        buildCharPanel(panel, member, chapter);
        if (!member->getIsNotJoin()) {
            _chapterNormaCnt += getCharacterNorma(chapter);
        } else {
            panel->setVisible(false);
        }
    });
    if (vq::Node* status = vq::ui::seekNodeByName(root, "PanelStatus")) {
        if (auto* text = status->getChildByName<vq::ui::Text>("TextTotalNorma")) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "/%3d", std::max(_chapterNormaCnt, 0));
            text->setString(buffer);
        }
    }
    renewHeadStatus();
}

// Writes the common record first and then, unless commonOnly is set, the play slot. A full save
// marks the slot as ending in the game scene, so a caller that goes on to another scene type must
// set that itself, as finishClear does.
void GameScene::saveGameStatus(bool withEndTime, bool commonOnly) {
    GameManager* gm = GameManager::getInstance();
    SaveManager* saves = SaveManager::getInstance();
    // Read once, so that the last-played time and the slot's end time agree.
    const long long now = _nowTime();
    if (!saves->getSaveCommonData()) {
        saves->setSaveCommonData(SaveCommonData::create());
    }
    SaveCommonData* common = saves->getSaveCommonData();
    // The record keeps its own first launch; the rest of the totals are the registry's.
    PlayerTotals totals = gm->getTotals();
    // Taken from the record before setTotals replaces what is stored there; the other way round
    // the first launch would be lost.
    totals.startDateTime = common->getStartDateTime();
    totals.lastDateTime = static_cast<int>(now);
    common->setTotals(totals);
    common->GameClearList = gm->_gameClearList;
    common->AwardStateList = gm->_awardStateList;
    saves->writeCommonData();
    if (commonOnly) {
        return;
    }
    if (!saves->getSaveData()) {
        saves->setSaveData(SaveData::create());
    }
    SaveData* slot = saves->getSaveData();
    slot->setPlayingChapter(gm->getChapterNo());
    slot->setPlayingChapterPart(gm->getChapterPartNo());
    slot->setEndSceneType(SaveData::SCENE_GAME);
    // An end time of 0 stands for a save made without one, such as on leaving for the chapter
    // select.
    slot->setEndTime(withEndTime ? static_cast<int>(now) : 0);
    if (withEndTime) {
        vq::log("EndTime is %d", slot->getEndTime());
    }
    // Emptied first, so a character no longer in the registry does not linger in the slot.
    slot->CharacterList.clear();
    for (const auto& [no, character] : gm->_characterList) {
        slot->CharacterList[no] = character;
    }
    slot->VertsList = gm->_vertsList;
    saves->writeSaveData();
}

void GameScene::onTouchButtonChapter(vq::Ref* /*sender*/, TouchEventType type) {
    if (type != TouchEventType::ENDED || _flow.isCleared()) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    openConfirmDialog("チャプターセレクトに戻りますか？\n\n※注意\n経験値は引き継がれますが、\n開発の進捗はリセットされます！",
                      vq::Size(540, 480), [this] { leaveForChapterSelect(); });
}

// Runs as the OK action of the box. Both records are written before the scene change is asked for,
// and no end time is kept. The box is left open, since the whole scene is about to go.
void GameScene::leaveForChapterSelect() {
    AudioManager::getInstance()->playSe("ui_ok", false);
    AudioManager::getInstance()->stopBgm(0, false);
    saveGameStatus(false, false);
    changeScene(SceneKind::Chapter, LoadingAd::Wait, 1.5f);
}

void GameScene::onTouchButtonNext(vq::Ref* /*sender*/, TouchEventType type) {
    if (type != TouchEventType::ENDED || _flow.isCleared()) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    // The OK button of a confirm box does not close it, so the callback has to do so before the
    // clear layout comes up.
    openConfirmDialog("開発を完了し、次のストーリーへ進みますか？", vq::Size(540, 360), [this] {
        AudioManager::getInstance()->playSe("ui_ok", false);
        closeOpenDialog();
        startClearSequence();
    });
}

// Runs the celebration as one tagged action on this layer: fade-in from 0 s, simulation stopped at
// 0.5 s, effect, timeline and music at 1 s, finishClear at 6 s. A missing layout drops the picture
// and the tap, but the steps still run to the end.
void GameScene::startClearSequence() {
    // The flow object admits the start; when it refuses, nothing is stopped or added.
    if (!_flow.startClear()) {
        return;
    }
    AudioManager::getInstance()->stopBgm(0.5f, false);
    vq::Node* clear = vq::ui::LayoutLoader::createNode(CLEAR_LAYOUT_FILE);
    vq::Node* effect = nullptr;
    if (clear) {
        // Centred on the screen drawn by the main node (its own space).
        const vq::Size design = _mainNode->getContentSize();
        clear->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
        clear->setIgnoreAnchorPointForPosition(false);
        clear->setPosition(design.width * 0.5f, design.height * 0.5f);
        // Starts fully transparent, as the first step of the sequence fades it up to 255.
        clear->setOpacity(0);
        _mainNode->addChild(clear, 100);
        effect = clear->getChildByName("PanelEffect");
        if (effect) {
            effect->setVisible(false);
        }
    }
    // The counted reference keeps the layout alive for as long as the steps hold it. The effect is
    // a plain pointer and relies on staying a child of that layout.
    vq::RefPtr<vq::Node> clearNode = clear;
    vq::Action* sequence = vq::Sequence::create(
        vq::CallFunc::create([clearNode] {
            if (clearNode) {
                clearNode->runAction(vq::FadeTo::create(0.5f, 255));
            }
        }),
        vq::DelayTime::create(0.5f), vq::CallFunc::create([this] {
            // The simulation ends here.
            stopSimulation();
        }),
        vq::DelayTime::create(0.5f), vq::CallFunc::create([this, clearNode, effect] {
            if (effect) {
                effect->setVisible(true);
            }
            if (clearNode) {
                if (vq::ui::Timeline* timeline = vq::ui::LayoutLoader::createTimeline(CLEAR_LAYOUT_FILE)) {
                    clearNode->runAction(timeline);
                    timeline->gotoFrameAndPlay(0, false);
                }
            }
            AudioManager::getInstance()->playBgm("game_clear", 0, false);
            // Reported after effect, timeline and music have been started; the tap handler asks
            // the same flow object whether it may skip.
            _flow.clearShown();
        }),
        vq::DelayTime::create(5.0f), vq::CallFunc::create([this] { finishClear(); }));
    // The tag lets the tap handler stop the remaining steps, so the delayed finishClear does not
    // follow its own call.
    sequence->setTag(kClearSequenceTag);
    runAction(sequence);
    if (clear) {
        // Once the celebration shows, a tap goes on at once: a player who has
        // seen it need not sit through its five seconds.
        auto* tap = vq::EventListenerTouchOneByOne::create();
        tap->setSwallowTouches(true);
        // Claims every touch, including those that come too early to skip, so that its end is
        // reported here and it does not reach the buttons below.
        tap->onTouchBegan = [](vq::Touch*, vq::Event*) { return true; };
        tap->onTouchEnded = [this](vq::Touch*, vq::Event*) {
            if (_flow.canSkipClear()) {
                stopActionByTag(kClearSequenceTag);
                AudioManager::getInstance()->stopBgm(0.3f, false);
                finishClear();
            }
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(tap, clear);
    }
}

// Reached from the end of the sequence or from a tap, and the flow object decides whether the call
// goes through. The order matters: count the clear, open the next story part, write both records,
// and only then change scene.
void GameScene::finishClear() {
    if (!_flow.finishClear()) {
        return;
    }
    GameManager* gm = GameManager::getInstance();
    SaveManager* saves = SaveManager::getInstance();
    const int chapter = gm->getChapterNo();
    const int part = gm->getChapterPartNo();
    addChallengeOrClear(GameSimulation::getPartKey(chapter, part), "ClearCount");

    const ChapterData* data = gm->getChapterData();
    // Part 0 leads to the chapter's second story numbers, any other part to the second2 ones.
    // Without a chapter record both numbers are 0.
    const int nextPart = data ? (part == 0 ? data->secondNo : data->second2No) : 0;
    const int nextScene = data ? (part == 0 ? data->secondSceneNo : data->second2SceneNo) : 0;
    if (!data) {
        vq::log("GameScene: chapter %d has no record; no story part can be opened.", chapter);
    } else {
        // An opened part keeps its release state.
        gm->_chapterUnlockedList.try_emplace(nextPart, SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_SECOND_HELD));
    }
    if (!saves->getSaveCommonData()) {
        saves->setSaveCommonData(SaveCommonData::create());
    }
    // saveGameStatus writes the common record but does not fill in this list, so it has to be put
    // there before the call.
    saves->getSaveCommonData()->ChapterUnlockedList = gm->_chapterUnlockedList;
    // Common record only: the slot half of saveGameStatus would name the game scene as the place
    // to resume, while the slot below must point at the story.
    saveGameStatus(false, true);

    if (!saves->getSaveData()) {
        saves->setSaveData(SaveData::create());
    }
    SaveData* slot = saves->getSaveData();
    slot->setPlayingNovelSceneNo(nextScene);
    gm->setSceneType(SaveData::SCENE_NOVEL_SECOND);
    slot->setEndSceneType(SaveData::SCENE_NOVEL_SECOND);
    slot->setEndTime(0);
    // The story variables go with it: a tutorial finished in this part
    // would otherwise be lost when no other slot save came after it.
    slot->VertsList = gm->_vertsList;
    saves->writeSaveData();

    // Chapter 3 gives "3章" for part 0 and "3章B" for any other part.
    const std::string label = std::to_string(chapter) + (part == 0 ? "章" : "章B");
    AnalyticsHelper::sendAnalyticsEvent(_mainNode->getName(), label + "開発", "クリア", label, 0);
    changeScene(SceneKind::Novel, LoadingAd::None, 1.0f);
}

// Every change from here follows a save, so the loading scene shows its saved mark.
void GameScene::changeScene(SceneKind next, LoadingAd ad, float fadeTime) {
    SceneRouter::changeScene(SceneChange{next, ad, 0, true, fadeTime, false});
}

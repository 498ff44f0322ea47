// Playing the development part through the screen: chapter 1 from its
// tutorial to the clear, resuming a saved part, the catch-up, the hand-off
// rules and the layout and data disagreeing.
#include "GameSceneFixture.h"

#include "engine/scene/Label.h"
#include "engine/ui/Layout.h"
#include "foundation/AppDelegate.h"
#include "scenes/LoadingScene.h"
#include "services/NativeBridge.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

namespace {

using gametest::GameSceneTest;
using vq::TouchPhase;

// Centres of the member panels in the layout.
vq::Vec2 panelCentre(int no) {
    // Points are in the 640 x 1136 design. Numbers other than 3 to 6 fall through to the second
    // place of the lower row.
    switch (no) {
    case 3: return {110, 747};
    case 4: return {320, 747};
    case 5: return {530, 747};
    case 6: return {110, 547};
    default: return {320, 547};
    }
}

// Gives -1 for a missing key, so an entry that was never saved cannot pass for a stored 0. It also
// works on const maps, where operator[] does not.
template <typename Map, typename Key>
int valueOr(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
}

constexpr float kBalloonX = 380, kBalloonY = 840;

class GamePlay : public GameSceneTest {
protected:
    void dragTo(int no) {
        const vq::Vec2 at = panelCentre(no);
        drag(at.x, at.y);
    }
    // Taps the tutorial's balloon once it has grown.
    void tapBalloon() {
        // Half a second of frames comes first, because a tap on a balloon that is still growing is
        // not taken.
        frames(30);
        tap(kBalloonX, kBalloonY);
        frames(1);
    }
};

// Walks one part through its whole life: tutorial, quota, clear, saved result. The stages build on
// each other, so the fatal asserts mark the points past which the rest would be meaningless.
TEST_F(GamePlay, ChapterOneFromTheTutorialToTheSecondHalf) {
    GameManager* gm = GameManager::getInstance();
    gm->setChapterNo(1);
    ASSERT_NE(open(), nullptr);
    // Entering the part counts as a challenge straight away, before anything is played.
    EXPECT_EQ(gm->_gameClearList[1]["ChallengeCount"], 1);
    EXPECT_TRUE(scene->getIsTutorial());
    EXPECT_EQ(scene->getChapterNormaCnt(), 4 * 4) << "character 2 sits chapter 1 out";
    EXPECT_FALSE(vq::ui::seekNodeByName(scene->getMainNode(), "PanelChar2")->isVisible());

    // Steps 1 and 2 wait for taps; the game stands still meanwhile.
    frames(40);
    EXPECT_EQ(scene->getTutorialProcess(), 1);
    // Kept to show later that member 3 did no work during the waiting steps.
    const float progress = character(3)->getNowTaskProcess();
    tapBalloon();
    EXPECT_EQ(scene->getTutorialProcess(), 2);
    frames(30);
    screenshot("game_tutorial_step2.png");
    tapBalloon();
    // One tap leads from step 2 to step 4 within these frames, so step 3 asks for no tap of its
    // own.
    frames(40);
    EXPECT_EQ(scene->getTutorialProcess(), 4);
    EXPECT_FLOAT_EQ(character(3)->getNowTaskProcess(), progress);

    // The first hand-off carries the tutorial on.
    dragTo(3);
    EXPECT_EQ(character(3)->getTask(), 1);
    EXPECT_EQ(character(1)->getTask(), 5);
    frames(40);
    EXPECT_EQ(scene->getTutorialProcess(), 6);
    // Six taps for steps 6 to 11. The tap made at step 7 brings up step 8, whose text must name
    // the same quota of four each that the part counts with.
    for (int step = 6; step <= 11; ++step) {
        tapBalloon();
        if (step == 7) {
            frames(20);
            screenshot("game_tutorial_step8.png");
            auto* context = vq::ui::seekByName<vq::ui::Text>(scene->getMainNode(), "TextContext");
            ASSERT_NE(context, nullptr);
            EXPECT_NE(context->getString().find("今回は一人4個"), std::string::npos);
        }
    }
    frames(40);
    EXPECT_FALSE(scene->getIsTutorial());
    // The finished tutorial is remembered in the story variables, which is what keeps it from
    // opening again.
    EXPECT_EQ(gm->_vertsList["tutorial1"], 1);

    // Work the quota off: hand each member what he still needs, type a full
    // combo now and then.
    for (int round = 0; round < 60 && scene->getNormaClearProcess() != 2; ++round) {
        for (int no : {3, 4, 5, 6}) {
            CharacterData* member = character(no);
            // Cleared plus held tasks stay at four or fewer per member: with 2 cleared and 1 held
            // another is handed over, with 3 cleared and 1 held none is. Capacity and an empty
            // desk are checked too, since such a drag would hand over nothing.
            if (character(1)->getTask() > 0 && member->getTask() < member->getMaxReserveTask() &&
                member->getClearedTask() + member->getTask() < 4) {
                dragTo(no);
            }
        }
        // Ten letters fill the combo, so the Enter after them is a critical one, as the critical
        // count below requires.
        for (int i = 0; i < 10; ++i) {
            key(vq::KeyCode::KEY_A);
        }
        key(vq::KeyCode::KEY_ENTER);
        // Whole-second steps instead of 1/60 s ones pass twenty seconds of work per round in
        // twenty calls.
        for (int i = 0; i < 20; ++i) {
            vq::Director::getInstance()->mainLoop(1.0f);
        }
    }
    ASSERT_EQ(scene->getNormaClearProcess(), 2);
    EXPECT_GT(gm->getCriticalCount(), 0);
    EXPECT_TRUE(vq::ui::seekNodeByName(scene->getMainNode(), "ButtonClearNext")->isVisible());
    screenshot("game_quota_met.png");

    // The clear: the button, the clear layer, then the second half opens.
    auto* next = vq::ui::seekNodeByName(scene->getMainNode(), "ButtonClearNext");
    // The position is relative to the button's parent, while a tap takes screen coordinates.
    const vq::Vec2 at = next->getParent()->convertToWorldSpace(next->getPosition());
    tap(at.x, at.y);
    ASSERT_TRUE(pressDialogButton("ButtonOK")) << "the clear asks first";
    EXPECT_FALSE(hasDialog());
    frames(120);
    screenshot("game_clear.png");
    LoadingScene* loading = nullptr;
    // Waits up to ten seconds of game time for the clear sequence and stops at the first frame
    // that shows the loading layer.
    for (int i = 0; i < 600 && !loading; ++i) {
        frames(1);
        loading = LoadingScene::findLayer(vq::Director::getInstance()->getRunningScene());
    }
    {
        ASSERT_NE(loading, nullptr) << "the second half opens through the loading scene";
        EXPECT_EQ(loading->getNextSceneType(), SceneKind::Novel);
    }
    EXPECT_EQ(gm->_chapterUnlockedList[103], 1);
    EXPECT_EQ(gm->getSceneType(), 3);

    // The part's scene has been replaced by now, so the pointer must not be used again. The checks
    // that follow read what reached the disk, not what the managers still hold.
    scene = nullptr;
    reloadSaves();
    const SaveData* slot = SaveManager::getInstance()->getSaveData();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getEndSceneType(), SaveData::SCENE_NOVEL_SECOND);
    EXPECT_EQ(slot->getPlayingNovelSceneNo(), 131);
    // A part that is over stores 0 here, whereas one saved for the background stores the current
    // time.
    EXPECT_EQ(slot->getEndTime(), 0);
    EXPECT_EQ(valueOr(slot->VertsList, "tutorial1"), 1);
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    EXPECT_EQ(valueOr(common->ChapterUnlockedList, 103), 1);
    // Fatal, because at(1) below would throw if the entry were missing.
    ASSERT_EQ(common->GameClearList.count(1), 1u);
    EXPECT_EQ(valueOr(common->GameClearList.at(1), "ClearCount"), 1);
    EXPECT_EQ(valueOr(common->GameClearList.at(1), "ChallengeCount"), 1);
    EXPECT_GT(common->getKataCount(), 0);
}

// Sets values that differ from each other, saves, wipes the work in progress and opens the part
// again, so that a counter restored into the wrong field shows up.
TEST_F(GamePlay, ASavedPartResumesWithEveryCounterAndCatchesUpAtHalfSpeed) {
    GameManager* gm = GameManager::getInstance();
    gm->setChapterNo(3);
    gm->setChapterPartNo(1);
    gm->_vertsList = {{"tutorial1", 1}, {"tutorial2", 1}};
    ASSERT_NE(open(), nullptr);
    // Chapter 3 with part 1 is counted under the key 31, while chapter 1 without a part uses 1.
    EXPECT_EQ(gm->_gameClearList[31]["ChallengeCount"], 1);
    character(3)->setTask(2);
    character(3)->setNowTaskProcess(40);
    character(3)->setClearedTask(5);
    character(3)->setSumClearedTask(9);
    character(3)->setCondition(CharacterData::CONDITION_TOP);
    // Ten minutes away count as 300 s at half speed, which is exactly the top form given here, so
    // it should be used up with nothing left over.
    character(3)->setConditionTime(300);
    character(4)->setUseDrinkCount(2);
    character(1)->setTask(2);
    gm->setDrinkCount(4);
    gm->setKataCount(33);
    scene->saveGameStatus(true, false); // as going to the background does
    const long long savedAt = gametest::g_now;
    // Cleared before the reset, which drops the scene it points into.
    scene = nullptr;
    vq::Director::getInstance()->reset();

    // Next launch, ten minutes later.
    for (int no = 1; no <= 6; ++no) {
        character(no)->setTask(0);
        character(no)->setClearedTask(0);
        character(no)->setNowTaskProcess(0);
    }
    reloadSaves();
    // Must precede open(), because the catch-up measures the absence while the part is being
    // opened.
    gametest::g_now = savedAt + 600;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(gm->_gameClearList[31]["ChallengeCount"], 1) << "a resume is no new challenge";
    // 300 s at top form (5 per second) finish one task in the catch-up step;
    // the progress carried over finishes the second on the next frame.
    EXPECT_EQ(character(3)->getTask(), 0);
    // Both tasks held at the save are finished: 5 + 2 = 7 here, and 9 + 2 = 11 in the sum below.
    EXPECT_EQ(character(3)->getClearedTask(), 7);
    EXPECT_EQ(character(3)->getSumClearedTask(), 11);
    EXPECT_NEAR(character(3)->getConditionTime(), 0, 0.1) << "the top form ran out during the catch-up";
    EXPECT_EQ(character(4)->getUseDrinkCount(), 2);
    EXPECT_EQ(gm->getDrinkCount(), 4);
    EXPECT_EQ(gm->getKataCount(), 33);
    // The end time moves up to the present, so the same ten minutes are not counted again by a
    // later catch-up.
    EXPECT_EQ(SaveManager::getInstance()->getSaveData()->getEndTime(), savedAt + 600) << "the catch-up saves";
}

// A saved time later than the present must neither take progress away nor add any.
TEST_F(GamePlay, ClockMovedBackCatchesUpNothing) {
    ASSERT_NE(openPastTutorials(3), nullptr);
    character(3)->setTask(2);
    character(3)->setNowTaskProcess(10);
    scene->saveGameStatus(true, false);
    // The part was saved at the old time, so the absence comes out as minus 3600 seconds.
    gametest::g_now -= 3600;
    vqtest::LogCapture log;
    // Called directly with no frame stepped, so ordinary work cannot blur the exact comparison
    // with 10.
    scene->renewStatusFromTime();
    EXPECT_FLOAT_EQ(character(3)->getNowTaskProcess(), 10);
    EXPECT_TRUE(log.contains("nothing to catch up"));
}

// Hovers over a full member, drops there, then tries again with a drink attached. It checks both
// the passing notice on the scene and the refusal label on the panel.
TEST_F(GamePlay, FullMemberGetsNothingAndTheNoticeIsNotDoubled) {
    ASSERT_NE(openPastTutorials(3), nullptr);
    character(4)->setTask(character(4)->getMaxReserveTask());
    const int heroTasks = character(1)->getTask();
    const vq::Vec2 at = panelCentre(4);
    // Done by hand instead of with dragTo(), because the panel has to be examined before the
    // finger lifts.
    touch(TouchPhase::BEGAN, 320, 330);
    // Over the full panel for several moves: the notice shows once.
    for (int i = 1; i <= 7; ++i) {
        // Moves 1 to 4 travel to the panel; 5 to 7 repeat its centre, giving t = 0.25, 0.5, 0.75
        // and then 1 four times.
        const float t = static_cast<float>(std::min(i, 4)) / 4;
        touch(TouchPhase::MOVED, 320 + (at.x - 320) * t, 330 + (at.y - 330) * t);
        frames(1);
    }
    vq::Node* full = vq::ui::seekNodeByName(scene->getMainNode(), "PanelChar4");
    EXPECT_FLOAT_EQ(full->getScale(), 1.2f);
    EXPECT_EQ(full->getColor(), vq::Color3B(128, 128, 128));
    screenshot("game_capacity_over.png");
    // The notice lies inside the zoomed panel, not over its neighbours.
    auto* notice = scene->getChildByName<vq::Node>("TextAttention4");
    ASSERT_NE(notice, nullptr);
    const vq::Rect noticeBox = scene->getNodeToWorldTransform().applyToRect(notice->getBoundingBox());
    // (measured against the panel at rest: the notice outlasts the zoom)
    full->setScale(1.0f);
    const vq::Rect panelBox = full->getParent()->getNodeToWorldTransform().applyToRect(full->getBoundingBox());
    // The zoom is put back, as the drag is still going on and the screen set this scale itself.
    full->setScale(1.2f);
    EXPECT_GE(noticeBox.getMinX(), panelBox.getMinX());
    EXPECT_LE(noticeBox.getMaxX(), panelBox.getMaxX());
    int notices = 0;
    // Children are counted one by one, since a lookup by name would return a single node even if
    // several had piled up.
    for (vq::Node* child : scene->getChildren()) {
        notices += child->getName() == "TextAttention4" ? 1 : 0;
    }
    EXPECT_EQ(notices, 1);
    touch(TouchPhase::ENDED, at.x, at.y);
    frames(1);
    EXPECT_EQ(character(4)->getTask(), character(4)->getMaxReserveTask());
    EXPECT_EQ(character(1)->getTask(), heroTasks);
    EXPECT_EQ(scene->getTaskPresentCount(), 0);
    // The drop itself says why nothing changed hands, and that a drink stays.
    for (bool drink : {false, true}) {
        GameManager::getInstance()->setDrinkCount(1);
        scene->setIsDrinkSelected(drink);
        if (drink) {
            drag(at.x, at.y);
        }
        auto* refused = full->getChildByName<vq::Label>("TextDropRefused");
        ASSERT_NE(refused, nullptr) << drink;
        EXPECT_NE(refused->getString().find(drink ? "ドリンクは残ります" : "タスクは机に戻ります"), std::string::npos);
        EXPECT_EQ(GameManager::getInstance()->getDrinkCount(), 1);
        // A refused drop leaves the drink selected, ready for another member.
        EXPECT_EQ(scene->getIsDrinkSelected(), drink);
    }
    frames(20);
    screenshot("game_drop_refused.png");
    // Together with the 20 frames before, 150 frames or 2.5 s pass since the last drop, enough for
    // the notice's two seconds.
    frames(130);
    EXPECT_EQ(scene->getChildByName("TextAttention4"), nullptr) << "the notice goes after 2 s";
}

TEST_F(GamePlay, DrinkGoesWithTheTaskAndPutsBothIntoTopForm) {
    GameManager* gm = GameManager::getInstance();
    gm->setDrinkCount(1);
    ASSERT_NE(openPastTutorials(3), nullptr);
    auto* drink = vq::ui::seekNodeByName(scene->getMainNode(), "ButtonDrink");
    const vq::Vec2 at = drink->getParent()->convertToWorldSpace(drink->getPosition());
    // Without a task on the desk there is nothing to attach it to.
    const int heroTasks = character(1)->getTask();
    // Emptied for the first tap only; the old count is kept, as the drop below needs a task to
    // carry the drink.
    character(1)->setTask(0);
    tap(at.x, at.y);
    frames(1);
    EXPECT_FALSE(scene->getIsDrinkSelected());
    character(1)->setTask(heroTasks);
    // The count was changed on the record and not through the screen, so the hero's panel is
    // refreshed by hand before the next tap.
    scene->renewHeroPanel();
    tap(at.x, at.y);
    frames(1);
    ASSERT_TRUE(scene->getIsDrinkSelected());
    dragTo(5);
    EXPECT_FALSE(scene->getIsDrinkSelected());
    EXPECT_EQ(gm->getDrinkCount(), 0);
    EXPECT_EQ(character(5)->getCondition(), CharacterData::CONDITION_TOP);
    // One drink gives 420 s; the tolerance allows for the frames of the drag that follow the drop.
    EXPECT_NEAR(character(5)->getConditionTime(), 420, 0.1);
    EXPECT_EQ(character(1)->getCondition(), CharacterData::CONDITION_TOP);
    // The use is counted on the hero, who gave the drink away, and it puts him in top form as
    // well.
    EXPECT_EQ(character(1)->getUseDrinkCount(), 1);
    // With no drink left the button takes no tap.
    tap(at.x, at.y);
    frames(1);
    EXPECT_FALSE(scene->getIsDrinkSelected());
}

// Sets the status directly, without a host, to check how the screen reacts to each state: two that
// freeze the part, one that rewards and one that fails.
TEST_F(GamePlay, NothingMovesWhileAVideoIsInFlight) {
    GameManager* gm = GameManager::getInstance();
    ASSERT_NE(openPastTutorials(3), nullptr);
    character(3)->setTask(1);
    for (int status : {1, 5}) {
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus{status};
        // Play time is compared along with a member's progress, because the clock of the part has
        // to stop too.
        const double played = gm->getPlayTime();
        const float progress = character(3)->getNowTaskProcess();
        frames(30);
        EXPECT_FLOAT_EQ(character(3)->getNowTaskProcess(), progress) << status;
        EXPECT_DOUBLE_EQ(gm->getPlayTime(), played) << status;
    }
    // The screen consumes the result in one frame and resets the status to VIDEO_NONE, so the
    // reward cannot be given twice.
    GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_REWARDED;
    frames(1);
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_NONE);
    EXPECT_TRUE(hasDialog()) << "the reward is announced";
    EXPECT_EQ(character(3)->getCondition(), CharacterData::CONDITION_TOP);
    // The reward lasts 126 s, far less than a drink's 420; the tolerance covers the frame already
    // played.
    EXPECT_NEAR(character(3)->getConditionTime(), 126, 0.5);
    EXPECT_EQ(gm->getVideoEndTime(), gametest::g_now);
    // The first box has to go before the failure is tried, or hasDialog() below would still be
    // seeing it.
    ASSERT_TRUE(pressDialogButton("ButtonOK"));
    EXPECT_FALSE(hasDialog());
    GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_CLOSED;
    frames(1);
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_NONE);
    EXPECT_TRUE(hasDialog()) << "the failure is announced";
}

// Leaving by choice resets the part, so unlike going to the background it must save no time to
// catch up from.
TEST_F(GamePlay, LeavingForTheChapterSelectAsksAndSavesTheReset) {
    ASSERT_NE(openPastTutorials(3), nullptr);
    auto* chapter = vq::ui::seekNodeByName(scene->getMainNode(), "ButtonChapter");
    const vq::Vec2 at = chapter->getParent()->convertToWorldSpace(chapter->getPosition());
    tap(at.x, at.y);
    frames(1);
    ASSERT_TRUE(hasDialog());
    // The back key leaves a confirmation open.
    key(vq::KeyCode::KEY_BACK);
    frames(1);
    EXPECT_TRUE(hasDialog());
    ASSERT_TRUE(pressDialogButton("ButtonOK"));
    // What the part saved as it left, before the chapter select saves its own entry.
    reloadSaves();
    EXPECT_EQ(SaveManager::getInstance()->getSaveData()->getEndTime(), 0);
    EXPECT_EQ(SaveManager::getInstance()->getSaveData()->getEndSceneType(), SaveData::SCENE_GAME);
    LoadingScene* loading = nullptr;
    for (int i = 0; i < 120 && !loading; ++i) {
        frames(1);
        loading = LoadingScene::findLayer(vq::Director::getInstance()->getRunningScene());
    }
    {
        ASSERT_NE(loading, nullptr) << "the chapter select opens through the loading scene";
        EXPECT_EQ(loading->getNextSceneType(), SceneKind::Chapter);
    }
    // The loading scene has taken over, so the old pointer is dropped before the fixture tears
    // down.
    scene = nullptr;
}

// A bonus variable at 1 is still to be granted and turns to 2 once it has been. That is what keeps
// it from being given again on the next entry.
TEST_F(GamePlay, BonusesOnEntryAreGrantedOnceAndSkipTheTutorial) {
    GameManager* gm = GameManager::getInstance();
    gm->setChapterNo(2);
    gm->_vertsList = {{"tutorial1", 1}, {"bonus21", 1}, {"bonus26", 1}, {"bonus27", 1}};
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(gm->getDrinkCount(), 2);
    // The desk is filled to the hero's full capacity, not merely topped up by a fixed number.
    EXPECT_EQ(character(1)->getTask(), character(1)->getMaxReserveTask());
    EXPECT_EQ(gm->_vertsList["bonus27"], 2);
    // The chapter-2 quota bonus: 7 - 2 for each of five members.
    EXPECT_EQ(scene->getChapterNormaCnt(), 5 * 5);
    // The bonus dialog's OK starts tutorial 2.
    EXPECT_FALSE(scene->getIsTutorial());
    frames(20);
    screenshot("game_bonus_dialog.png");
    ASSERT_TRUE(pressDialogButton("ButtonOK"));
    // Tutorial 2 was held back by the dialog, so it gets time to open after the OK.
    frames(40);
    EXPECT_TRUE(scene->getIsTutorial());
    // The spent bonus must be on disk as well; if only memory knew, reopening the game would grant
    // it again.
    reloadSaves();
    EXPECT_EQ(valueOr(SaveManager::getInstance()->getSaveData()->VertsList, "bonus21"), 2);
}

TEST_F(GamePlay, PanelsAndRecordsThatDisagreeLeaveTheMemberOut) {
    GameManager* gm = GameManager::getInstance();
    // Erased before the part opens, since records and panels are matched while it is being built.
    gm->_characterList.erase(5);
    // Started before open(), because the message is written during it.
    vqtest::LogCapture log;
    ASSERT_NE(openPastTutorials(3), nullptr);
    EXPECT_TRUE(log.contains("character 5 has no record"));
    EXPECT_EQ(scene->getCharPanelList().size(), 4u);
    EXPECT_FALSE(vq::ui::seekNodeByName(scene->getMainNode(), "PanelChar5")->isVisible());
    // Chapter 3 asks ten tasks of each member, so one fewer lowers the quota from 50 to 40 and the
    // part stays clearable.
    EXPECT_EQ(scene->getChapterNormaCnt(), 4 * 10);
    // The hidden panel's place must not take a task either.
    dragTo(5);
    EXPECT_EQ(scene->getTaskPresentCount(), 0);
    frames(30);
    // Nothing is checked afterwards: the call only has to get through the remaining members
    // without the missing record.
    scene->setConditionGoodAll(1.0f, true);
}

TEST_F(GamePlay, ARecordWithoutAPanelIsLeftOut) {
    // The same screen with member 4's panel renamed.
    std::string layout = vq::FileUtils::getInstance()->getStringFromFile("GameScene.csb");
    // The layout is read from the assets before the paths change; renaming the one node keeps the
    // rest of the screen as it is.
    const std::string from = "\"name\": \"PanelChar4\"";
    ASSERT_NE(layout.find(from), std::string::npos);
    layout.replace(layout.find(from), from.size(), "\"name\": \"PanelSpare\"");
    _data.write("layouts/GameScene.csb", layout);
    vq::FileUtils* files = vq::FileUtils::getInstance();
    // The root now holds just the altered layout, while the search paths still lead to the assets
    // for everything else.
    files->setDefaultResourceRootPath(_data.path() + "layouts/");
    files->setSearchPaths({std::string(VELQUOR_ASSETS_DIR) + "/", std::string(VELQUOR_ASSETS_DIR) + "/images/"});
    // Without this, names already looked up would go on resolving to the unaltered files.
    files->purgeCachedEntries();
    vqtest::LogCapture log;
    ASSERT_NE(openPastTutorials(3), nullptr);
    EXPECT_TRUE(log.contains("PanelChar4 is not found; character 4 is left out"));
    EXPECT_EQ(scene->getCharPanelList().size(), 4u);
    EXPECT_EQ(scene->getChapterNormaCnt(), 4 * 10);
    // Work is given to the record directly, because without a panel no drag could do it.
    character(4)->setTask(1);
    frames(60);
    EXPECT_FLOAT_EQ(character(4)->getNowTaskProcess(), 0) << "nobody works who is not on screen";
}

} // namespace

namespace {

// The application going to the background saves the part; coming back
// catches up on the time away.
TEST_F(GamePlay, BackgroundSavesThePartAndForegroundCatchesUp) {
    ASSERT_NE(openPastTutorials(3), nullptr);
    character(4)->setTask(3);
    character(4)->setNowTaskProcess(20);
    AppDelegate app;
    app.applicationDidEnterBackground();
    const SaveData* slot = SaveManager::getInstance()->getSaveData();
    EXPECT_EQ(slot->getEndSceneType(), SaveData::SCENE_GAME);
    EXPECT_EQ(slot->getEndTime(), gametest::g_now);

    gametest::g_now += 120;
    app.applicationWillEnterForeground();
    // 120 s away count half, so 60 s at 1 per second are added to the 20 already there, making 80.
    // No frame is stepped in between.
    EXPECT_NEAR(character(4)->getNowTaskProcess(), 20 + 60 * 1.0f, 1e-3);
    EXPECT_EQ(SaveManager::getInstance()->getSaveData()->getEndTime(), gametest::g_now);
}

} // namespace

namespace {

// Counts direct children only, which is where the effects checked below are attached.
int childrenNamed(const vq::Node* parent, const std::string& name) {
    int count = 0;
    for (const vq::Node* child : parent->getChildren()) {
        count += child->getName() == name ? 1 : 0;
    }
    return count;
}

// A burst of completions (a long absence) plays one effect of a kind per
// panel at a time, however many tasks finish frame after frame.
TEST_F(GamePlay, ABurstOfCompletionsDoesNotPileEffectsUp) {
    ASSERT_NE(openPastTutorials(3), nullptr);
    // Each member gets ten tasks and far more progress than one task takes, so that a completion
    // falls in every frame of the burst.
    for (int no = 2; no <= 6; ++no) {
        character(no)->setLv(30);
        character(no)->setStatus(3, false);
        character(no)->setTask(10);
        character(no)->setNowTaskProcess(5000);
        character(no)->ExpTable = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    }
    // The hero's desk is emptied but his progress is raised too, so his own effect is put to the
    // test together with the members'.
    character(1)->setTask(0);
    character(1)->setNowTaskProcess(5000);
    for (int frame = 0; frame < 8; ++frame) {
        // Checked after each frame and not just at the end, since a pile could form and fade again
        // within the eight frames.
        frames(1);
        EXPECT_LE(childrenNamed(scene->getMainNode(), "HeroTaskEffect"), 1);
        for (vq::ui::Layout* panel : scene->getCharPanelList()) {
            EXPECT_LE(childrenNamed(panel, "TaskEndEffect"), 1) << panel->getName();
            EXPECT_LE(childrenNamed(panel, "LvUpEffect"), 1) << panel->getName();
            EXPECT_LE(childrenNamed(panel, "LvUpSprite"), 1) << panel->getName();
        }
    }
    // Eight frames finish eight of the ten tasks; the surplus progress waits for later frames
    // instead of finishing several at once.
    EXPECT_EQ(character(3)->getTask(), 2) << "one task a frame";
    screenshot("game_burst.png");
    // Four seconds are enough for the last level-up sign to play out.
    frames(240);
    for (vq::ui::Layout* panel : scene->getCharPanelList()) {
        EXPECT_EQ(panel->getChildByName("LvUpSprite"), nullptr) << "the level-up sign goes again";
    }
}

} // namespace

namespace {

// Letter keys type Kata, Enter types Tan: the combo stops at 10, a Tan at a
// full combo is a critical one that also pushes every member's work.
TEST_F(GamePlay, KeyboardTypesKataAndTanWithTheCombo) {
    GameManager* gm = GameManager::getInstance();
    ASSERT_NE(openPastTutorials(3), nullptr);
    // Starts from zero, with no frames stepped in the whole test, so each change in progress below
    // comes from a key.
    character(1)->setTask(0);
    character(1)->setNowTaskProcess(0);
    character(3)->setTask(1);
    character(3)->setNowTaskProcess(0);
    // Below the limit, past it, and an Enter with no letters at all. Eleven letters give a combo
    // of 10 and a critical Tan; nine give 9 and an ordinary one.
    struct Case {
        int kata;
        int combo;
        bool critical;
    } cases[] = {{9, 9, false}, {11, 10, true}, {0, 0, false}};
    int criticals = 0;
    for (const Case& c : cases) {
        const float hero = character(1)->getNowTaskProcess();
        const float member = character(3)->getNowTaskProcess();
        const int lifetime = gm->getKataCount();
        for (int i = 0; i < c.kata; ++i) {
            // Walks through the letters by key code, so 11 presses use A to K; this relies on the
            // codes being consecutive.
            key(static_cast<vq::KeyCode>(static_cast<int>(vq::KeyCode::KEY_A) + i % 26));
        }
        EXPECT_EQ(scene->getKataCount(), c.combo);
        // The lifetime count has no such limit: eleven presses add 11, although the combo stays at
        // 10.
        EXPECT_EQ(gm->getKataCount(), lifetime + c.kata);
        // Read before Enter, which sets the combo back to 0 and with it the basis of the gain.
        const float gain = scene->getTanAddProcess();
        EXPECT_NEAR(gain, GameSimulation::getTanAddProcess(c.combo), 1e-6);
        key(vq::KeyCode::KEY_ENTER);
        criticals += c.critical ? 1 : 0;
        EXPECT_EQ(gm->getCriticalCount(), criticals) << c.kata;
        EXPECT_EQ(scene->getKataCount(), 0);
        // The hero earns 0.3 per letter, including those past the full combo, plus the gain: 11
        // letters make 3.3 and the gain for 10. The member gets the gain alone, and only from a
        // critical Tan.
        EXPECT_NEAR(character(1)->getNowTaskProcess(), hero + static_cast<float>(c.kata) * 0.3f + gain, 1e-3) << c.kata;
        EXPECT_NEAR(character(3)->getNowTaskProcess(), member + (c.critical ? gain : 0.0f), 1e-3) << c.kata;
    }
    // The Enter without letters counts as a Tan too.
    EXPECT_EQ(gm->getTanCount(), 3);
}

} // namespace

namespace {

// Counts the requests and answers none, so a test decides when and what the host reports.
class VideoHost : public PlatformEx::BridgeHost {
public:
    void setEnableAd(bool) override {}
    void setEnableRectangleAd(bool) override {}
    void showRewardedVideoAds() override { ++shown; }
    void openStorePage(const char*) override {}
    void openShareDialog(const char*, const char*) override {}
    int shown = 0;
};

// Puts the platform's own host back however the test ends.
struct HostSwap {
    explicit HostSwap(PlatformEx::BridgeHost* host) : previous(PlatformEx::NativeBridge::setHost(host)) {}
    ~HostSwap() { PlatformEx::NativeBridge::setHost(previous); }
    PlatformEx::BridgeHost* previous;
};

// The offer appears at the 15th hand-off; watching it through the host
// freezes the game until the host reports, then everybody gets top form.
TEST_F(GamePlay, RewardedVideoThroughTheHostBridge) {
    VideoHost host;
    HostSwap swap(&host);
    ASSERT_NE(openPastTutorials(3), nullptr);
    vq::Node* offer = vq::ui::seekNodeByName(scene->getMainNode(), "PanelVideo");
    // The counter is set directly to both sides of the threshold instead of making fifteen drags.
    scene->setTaskPresentCount(14);
    frames(1);
    EXPECT_FALSE(offer->isVisible());
    scene->setTaskPresentCount(15);
    frames(1);
    ASSERT_TRUE(offer->isVisible());

    vq::Node* button = vq::ui::seekNodeByName(offer, "ButtonVideo");
    const vq::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    tap(at.x, at.y);
    ASSERT_TRUE(pressDialogButton("ButtonOK"));
    // The host is asked about a second after the OK, so a little over 60 frames are needed.
    frames(70);
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_ASKED);
    EXPECT_TRUE(hasDialog()) << "the confirmation stays while the video runs";

    // From here on the video counts as running. The reports are sent by the test in the host's
    // place, and the part stays frozen until one of them ends the video.
    PlatformEx::NativeBridge::reportRewardedVideo("", 0, "Showing");
    character(3)->setTask(1);
    const float progress = character(3)->getNowTaskProcess();
    frames(30);
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_SHOWING);
    EXPECT_FLOAT_EQ(character(3)->getNowTaskProcess(), progress);

    // One report can carry both words. The reward must win over the closing, which on its own
    // would count as a failure.
    PlatformEx::NativeBridge::reportRewardedVideo("", 0, "Rewarded Closed");
    frames(2);
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_NONE);
    EXPECT_EQ(character(3)->getCondition(), CharacterData::CONDITION_TOP);
    // A watched offer is withdrawn, although the hand-off count that brought it up still stands at
    // 15.
    EXPECT_FALSE(offer->isVisible());
    EXPECT_TRUE(hasDialog()) << "the reward is announced";
    EXPECT_EQ(GameManager::getInstance()->getVideoEndTime(), gametest::g_now);
}

// A host that never answers (or says "Showing" and never closes) must not
// hold the game for ever: past the bound the video counts as failed, the
// player is told and the game goes on.
TEST_F(GamePlay, ARewardedVideoThatNeverReportsBackEndsAsAnErrorAfterABoundedWait) {
    // One case for each state that can wait for ever: asked with no answer, and showing with no
    // end. Each has its own bound.
    const struct {
        const char* report; // nullptr: nothing at all
        float bound;
    } cases[] = {{nullptr, GameScene::REWARD_ASKED_WAIT}, {"Showing", GameScene::REWARD_SHOWING_WAIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report ? c.report : "no report");
        VideoHost host;
        HostSwap swap(&host);
        ASSERT_NE(openPastTutorials(3), nullptr);
        // Calls the handler directly, so the offer need not be on screen and no hand-offs are
        // required.
        scene->onTouchButtonVideo(nullptr, vq::ui::TouchEventType::ENDED);
        ASSERT_TRUE(pressDialogButton("ButtonOK"));
        frames(61); // the host is asked a second after the OK
        ASSERT_EQ(host.shown, 1);
        if (c.report) {
            PlatformEx::NativeBridge::reportRewardedVideo("", 0, c.report);
        }
        vqtest::LogCapture log;
        // Turns the bound from seconds into frames; a bound of 10 s would come to about 600.
        const int bound = static_cast<int>(c.bound / kFrame);
        // Stops ten frames short, then goes twelve on, which brackets the bound from both sides
        // with two frames to spare.
        frames(bound - 10);
        EXPECT_NE(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_NONE) << "still waiting just before the bound";
        EXPECT_FALSE(log.contains("rewarded video: no"));
        frames(12);
        EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_NONE);
        // Exactly one line, so the timeout fires once and does not repeat on the following frame.
        EXPECT_EQ(log.count("rewarded video: no"), 1);
        vq::Node* dialog = scene->getChildByName(DialogManager::DIALOG_LAYER);
        ASSERT_NE(dialog, nullptr);
        auto* text = dynamic_cast<vq::ui::Text*>(vq::ui::seekNodeByName(dialog, "TextMessage"));
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->getString().find("正常に処理されませんでした。"), std::string::npos) << text->getString();
        ASSERT_TRUE(pressDialogButton("ButtonOK")) << "the failure's box answers its button";
        EXPECT_FALSE(hasDialog());

        // The game runs again.
        character(3)->setTask(1);
        const float progress = character(3)->getNowTaskProcess();
        frames(30);
        EXPECT_GT(character(3)->getNowTaskProcess(), progress);
    }
}

} // namespace

namespace {

// Which tutorial a part opens with, by chapter and what the story variables remember.
TEST_F(GamePlay, TutorialsRunOnlyWhereTheyBelongAndUntilSeen) {
    // Chapter 1 opens its tutorial until it is seen. Chapter 2 opens the second one only if the
    // first was seen and the second was not, and chapter 3 opens neither.
    struct Case {
        int chapter;
        std::map<std::string, int> verts;
        bool tutorial;
    } cases[] = {
        {1, {}, true},
        {1, {{"tutorial1", 1}}, false},
        {2, {}, false},
        {2, {{"tutorial1", 1}}, true},
        {2, {{"tutorial1", 1}, {"tutorial2", 1}}, false},
        {3, {{"tutorial1", 1}}, false},
    };
    for (const Case& c : cases) {
        GameManager::getInstance()->setChapterNo(c.chapter);
        GameManager::getInstance()->_vertsList = c.verts;
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(scene->getIsTutorial(), c.tutorial) << "chapter " << c.chapter << ", " << c.verts.size();
        // Each case needs a fresh scene and a fresh save manager, so that nothing held in memory
        // from the previous case counts as a part to resume.
        scene = nullptr;
        vq::Director::getInstance()->reset();
        SaveManager::deleteInstance();
    }
}

// Chapter 2's tutorial shows the drink on the task, then takes it back;
// the game runs on behind it.
TEST_F(GamePlay, DrinkTutorialStepsAndTheGameRunsOn) {
    GameManager* gm = GameManager::getInstance();
    gm->setChapterNo(2);
    // The first tutorial has to be marked as seen, or chapter 2 would open without one.
    gm->_vertsList = {{"tutorial1", 1}};
    ASSERT_NE(open(), nullptr);
    character(3)->setTask(1);
    const float progress = character(3)->getNowTaskProcess();
    // The panel has faded in (0.4 s); the balloon is still growing.
    frames(27);
    ASSERT_EQ(scene->getTutorialProcess(), 1);
    EXPECT_FALSE(scene->getIsTutorialBalloon());
    // Unlike the first tutorial, this one does not hold the members' work.
    EXPECT_GT(character(3)->getNowTaskProcess(), progress);
    // A tap while the balloon still grows is not taken.
    tap(380, 840);
    frames(1);
    EXPECT_EQ(scene->getTutorialProcess(), 1);
    // Two taps lead from step 1 to step 3, where the drink appears selected without the player
    // touching its button.
    tapBalloon();
    tapBalloon();
    EXPECT_EQ(scene->getTutorialProcess(), 3);
    EXPECT_TRUE(scene->getIsDrinkSelected());
    frames(30);
    screenshot("game_tutorial2_step3.png");
    tapBalloon();
    EXPECT_FALSE(scene->getIsDrinkSelected());
    tapBalloon();
    // Leaves time for the panel to close before its visibility is checked.
    frames(40);
    EXPECT_FALSE(scene->getIsTutorial());
    EXPECT_EQ(gm->_vertsList["tutorial2"], 1);
    EXPECT_FALSE(vq::ui::seekNodeByName(scene->getMainNode(), "PanelTutorial")->isVisible());
}

} // namespace

namespace {

// A screen layout that lacks its nodes, or is missing altogether: every
// action of the part still runs, logged, without a crash.
TEST_F(GamePlay, LayoutWithoutItsNodesStillPlays) {
    struct Case {
        const char* what;
        const char* layout; // nullptr: no file at all
    } cases[] = {
        {"empty layout", R"({"format": "velquor-layout", "root": {"type": "Node", "size": [640, 1136]}})"},
        {"panels without children",
         R"({"format": "velquor-layout", "root": {"type": "Node", "size": [640, 1136], "children": [
              {"type": "Panel", "name": "PanelTasks", "size": [320, 200]},
              {"type": "Sprite", "name": "SpriteTask", "position": [320, 330], "size": [80, 60]},
              {"type": "Node", "name": "PanelCharacters", "children": [
                {"type": "Panel", "name": "PanelChar3", "tag": 3, "position": [20, 660], "size": [180, 175]}]},
              {"type": "Panel", "name": "PanelTutorial", "size": [640, 1136], "visible": false}]}})"},
        {"no layout file", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vq::FileUtils* files = vq::FileUtils::getInstance();
        // The index in the array names the folder, so the cases do not find each other's layout.
        // This needs c to be a reference into cases and not a copy.
        const std::string root = _data.path() + "screens/" + std::to_string(&c - cases) + "/";
        if (c.layout) {
            _data.write("screens/" + std::to_string(&c - cases) + "/GameScene.csb", c.layout);
        } else {
            // With no file, the search path is the same empty folder, so the regular layout cannot
            // be found by another way.
            std::filesystem::create_directories(root);
        }
        files->setDefaultResourceRootPath(root);
        files->setSearchPaths({c.layout ? std::string(VELQUOR_ASSETS_DIR) + "/images/" : root});
        files->purgeCachedEntries();
        GameManager::getInstance()->setChapterNo(1);
        // Marked as seen, so the part opens in ordinary play; the tutorial is started by hand
        // further down.
        GameManager::getInstance()->_vertsList = {{"tutorial1", 1}};
        vqtest::LogCapture log;
        ASSERT_NE(open(), nullptr);
        frames(60);
        // The end point is the centre of member 3's panel, which exists in only one of these
        // layouts.
        drag(110, 747);
        key(vq::KeyCode::KEY_A);
        key(vq::KeyCode::KEY_ENTER);
        key(vq::KeyCode::KEY_BACK);
        character(1)->setTask(1);
        scene->renewHeroPanel();
        scene->setConditionGoodAll(1.0f, true);
        scene->renewHeadStatus();
        // One very long step makes work and timers run out together, reaching completions without
        // their panels.
        scene->update(5000);
        scene->saveGameStatus(true, false);
        gametest::g_now += 100;
        scene->renewStatusFromTime();
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_REWARDED;
        frames(2);
        EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_NONE);
        // The tutorial over whatever of it there is.
        GameManager::getInstance()->_vertsList.clear();
        scene->setTutorialProcess(0);
        scene->renderTutorial();
        // Sixteen rounds are more than the tutorial's taps need. The drag in the fifth round
        // covers the step that waits for a hand-off rather than a tap.
        for (int i = 0; i < 16; ++i) {
            frames(40);
            tap(320, 568);
            if (i == 4) {
                drag(110, 747);
            }
        }
        // Applies to the layouts without that panel; the second one has it and takes the steps as
        // far as its nodes allow.
        if (!vq::ui::seekNodeByName(scene->getMainNode(), "PanelTutorial")) {
            EXPECT_FALSE(scene->getIsTutorial()) << "skipped without its panel";
            EXPECT_TRUE(log.contains("PanelTutorial is not found"));
        }
        EXPECT_FALSE(log.lines().empty()) << "what is missing is said";
        // The next case opens its own scene, so the pointer, the director's scene and the dialog
        // manager are cleared here and not left to TearDown.
        scene = nullptr;
        vq::Director::getInstance()->reset();
        DialogManager::deleteInstance();
    }
}

} // namespace

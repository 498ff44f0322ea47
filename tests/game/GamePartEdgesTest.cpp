// The development part at its edges: what each chapter and route shows and
// plays, the clear that opens the story's second half (also of route B, and
// when that half is open already), and the way in through the loading scene,
// whose preparation of the part runs through the main-thread queue.

#include "GameSceneFixture.h"

#include "engine/ui/Layout.h"
#include "scenes/LoadingScene.h"

#include <functional>

namespace {

using gametest::GameSceneTest;

class GamePartEdges : public GameSceneTest {
protected:
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
            if (done()) {
                return true;
            }
            frames(1);
        }
        return done();
    }
    static GameScene* runningGame() {
        vq::Scene* running = vq::Director::getInstance()->getRunningScene();
        return running ? running->getChildByName<GameScene>(GameScene::LAYER_NAME) : nullptr;
    }
    // Taps the part's clear button once the quota is met and answers yes.
    void startTheClear() {
        GameManager* gm = GameManager::getInstance();
        const int quota = gm->_gameNormaList.at(static_cast<size_t>(gm->getChapterNo() - 1));
        for (int no = 2; no <= 6; ++no) {
            character(no)->setClearedTask(quota);
        }
        // The quota is looked at when a task is done: one is just about.
        character(3)->setClearedTask(quota - 1);
        character(3)->setTask(1);
        character(3)->setNowTaskProcess(99.9f);
        ASSERT_TRUE(runUntil([this] { return scene->getNormaClearProcess() == 2; }, 5));
        auto* next = vq::ui::seekNodeByName(scene->getMainNode(), "ButtonClearNext");
        ASSERT_NE(next, nullptr);
        const vq::Vec2 at = next->getParent()->convertToWorldSpace(next->getPosition());
        tap(at.x, at.y);
        ASSERT_TRUE(pressDialogButton("ButtonOK"));
    }
    static bool loadingRuns() { return LoadingScene::findLayer(vq::Director::getInstance()->getRunningScene()); }
    // The clear, run to the loading scene of the second half.
    void clearThePart() {
        startTheClear();
        ASSERT_TRUE(runUntil(loadingRuns, 10));
        scene = nullptr;
    }
};

// The celebration lasts five seconds, but once it shows a tap goes on at
// once; a tap before it shows (the screen still fading) does nothing.
TEST_F(GamePartEdges, ATapOnTheShownCelebrationGoesOnAtOnce) {
    const struct {
        float tapAfter; // seconds after the player's yes
        bool goesOn;
    } cases[] = {{0.5f, false}, {1.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapAfter);
        ASSERT_NE(openPastTutorials(2), nullptr);
        startTheClear();
        runUntil([] { return false; }, c.tapAfter);
        tap(320, 568);
        frames(1);
        // The clear hands on by naming the second half in the slot, then fades to the loading scene.
        const auto handedOn = [] {
            const SaveData* slot = SaveManager::getInstance()->getSaveData();
            return slot && slot->getEndSceneType() == SaveData::SCENE_NOVEL_SECOND;
        };
        EXPECT_EQ(handedOn(), c.goesOn);
        EXPECT_EQ(runUntil(loadingRuns, 1.0f), c.goesOn);
        EXPECT_TRUE(runUntil(loadingRuns, 6.0f)) << "without a tap the celebration runs its course";
        EXPECT_TRUE(handedOn());
        scene = nullptr;
        vq::Director::getInstance()->reset();
        SaveManager::deleteInstance();
    }
}

TEST_F(GamePartEdges, EachChapterAndRouteHasItsBackgroundAndMusic) {
    struct Case {
        int chapter;
        int route;
        const char* background;
        const char* music;
    };
    const Case cases[] = {
        {1, 0, "images/bg/bg_game_bg1.png", "game01"},  {2, 0, "images/bg/bg_game_bg2.png", "game01"},
        {2, 1, "images/bg/bg_game_bg2.png", "game01"},  {3, 1, "images/bg/bg_game_bg3.png", "game01"},
        {6, 0, "images/bg/bg_game_bg6a.png", "game01"}, {6, 1, "images/bg/bg_game_bg6b.png", "game01"},
        {7, 0, "images/bg/bg_game_bg7.png", "game02"},  {99, 0, "images/bg/bg_game_bg1.png", "game01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " route " + std::to_string(c.route));
        GameManager::getInstance()->setChapterPartNo(c.route);
        ASSERT_NE(openPastTutorials(c.chapter), nullptr);
        auto* bg = vq::ui::seekByName<vq::ui::Layout>(scene->getMainNode(), "PanelBg");
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->getBackGroundImageName(), c.background);
        EXPECT_EQ(AudioManager::getInstance()->getBgmName(), c.music);
        scene = nullptr;
        vq::Director::getInstance()->reset();
    }
}

TEST_F(GamePartEdges, TheClearOpensTheSecondHalfOfItsRouteAndKeepsAnOpenOnesState) {
    struct Case {
        const char* name;
        int route;
        int alreadyOpen; // the second half's state before the clear (0: not opened)
        int secondNo;
        int state;       // its state after the clear
        int sceneNo;     // the scene the slot then names
    };
    const Case cases[] = {
        {"route A", 0, 0, 203, SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_SECOND_HELD), 231},
        {"route B", 1, 0, 223, SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_SECOND_HELD), 271},
        {"route A, second half played already", 0, SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_CLEARED), 203,
         SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_CLEARED), 231},
        {"route B, second half opened already", 1, SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_SECOND_OPENED), 223,
         SaveCommonData::stored(SaveCommonData::ReleaseType::RELEASE_SECOND_OPENED), 271},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager* gm = GameManager::getInstance();
        gm->_chapterUnlockedList.clear();
        gm->_gameClearList.clear();
        if (c.alreadyOpen != 0) {
            gm->_chapterUnlockedList[c.secondNo] = c.alreadyOpen;
        }
        gm->setChapterPartNo(c.route);
        ASSERT_NE(openPastTutorials(2), nullptr);
        clearThePart();
        EXPECT_EQ(gm->_chapterUnlockedList[c.secondNo], c.state);
        // (The story scene's chapter button looks the other half up, which enters it with 0.)
        const auto other = gm->_chapterUnlockedList.find(c.route == 0 ? 223 : 203);
        EXPECT_TRUE(other == gm->_chapterUnlockedList.end() || other->second == 0) << "the other route stays shut";
        const int key = c.route == 0 ? 2 : 21;
        EXPECT_EQ(gm->_gameClearList[key]["ClearCount"], 1);

        reloadSaves();
        const SaveData* slot = SaveManager::getInstance()->getSaveData();
        EXPECT_EQ(slot->getEndSceneType(), SaveData::SCENE_NOVEL_SECOND);
        EXPECT_EQ(slot->getPlayingNovelSceneNo(), c.sceneNo);
        EXPECT_EQ(SaveManager::getInstance()->getSaveCommonData()->ChapterUnlockedList.at(c.secondNo), c.state);
        vq::Director::getInstance()->reset();
        SaveManager::deleteInstance();
    }
}

// The loading scene creates the part on the main thread, prepares it on its
// thread, and the part's own preparation (buttons, sounds) comes back through
// the main-thread queue before the part is shown.
TEST_F(GamePartEdges, TheLoadingSceneOpensThePartPreparedThroughTheMainThreadQueue) {
    GameManager* gm = GameManager::getInstance();
    gm->setChapterNo(3);
    gm->setChapterPartNo(0);
    gm->_vertsList = {{"tutorial1", 1}, {"tutorial2", 1}};
    vq::Director::getInstance()->runWithScene(vq::Scene::create());
    frames(1);
    LoadingScene::changeScene(SceneKind::Game, LoadingAd::None, 0, true, 0.5f);
    ASSERT_TRUE(runUntil([] { return runningGame() != nullptr; }, 10)) << "the part is shown";
    frames(60);
    scene = runningGame();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(SaveManager::getInstance()->getSaveData()->getEndSceneType(), SaveData::SCENE_GAME);
    EXPECT_EQ(gm->_gameClearList[3]["ChallengeCount"], 1);
    EXPECT_EQ(AudioManager::getInstance()->getBgmName(), "game01");
    // Its chapter button was wired by the preparation: it asks before leaving.
    auto* chapter = vq::ui::seekNodeByName(scene->getMainNode(), "ButtonChapter");
    ASSERT_NE(chapter, nullptr);
    const vq::Vec2 at = chapter->getParent()->convertToWorldSpace(chapter->getPosition());
    tap(at.x, at.y);
    frames(2);
    EXPECT_TRUE(hasDialog());
}

} // namespace

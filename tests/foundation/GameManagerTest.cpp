/*
 * Checks the game's registry as a singleton: its starting values, what deleting it forgets, the
 * list of selected numbers, the lookups, and the status kept for rewarded videos. That status is a
 * static member, set from outside through a callback, so it is shared by all tests here and set
 * anew before each report. The fixture deletes the instance around each test, and the next
 * getInstance() builds a new one.
 */
#include "foundation/GameManager.h"

#include <gtest/gtest.h>

namespace {

// Deleting on both sides keeps a test apart from those before it, including tests of other
// fixtures in the same process.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { GameManager::deleteInstance(); }
    void TearDown() override { GameManager::deleteInstance(); }
};

TEST_F(GameManagerTest, NewRegistryHasTheDocumentedDefaults) {
    GameManager* gm = GameManager::getInstance();
    // A second call gives the same object, so every caller works on one set of values.
    EXPECT_EQ(gm, GameManager::getInstance());
    EXPECT_FLOAT_EQ(gm->getConfigBgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(gm->getConfigSeVolume(), 0.6f);
    EXPECT_FLOAT_EQ(gm->getConfigVoiceVolume(), 0.6f);
    EXPECT_EQ(gm->getChapterNo(), 1);
    EXPECT_EQ(gm->getChapterPartNo(), 0);
    EXPECT_EQ(gm->getSceneType(), 0);
    EXPECT_FALSE(gm->getConfigFlashDisabled());
    EXPECT_FALSE(gm->getConfigHighPerformance());
    EXPECT_FALSE(gm->getIsCapturing());
    EXPECT_DOUBLE_EQ(gm->getPlayTime(), 0.0);
    EXPECT_TRUE(gm->_characterList.empty());
    EXPECT_TRUE(gm->_vertsList.empty());
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_NONE);
}

// Changes one of each kind, a plain value, the lists and the static status, because a static does
// not go away with the object by itself.
TEST_F(GameManagerTest, DeleteInstanceForgetsEveryValueAndRecord) {
    GameManager* gm = GameManager::getInstance();
    gm->setChapterNo(4);
    gm->_vertsList["met_rin"] = 1;
    gm->_characterList[1] = CharacterData::create();
    gm->_chapterList[1] = ChapterData::create();
    gm->_awardList[101] = AwardData::create();
    GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_SHOWING;
    GameManager::deleteInstance();

    // Fetched again because the old pointer is dangling after the deletion.
    gm = GameManager::getInstance();
    EXPECT_EQ(gm->getChapterNo(), 1);
    EXPECT_TRUE(gm->_vertsList.empty());
    EXPECT_TRUE(gm->_characterList.empty());
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_NONE);
}

TEST_F(GameManagerTest, SelectedNumbersStayUniqueAndRemoveTakesEveryCopy) {
    GameManager* gm = GameManager::getInstance();
    EXPECT_TRUE(gm->addSelectedNum(5));
    EXPECT_FALSE(gm->addSelectedNum(5));
    EXPECT_EQ(gm->_novelSelectedList, std::vector<int>{5});
    EXPECT_TRUE(gm->isExistSelectedNum(5));
    EXPECT_FALSE(gm->removeSelectedNum(9));

    // As a hand-edited save may leave it.
    gm->_novelSelectedList = {7, 3, 7};
    EXPECT_TRUE(gm->removeSelectedNum(7));
    EXPECT_EQ(gm->_novelSelectedList, std::vector<int>{3});
    EXPECT_FALSE(gm->isExistSelectedNum(7));
}

TEST_F(GameManagerTest, LookupsOfUnknownNumbersGiveNull) {
    GameManager* gm = GameManager::getInstance();
    vq::RefPtr<ChapterData> chapter = ChapterData::create();
    gm->_chapterList[2] = chapter;
    EXPECT_EQ(gm->getCharacter(1), nullptr);
    EXPECT_EQ(gm->getChapterData(2), chapter.get());
    // Without an argument the lookup goes by the current chapter number: 42 has no record and
    // gives null, 2 gives the record stored above.
    gm->setChapterNo(42);
    EXPECT_EQ(gm->getChapterData(), nullptr);
    gm->setChapterNo(2);
    EXPECT_EQ(gm->getChapterData(), chapter.get());
}

TEST_F(GameManagerTest, RewardedVideoReportsSetTheStatusByKeyword) {
    // The status is searched for words, so order and separators do not matter: "Rewarded" together
    // with "Closed" gives 9 either way round, "Closed" by itself gives 6. Where before and after
    // are equal the text must leave the status alone, as with "Loading", an empty text and a null
    // pointer.
    struct Case {
        const char* status;
        int before;
        int after;
    } cases[] = {
        {"Rewarded,Closed", 1, 9}, {"Closed Rewarded", 1, 9}, {"Closed", 1, 6}, {"Showing", 1, 5},
        {"Error: no fill", 1, -1}, {"Loading", 1, 1}, {"", 5, 5}, {nullptr, 5, 5},
        // "Closed" outranks "Showing"; "Rewarded" alone changes nothing.
        {"Showing Closed", 5, 6}, {"Rewarded", 5, 5},
    };
    for (const Case& c : cases) {
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus{c.before};
        GameManager::callbackRewardedVideos("video", 0, c.status);
        EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus{c.after}) << (c.status ? c.status : "(null)");
    }
}

} // namespace

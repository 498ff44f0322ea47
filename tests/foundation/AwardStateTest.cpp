/*
 * Checks how award states move in the registry, both when one is raised directly and when
 * checkUnlockAward judges awards by counters, levels and chapter releases. The fixture fills the
 * registry by hand, so a test holds just the records it needs. The common save goes to a temporary
 * folder, and whether its file exists tells if a call saved. States are compared as numbers: a
 * raise to UNLOCKED gives 7, one to OBTAINED gives 9, and awards mostly start lower, at 2 or 3.
 */
#include "RegistryFixture.h"

#include "persistence/SaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using State = AwardData::AwardStateType;

// The SaveManager is dropped before the writable path moves, in both directions, so no manager
// made for one folder is used with the other. The base class is set up first and torn down last.
class AwardStateTest : public foundationtest::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        SaveManager::deleteInstance();
        _previousWritable = vq::FileUtils::getInstance()->getWritablePath();
        vq::FileUtils::getInstance()->setWritablePath(_saves.path());
    }
    void TearDown() override {
        SaveManager::deleteInstance();
        vq::FileUtils::getInstance()->setWritablePath(_previousWritable);
        RegistryTest::TearDown();
    }
    // The state is a plain number so that tests can also start from values without a named
    // constant here. The registry's list keeps the award alive, so the returned pointer holds
    // until the entry is replaced or the registry is deleted.
    AwardData* addAward(int no, int state) {
        vq::RefPtr<AwardData> award = AwardData::create();
        award->no = no;
        award->state = static_cast<State>(state);
        registry()->_awardList[no] = award;
        return award;
    }
    CharacterData* addMember(int no, int lv) {
        vq::RefPtr<CharacterData> member = CharacterData::create();
        member->setNo(no);
        member->setLv(lv);
        registry()->_characterList[no] = member;
        return member;
    }
    ChapterData* addChapter(int key, int first, int game, int second, std::vector<int> endings) {
        vq::RefPtr<ChapterData> chapter = ChapterData::create();
        chapter->chapterNo = key;
        chapter->firstNo = first;
        chapter->gameNo = game;
        chapter->secondNo = second;
        chapter->_endNoList = std::move(endings);
        registry()->_chapterList[key] = chapter;
        return chapter;
    }
    // Looks only for the file, so it stays true once a test has saved; checks that nothing was
    // written have to come before the first saving call.
    bool commonSaveWritten() const { return std::filesystem::exists(_saves.path() + "save/save000.sav"); }
    // at() throws for an unknown number, where operator[] would add an empty entry and hide the
    // mistake.
    int stateOf(int no) { return AwardData::stored(registry()->_awardList.at(no)->state); }

    vqtest::TempDir _saves;
    std::string _previousWritable;
};

TEST_F(AwardStateTest, StatesOnlyRiseAndASavingRaiseWritesTheCommonSave) {
    addAward(171, 9);
    // 9 is already above 7: the state stays, nothing is recorded, and nothing is written although
    // saving is asked for.
    registry()->setAwardState(171, true, AwardData::AWARD_STATE_UNLOCKED);
    EXPECT_EQ(stateOf(171), 9);
    EXPECT_TRUE(registry()->_awardStateList.empty());
    EXPECT_FALSE(commonSaveWritten());

    addAward(130, 2);
    registry()->setAwardState(130, false, AwardData::AWARD_STATE_UNLOCKED);
    EXPECT_EQ(stateOf(130), 7);
    EXPECT_FALSE(commonSaveWritten());
    // The same award goes from 2 to 7 without a file and then from 7 to 9 with one, so it is the
    // saving flag that decides.
    registry()->setAwardState(130, true, AwardData::AWARD_STATE_OBTAINED);
    EXPECT_EQ(stateOf(130), 9);
    EXPECT_TRUE(commonSaveWritten());
    ASSERT_NE(SaveManager::getInstance()->getSaveCommonData(), nullptr);
    EXPECT_EQ(AwardData::stored(SaveManager::getInstance()->getSaveCommonData()->AwardStateList.at(130)), 9);

    // An award the table does not know is still recorded.
    registry()->setAwardState(999, false, AwardData::AWARD_STATE_UNLOCKED);
    EXPECT_EQ(AwardData::stored(registry()->_awardStateList.at(999)), 7);
}

TEST_F(AwardStateTest, CountersAndDrinksRaiseTheirAwardsAtTheThresholds) {
    // The pairs 49/50 and 149/150 pin the first two thresholds for critical hits from both sides,
    // and 4/5 does so for drinks. Thresholds add up: at 150 both 171 and 172 rise.
    struct Case {
        int critical;
        int drinks;
        std::vector<int> raised;
    } cases[] = {
        {49, 4, {}},
        {50, 5, {171, 181}},
        {149, 0, {171}},
        {150, 0, {171, 172}},
        {350, 0, {171, 172, 173}},
    };
    for (const Case& c : cases) {
        // A fresh registry for each case, since states never fall and a raise from the last pass
        // would remain.
        GameManager::deleteInstance();
        for (int no : {171, 172, 173, 181}) {
            addAward(no, 3);
        }
        addMember(1, 1)->setUseDrinkCount(c.drinks);
        registry()->setCriticalCount(c.critical);
        registry()->checkUnlockAward(false, AwardData::AWARD_STATE_UNLOCKED);
        for (int no : {171, 172, 173, 181}) {
            const bool expected = std::find(c.raised.begin(), c.raised.end(), no) != c.raised.end();
            EXPECT_EQ(stateOf(no), expected ? 7 : 3) << "critical " << c.critical << " award " << no;
        }
    }
    EXPECT_FALSE(commonSaveWritten());
}

TEST_F(AwardStateTest, TeamLevelsLeaveOutMemberFiveGuestsAndMembersSittingOut) {
    // Both raised cases count levels adding up to 25: 10+8+7 and 10+8+6+1. Leaving out the member
    // with 7 gives 18, which is too few. Member 10 still counts where 11 does not.
    struct Case {
        std::vector<std::pair<int, int>> members; // number, level
        int sittingOut;                           // 0: nobody
        bool raised;
    } cases[] = {
        {{{1, 10}, {2, 8}, {3, 7}}, 0, true},
        {{{1, 10}, {2, 8}, {5, 7}}, 0, false},
        {{{1, 10}, {2, 8}, {11, 7}}, 0, false},
        {{{1, 10}, {2, 8}, {3, 7}}, 3, false},
        {{{1, 10}, {2, 8}, {3, 6}, {10, 1}}, 0, true},
    };
    for (const Case& c : cases) {
        GameManager::deleteInstance();
        addAward(161, 3);
        for (auto [no, lv] : c.members) {
            // With sittingOut at 0 no number matches, so everybody joins.
            addMember(no, lv)->setIsNotJoin(no == c.sittingOut);
        }
        registry()->checkUnlockAward(false, AwardData::AWARD_STATE_UNLOCKED);
        EXPECT_EQ(stateOf(161), c.raised ? 7 : 3) << "case with " << c.members.size() << " members";
    }
}

TEST_F(AwardStateTest, EndingAndAllChapterAwardsFollowTheReleaseStates) {
    addAward(101, 3);
    addAward(111, 3);
    addChapter(1, 101, 102, 103, {191});
    // The two zeros have no release state in the list below, and award 111 still rises in the end,
    // so a zero number is not waited for.
    addChapter(2, 201, 0, 0, {291, 292});
    // Chapter 9 lies outside the chapters that count for the all-chapter award.
    addChapter(9, 901, 0, 0, {991});
    // A reference, so the later change of 191 reaches the registry itself.
    auto& unlocked = registry()->_chapterUnlockedList;
    unlocked = {{101, 9}, {102, 9}, {103, 9}, {191, 8}, {201, 9}, {291, 9}, {292, 9}};
    // Ending 191 is at 8, one short of 9. That holds back 111 but not 101, and the one raise is
    // enough to write the save.
    registry()->checkUnlockAward(true, AwardData::AWARD_STATE_UNLOCKED);
    EXPECT_EQ(stateOf(101), 7);
    EXPECT_EQ(stateOf(111), 3);
    EXPECT_TRUE(commonSaveWritten());

    unlocked[191] = 9;
    registry()->checkUnlockAward(false, AwardData::AWARD_STATE_UNLOCKED);
    EXPECT_EQ(stateOf(111), 7);

    // An award already earned is not judged again.
    registry()->setAwardState(101, false, AwardData::AWARD_STATE_OBTAINED);
    registry()->checkUnlockAward(false, AwardData::AWARD_STATE_UNLOCKED);
    EXPECT_EQ(stateOf(101), 9);
}

TEST_F(AwardStateTest, NothingReachedWritesNothing) {
    addAward(171, 3);
    addAward(130, 3);
    // Saving is asked for, but without a raise there is nothing to save.
    registry()->checkUnlockAward(true, AwardData::AWARD_STATE_UNLOCKED);
    EXPECT_FALSE(commonSaveWritten());
    EXPECT_EQ(stateOf(130), 3);
}

} // namespace

/*
 * Pins down the rules of CharacterData with tables of cases: task capacity by level, work rate by
 * condition, the level-up check and what a status reset clears. Number 1 is the hero and goes
 * through setHeroStatus, while the other numbers go through setStatus, and the two follow
 * different rules. makeCharacter supplies a bare character, and busyCharacter builds on it with
 * play fields filled in, so that a reset has something to clear.
 */
#include "foundation/CharacterData.h"

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

namespace {

using Condition = CharacterData::CONDITION_TYPE;

vq::RefPtr<CharacterData> makeCharacter(int no, int lv) {
    vq::RefPtr<CharacterData> c = CharacterData::create();
    c->setNo(no);
    c->setLv(lv);
    return c;
}

// The member rows fit 2 + lv / 2 in whole numbers, held at 17: level 29 gives 2 + 14 = 16, and
// level 99 would give 51. The hero rows fit 4 + 2 * lv with no cap in the cases tried, so level 31
// gives 66.
TEST(CharacterDataCapacity, FollowsTheLevelAndCapsMembersAtSeventeen) {
    struct Case {
        int no;
        int lv;
        int capacity;
    } cases[] = {
        {2, 1, 2}, {2, 2, 3}, {2, 3, 3}, {2, 4, 4}, {3, 29, 16}, {3, 30, 17}, {4, 31, 17}, {6, 99, 17},
        {1, 1, 6}, {1, 2, 8}, {1, 10, 24}, {1, 31, 66},
    };
    for (const Case& c : cases) {
        auto character = makeCharacter(c.no, c.lv);
        if (c.no == 1) {
            character->setHeroStatus(1, false);
        } else {
            character->setStatus(1, false);
        }
        EXPECT_EQ(character->getMaxReserveTask(), c.capacity) << "no " << c.no << " lv " << c.lv;
    }
}

// The values 5 and -2 have no row of their own. They fall back to a rate of 1.0 and an empty name
// for both roles, which for the hero is not the normal rate of 2.75.
TEST(CharacterDataSpeed, HeroAndMembersHaveTheirOwnRows) {
    struct Case {
        int condition;
        float member;
        float hero;
        const char* name;
    } cases[] = {
        {CharacterData::CONDITION_NORMAL, 1.0f, 2.75f, "フツー"},
        {CharacterData::CONDITION_TOP, 5.0f, 13.0f, "ゼッコーチョー"},
        {CharacterData::CONDITION_SPECIAL, 100.0f, 100.0f, "スペシャル"},
        {CharacterData::CONDITION_SLUMP, 0.75f, 2.1f, "フチョー"},
        {5, 1.0f, 1.0f, ""},
        {-2, 1.0f, 1.0f, ""},
    };
    auto member = makeCharacter(3, 1);
    auto hero = makeCharacter(1, 1);
    for (const Case& c : cases) {
        const auto condition = static_cast<Condition>(c.condition);
        EXPECT_FLOAT_EQ(member->getProcessRate(condition), c.member) << c.condition;
        EXPECT_FLOAT_EQ(hero->getProcessRate(condition), c.hero) << c.condition;
        member->setCondition(condition);
        hero->setCondition(condition);
        // The overload without an argument reads the stored condition and has to agree with the
        // explicit one.
        EXPECT_FLOAT_EQ(member->getProcessRate(), c.member) << c.condition;
        EXPECT_FLOAT_EQ(hero->getProcessRate(), c.hero) << c.condition;
        EXPECT_EQ(member->getConditionName(), c.name) << c.condition;
    }
}

// The total is compared with ExpTable[lv], and reaching the entry is enough: at level 1 the entry
// is 10, so 9 fails and 10 passes. Level 0 with a total of 0 passes against the first entry, and a
// negative level is refused.
TEST(CharacterDataLevel, ComparesWithTheNextEntryAndStopsAtTheEndOfTheTable) {
    struct Case {
        int lv;
        int sumCleared;
        bool levelUp;
    } cases[] = {
        {1, 9, false}, {1, 10, true}, {2, 29, false}, {2, 30, true},
        // Level 3 with three entries is the top: no entry to compare with.
        {3, 100000, false}, {4, 100000, false}, {-1, 100000, false}, {0, 0, true},
    };
    auto character = makeCharacter(2, 1);
    character->ExpTable = {0, 10, 30};
    for (const Case& c : cases) {
        character->setLv(c.lv);
        character->setSumClearedTask(c.sumCleared);
        EXPECT_EQ(character->checkLvUp(), c.levelUp) << "lv " << c.lv << " sum " << c.sumCleared;
        // The check only answers; raising the level is left to the caller.
        EXPECT_EQ(character->getLv(), c.lv);
    }
    character->ExpTable.clear();
    // Level 0 with a total of 0 passed just above, so the refusal here comes from the empty table
    // alone.
    character->setLv(0);
    EXPECT_FALSE(character->checkLvUp());
}

// A character in the middle of a part: every play field away from its default.
vq::RefPtr<CharacterData> busyCharacter(int no) {
    auto c = makeCharacter(no, 5);
    c->setTask(4);
    c->setClearedTask(7);
    c->setSumClearedTask(40);
    c->setNowTaskProcess(55.5f);
    c->setCondition(CharacterData::CONDITION_TOP);
    c->setConditionTime(12.0f);
    return c;
}

TEST(CharacterDataStatus, ResetClearsOnlyThePartFieldsOfEachRole) {
    auto kept = busyCharacter(2);
    // Without the reset flag only the capacity is worked out, here 2 + 5 / 2 = 4, and the progress
    // checked below stays.
    kept->setStatus(1, false);
    EXPECT_EQ(kept->getMaxReserveTask(), 4);
    EXPECT_EQ(kept->getTask(), 4);
    EXPECT_EQ(kept->getClearedTask(), 7);
    EXPECT_FLOAT_EQ(kept->getNowTaskProcess(), 55.5f);
    EXPECT_EQ(kept->getCondition(), CharacterData::CONDITION_TOP);

    auto member = busyCharacter(2);
    // A member's reset clears the work in hand, but the condition time, the level and the running
    // total outlive the part.
    member->setStatus(1, true);
    EXPECT_EQ(member->getTask(), 0);
    EXPECT_EQ(member->getClearedTask(), 0);
    EXPECT_FLOAT_EQ(member->getNowTaskProcess(), 0.0f);
    EXPECT_EQ(member->getCondition(), CharacterData::CONDITION_NORMAL);
    EXPECT_FLOAT_EQ(member->getConditionTime(), 12.0f);
    EXPECT_EQ(member->getLv(), 5);
    EXPECT_EQ(member->getSumClearedTask(), 40);

    auto hero = busyCharacter(1);
    // The hero's reset is narrower: the waiting tasks and the progress on the current one stay,
    // while the cleared count and the condition go back to their defaults.
    hero->setHeroStatus(1, true);
    EXPECT_EQ(hero->getMaxReserveTask(), 14);
    EXPECT_EQ(hero->getTask(), 4);
    EXPECT_FLOAT_EQ(hero->getNowTaskProcess(), 55.5f);
    EXPECT_FLOAT_EQ(hero->getConditionTime(), 12.0f);
    EXPECT_EQ(hero->getClearedTask(), 0);
    EXPECT_EQ(hero->getCondition(), CharacterData::CONDITION_NORMAL);
}

} // namespace

/*
 * Runs the rules of the working day on bare character records, without opening a scene, and
 * compares the numbers they leave behind. A Person describes a record, make() builds it, and
 * step() sends hero and members through one renewTaskProgress() call; the report tells what ended
 * or was completed, while the records hold the new counters. The quota, condition, typing,
 * catch-up, bonus and video rules are called directly, mostly from tables of input and expected
 * result. Between calls, state lives only in the records and in the bonus map, which
 * collectBonuses() changes.
 */
#include "game/GameSimulation.h"

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace sim = GameSimulation;
using Condition = CharacterData::CONDITION_TYPE;

// The starting state of one character. The tables fill it by position, so the order of the fields
// must stay as it is. The defaults make an idle member at level 1.
struct Person {
    // Number 1 is the hero, any other number a member; make() and the step cases choose by it.
    int no = 2;
    int lv = 1;
    int task = 0;
    float progress = 0;
    Condition condition = CharacterData::CONDITION_NORMAL;
    float conditionTime = 0;
};

vq::RefPtr<CharacterData> make(const Person& p) {
    vq::RefPtr<CharacterData> c = CharacterData::create();
    c->setNo(p.no);
    c->setLv(p.lv);
    // The steps to the next level are high here, so finishing a task does not also change the
    // level in tests about something else. The level-up test puts in a table of its own.
    c->ExpTable = {0, 1000, 2000};
    if (p.no == 1) {
        c->setHeroStatus(1, true);
    } else {
        c->setStatus(1, true);
    }
    c->setTask(p.task);
    c->setNowTaskProcess(p.progress);
    c->setCondition(p.condition);
    c->setConditionTime(p.conditionTime);
    return c;
}

// Runs one step of dt seconds and hands back its report. The vector holds plain pointers, so the
// caller's references must outlive the call. Hero may be null and members empty when only one side
// is of interest.
sim::StepReport step(CharacterData* hero, std::vector<CharacterData*> members, float dt) {
    sim::StepReport report;
    sim::renewTaskProgress(hero, members.data(), static_cast<int>(members.size()), 1, dt, report);
    return report;
}

constexpr Condition kTop = CharacterData::CONDITION_TOP;
constexpr Condition kNormal = CharacterData::CONDITION_NORMAL;

// One step of a single character: what it gains, whether its condition ends,
// where its counters stand afterwards.
TEST(GameSimulationStep, EdgeCasesOfOneStep) {
    // A task is done at 100 progress. At level 1 a member gains 1 a second, or 5 in top form, and
    // the hero gains 2.75. In the first case 3 seconds of top form are left in a step of 5: 3 * 5
    // + 2 * 1 = 17.
    struct Case {
        const char* what;
        Person before;
        float dt;
        float progress;
        // Completing works in opposite directions: a member takes a finished task off his pile,
        // while the hero adds one to his desk. So a member goes from 2 to 1 and the hero from 0 to
        // 1.
        int task;
        Condition condition;
        float conditionTime;
        bool ended;
        // Can be true only once per step. In the case of 1000 seconds one task is finished and the
        // other 900 progress stays for later steps.
        bool completed;
    } cases[] = {
        {"member: top form ends inside the step, the rest runs at the normal rate",
         {2, 1, 1, 0, kTop, 3}, 5, 3 * 5.0f + 2 * 1.0f, 1, kNormal, 0, true, false},
        {"member: top form ending exactly with the step", {2, 1, 1, 10, kTop, 5}, 5, 35, 1, kNormal, 0, true, false},
        {"member: top form with time left", {2, 1, 1, 10, kTop, 9}, 5, 35, 1, kTop, 4, false, false},
        {"hero: the expiry is applied first, the whole step at the normal rate",
         {1, 1, 0, 0, kTop, 3}, 5, 5 * 2.75f, 1 - 1, kNormal, 0, true, false},
        {"hero: a full desk produces nothing and loses its progress", {1, 1, 6, 60, kNormal, 0}, 5, 0, 6, kNormal, 0,
         false, false},
        {"member without tasks: progress 0, top form still runs down", {2, 1, 0, 40, kTop, 10}, 4, 0, 0, kTop, 6,
         false, false},
        {"member without tasks: top form runs out", {2, 1, 0, 0, kTop, 2}, 4, 0, 0, kNormal, 0, true, false},
        {"member: completing carries the rest over", {2, 1, 2, 99, kNormal, 0}, 3, 2, 1, kNormal, 0, false, true},
        {"member: only one task per step however long", {2, 1, 2, 0, kNormal, 0}, 1000, 900, 1, kNormal, 0, false,
         true},
        {"hero: one task per step, counted onto the desk", {1, 1, 0, 99, kNormal, 0}, 1, 99 + 2.75f - 100, 1,
         kNormal, 0, false, true},
        {"member: a damaged negative condition time counts as ended", {2, 1, 1, 0, kTop, -4}, 2, 2, 1, kNormal, 0,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto person = make(c.before);
        const bool hero = c.before.no == 1;
        // The hero has a place of his own in the report; members are found at the index they were
        // passed in.
        const sim::StepReport report = hero ? step(person, {}, c.dt) : step(nullptr, {person}, c.dt);
        const sim::CharacterStep& s = hero ? report.hero : report.members[0];
        EXPECT_NEAR(person->getNowTaskProcess(), c.progress, 1e-3);
        EXPECT_EQ(person->getTask(), c.task);
        EXPECT_EQ(person->getCondition(), c.condition);
        EXPECT_NEAR(person->getConditionTime(), c.conditionTime, 1e-4);
        EXPECT_EQ(s.conditionEnded, c.ended);
        EXPECT_EQ(s.completed, c.completed);
        // New records start with nothing cleared, so both counters equal the number of tasks
        // finished in this step.
        EXPECT_EQ(person->getClearedTask(), c.completed ? 1 : 0);
        EXPECT_EQ(person->getSumClearedTask(), c.completed ? 1 : 0);
    }
}

// Progress of 99.5 plus one second passes 100, so one task is finished. The next levels lie close
// together in this table, yet the member must rise from level 1 to 2 and no further.
TEST(GameSimulationStep, LevelUpRaisesCapacityOncePerTask) {
    auto member = make({2, 1, 2, 99.5f, kNormal, 0});
    member->ExpTable = {0, 1, 2, 3};
    const sim::StepReport report = step(nullptr, {member}, 1);
    EXPECT_TRUE(report.members[0].lvUp);
    EXPECT_EQ(member->getLv(), 2);
    EXPECT_EQ(member->getMaxReserveTask(), 3);

    auto hero = make({1, 1, 0, 99.5f, kNormal, 0});
    hero->ExpTable = {0, 1, 2};
    EXPECT_TRUE(step(hero, {}, 1).hero.lvUp);
    // A level 1 desk is full at 6 tasks in the step cases above; after the level-up it holds 8.
    EXPECT_EQ(hero->getMaxReserveTask(), 8);
}

// The base quota is the entry at chapter - 1, and each bonus held for that chapter lowers it.
// Chapter 3 starts at 15 and loses 3 for each of its two bonuses, which leaves 9; chapter 5 goes
// from 25 to 7 with all three. Past the seven entries the quota is 1.
TEST(GameSimulationQuota, ReductionsFollowTheStoryVariablesOfTheCurrentChapter) {
    const std::vector<int> list = {10, 12, 15, 20, 25, 30, 30};
    struct Case {
        const char* what;
        int chapter;
        // A bonus counts with 1, 2 or 5 as its value, so it still lowers the quota after it has
        // been granted. A 0 is the same as not having it.
        std::map<std::string, int> verts;
        int norma;
    } cases[] = {
        {"chapter 1 base", 1, {}, 10},
        {"chapter 2, the quota bonus", 2, {{"bonus27", 2}}, 10},
        {"chapter 2, the hero-desk bonus leaves the quota", 2, {{"bonus26", 2}}, 12},
        {"chapter 3, both", 3, {{"bonus38", 1}, {"bonus39", 2}}, 9},
        {"chapter 4, one", 4, {{"bonus49", 5}}, 16},
        {"chapter 5, all three", 5, {{"bonus55", 1}, {"bonus58", 1}, {"bonus59", 1}}, 7},
        {"chapter 5, zero is not taken", 5, {{"bonus55", 0}}, 25},
        {"chapter 99", 99, {}, 1},
        {"beyond the list", 8, {}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::getCharacterNorma(c.chapter, c.chapter, list, c.verts), c.norma) << c.what;
    }
    // The cut is not stopped at zero: 4 - 3 - 3 = -2. Callers have to cope with such a quota, as
    // getTeamPercent() and getShownCount() do below.
    EXPECT_EQ(sim::getCharacterNorma(3, 3, {10, 12, 4}, {{"bonus38", 1}, {"bonus39", 1}}), -2);
}

TEST(GameSimulationQuota, TeamCountDoesNotLetOneMemberCoverAnother) {
    auto a = make({2, 1, 0, 0, kNormal, 0});
    auto b = make({3, 1, 0, 0, kNormal, 0});
    auto out = make({4, 1, 0, 0, kNormal, 0});
    a->setClearedTask(15);
    b->setClearedTask(5);
    out->setClearedTask(30);
    // A member who has not joined is left out of both sums, or his 30 tasks would show in the raw
    // count.
    out->setIsNotJoin(true);
    std::vector<CharacterData*> members = {a, b, out};
    const sim::TeamCount count = sim::countTeamTasks(members.data(), 3, 10);
    // With a quota of 10 each, a's 15 count as 10 and b's 5 as 5, so 15 are counted while raw
    // holds all 20. The 5 that b lacks are not made up by a.
    EXPECT_EQ(count.counted, 15);
    EXPECT_EQ(count.raw, 20);

    EXPECT_FLOAT_EQ(sim::getTeamPercent(count.counted, 20), 75);
}

// A quota of 0 or less (reductions beyond the base) is met at once.
TEST(GameSimulationQuota, TeamPercentMeetsAQuotaOfZeroOrLessAtOnce) {
    // Above zero this is the plain share: 10 of 40 gives 25. At zero or below the answer is 100
    // before any division, so 0/0 cannot arise and -4/-8 does not come out as 50.
    struct Case {
        int counted, norma;
        float percent;
    } cases[] = {{0, 40, 0}, {40, 40, 100}, {0, 0, 100}, {-8, -8, 100}, {-4, -8, 100}, {10, 40, 25}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(sim::getTeamPercent(c.counted, c.norma), c.percent) << c.counted << "/" << c.norma;
    }
}

// The counters "done / needed" never read more than needed: the team's
// 17/16, the member's 15/7 and the desk's 9/8 all show their limit.
TEST(GameSimulationQuota, ShownCountsStopAtWhatIsNeeded) {
    // The lower of done and needed is shown, and nothing below 0: both 5 of -2 and -1 of 4 show 0.
    struct Case {
        int done, needed, shown;
    } cases[] = {{17, 16, 16}, {43, 35, 35}, {15, 7, 7}, {9, 8, 8}, {3, 7, 3}, {7, 7, 7},
                 {0, 0, 0},    {5, -2, 0},   {-1, 4, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(sim::getShownCount(c.done, c.needed), c.shown) << c.done << "/" << c.needed;
    }
}

TEST(GameSimulationConditions, EachConditionIsExplainedWithItsTimeLeft) {
    struct Case {
        int condition;
        // In seconds, and shown only in top form. Part of a second counts as a whole one: 125.2
        // becomes 126 and reads 2:06.
        float time;
        const char* note;
    } cases[] = {
        {CharacterData::CONDITION_NORMAL, 0, "フツー\nいつもの速さで作業中"},
        {CharacterData::CONDITION_TOP, 125.2f, "ゼッコーチョー\n作業スピード5倍！\nのこり 2:06"},
        {CharacterData::CONDITION_SLUMP, 0, "フチョー\n作業がすこし遅い"},
        {CharacterData::CONDITION_SPECIAL, 0, "スペシャル\nあっという間に片付く"},
        {5, 0, ""},
    };
    vq::RefPtr<CharacterData> member = CharacterData::create();
    member->setNo(3);
    for (const Case& c : cases) {
        // The cast lets the last case pass 5, a condition that has no note; an empty text is
        // expected, as it is for a null member below.
        member->setCondition(static_cast<CharacterData::CONDITION_TYPE>(c.condition));
        member->setConditionTime(c.time);
        EXPECT_EQ(sim::getConditionNote(member.get()), c.note) << c.condition;
    }
    EXPECT_EQ(sim::getConditionNote(nullptr), "");
}

// The gain is 0.08 times one plus a bonus that grows with the combo: at 5 it is 0.08 * 9.1033,
// about 0.728. From combo 10 on it stays at 1.676, and a negative combo counts as 0.
TEST(GameSimulationTyping, TanGainAtEachCombo) {
    struct Case {
        int combo;
        float gain;
    } cases[] = {{0, 0.08f}, {5, 0.08f * (8.1033f + 1)}, {9, 0.08f * (17.398f + 1)}, {10, 1.676f}, {25, 1.676f}, {-3, 0.08f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(sim::getTanAddProcess(c.combo), c.gain, 2e-3) << "combo " << c.combo;
    }
}

// The second argument is a share of the full 420 seconds, so 0.3 offers 126. That is less than the
// 400 left for the first member, who keeps his time and gets false; 10 seconds or a slump are
// replaced and give true.
TEST(GameSimulationConditions, TopFormForAllKeepsALongerOne) {
    auto longer = make({2, 1, 0, 0, kTop, 400});
    auto shorter = make({3, 1, 0, 0, kTop, 10});
    auto slump = make({4, 1, 0, 0, CharacterData::CONDITION_SLUMP, 0});
    EXPECT_FALSE(sim::setConditionGood(longer, 0.3f));
    EXPECT_FLOAT_EQ(longer->getConditionTime(), 400);
    EXPECT_TRUE(sim::setConditionGood(shorter, 0.3f));
    EXPECT_FLOAT_EQ(shorter->getConditionTime(), 126);
    EXPECT_TRUE(sim::setConditionGood(slump, 1.0f));
    EXPECT_EQ(slump->getCondition(), kTop);
    EXPECT_FLOAT_EQ(slump->getConditionTime(), 420);
}

TEST(GameSimulationConditions, DrinkRestartsTopFormForMemberAndHero) {
    auto member = make({2, 1, 1, 0, kTop, 100});
    auto hero = make({1, 1, 3, 0, kNormal, 0});
    sim::applyDrink(member, hero);
    sim::applyDrink(member, hero);
    // A drink sets the time to 420 and adds nothing to it: two in a row do not make 840, and the
    // member's earlier 100 is lost. Each drink is still counted for both the member and the hero.
    EXPECT_FLOAT_EQ(member->getConditionTime(), 420);
    EXPECT_FLOAT_EQ(hero->getConditionTime(), 420);
    EXPECT_EQ(hero->getCondition(), kTop);
    EXPECT_EQ(member->getUseDrinkCount(), 2);
    EXPECT_EQ(hero->getUseDrinkCount(), 2);
}

// Half of now - end: 1600 - 1000 gives 300. An end of 0 yields no time, where plain arithmetic
// would yield 500, and an end later than now yields 0 instead of a negative step.
TEST(GameSimulationCatchUp, HalfTheTimeAwayAndNothingWhenTheClockWentBack) {
    struct Case {
        long long now, end;
        float dt;
    } cases[] = {{1600, 1000, 300}, {1000, 0, 0}, {1000, 1000, 0}, {1000, 5000, 0}, {1000 + 8 * 3600, 1000, 14400}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(sim::getCatchUpTime(c.now, c.end), c.dt) << c.now << " - " << c.end;
    }
}

// Eight hours away: one long step finishes one task each, then every frame
// finishes another while the desks last; the rest of the time is dropped.
TEST(GameSimulationCatchUp, EightHoursAwayShowAsABurstOneTaskPerFrame) {
    auto hero = make({1, 1, 0, 0, kNormal, 0});
    auto a = make({2, 1, 2, 0, kNormal, 0});
    auto b = make({3, 3, 3, 50, kNormal, 0});
    const float away = sim::getCatchUpTime(8 * 3600 + 1000, 1000);
    ASSERT_FLOAT_EQ(away, 4 * 3600);
    // Member a gains 14400 in this step, spends 100 on his one finished task and keeps 14300. That
    // rest, not the short frames below, pays for the tasks that follow.
    sim::StepReport first = step(hero, {a, b}, away);
    EXPECT_TRUE(first.hero.completed && first.members[0].completed && first.members[1].completed);
    EXPECT_EQ(hero->getTask(), 1);
    EXPECT_EQ(a->getTask(), 1);
    EXPECT_EQ(b->getTask(), 2);

    // The hero's desk grows by one per frame until it is full at 6, and the last frame repeats 6
    // to show that it stops there. The members only use up what they had: a one more task, b two.
    struct Frame {
        int hero, a, b;
    } frames[] = {{2, 0, 1}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {6, 0, 0}};
    for (const Frame& f : frames) {
        step(hero, {a, b}, 1.0f / 60);
        EXPECT_EQ(hero->getTask(), f.hero);
        EXPECT_EQ(a->getTask(), f.a);
        EXPECT_EQ(b->getTask(), f.b);
    }
    // Empty desks and a full desk have dropped the rest of the time.
    EXPECT_FLOAT_EQ(a->getNowTaskProcess(), 0);
    EXPECT_FLOAT_EQ(b->getNowTaskProcess(), 0);
    EXPECT_FLOAT_EQ(hero->getNowTaskProcess(), 0);
    // The members finish exactly what lay on their desks at the start, 2 and 3. The hero's 6 are
    // one from the long step and five from the frames.
    EXPECT_EQ(a->getClearedTask() + b->getClearedTask(), 5);
    EXPECT_EQ(hero->getClearedTask(), 6);
}

// A key at 1 is waiting to be granted, and 0 or 2 are not. collectBonuses() gathers the waiting
// ones into one grant and changes their entries in the map, so a second call must find nothing.
TEST(GameSimulationBonus, PendingBonusesAreGrantedOnceWithTheirLines) {
    struct Case {
        const char* what;
        // Selects the route within a chapter: bonus63 gives nothing in part 0 and its two effects
        // in part 1.
        int chapter, part;
        std::map<std::string, int> verts;
        // Counts effects and not keys, so bonus37 counts as two. A waiting key that has no effect
        // here still counts as one.
        int count;
        // Begins with one line break, and each line puts another in front of itself, so a grant
        // without lines leaves a single break.
        const char* text;
        float ratio;
        bool heroMax;
        int drinks;
    } cases[] = {
        {"none pending", 3, 0, {{"bonus31", 2}, {"bonus32", 0}}, 0, "\n", 0, false, 0},
        {"chapter 1 top form", 1, 0, {{"bonus11", 1}}, 1, "\n\n・全員ゼッコーチョー！", 1.0f, false, 0},
        {"double bonus counts two", 3, 0, {{"bonus37", 1}}, 2, "\n\n・全員ゼッコーチョー！\n・主人公タスクMAX", 0.3f, true, 0},
        {"drinks add up", 2, 0, {{"bonus21", 1}, {"bonus27", 1}}, 2, "\n\n・エナジードリンク x2 ゲット！\n・チームノルマ -10", 0, false, 2},
        // Two quota bonuses make one line with the whole cut of the team's quota.
        {"quota bonuses in one line", 3, 0, {{"bonus38", 1}, {"bonus39", 1}}, 2, "\n\n・チームノルマ -30", 0, false, 0},
        {"three quota bonuses", 5, 0, {{"bonus55", 1}, {"bonus58", 1}, {"bonus59", 1}}, 3, "\n\n・チームノルマ -90", 0, false, 0},
        {"chapter 6 main route holds bonus63 back", 6, 0, {{"bonus63", 1}}, 1, "\n", 0, false, 0},
        {"chapter 6 route B grants it", 6, 1, {{"bonus63", 1}}, 2, "\n\n・全員ゼッコーチョー！\n・主人公タスクMAX", 0.5f, true, 0},
        {"a key without a rule is still counted", 1, 0, {{"bonus15", 1}}, 1, "\n", 0, false, 0},
        {"chapter without rules", 8, 0, {{"bonus81", 1}}, 1, "\n", 0, false, 0},
    };
    // The reference is not const because collectBonuses() writes to the case's own map.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sim::BonusGrant grant = sim::collectBonuses(c.chapter, c.part, c.verts);
        EXPECT_EQ(grant.count, c.count);
        // Five members join from chapter 2 on.
        EXPECT_EQ(sim::getBonusText(grant, 5), c.text);
        EXPECT_FLOAT_EQ(grant.goodAllRatio, c.ratio);
        EXPECT_EQ(grant.heroTasksMax, c.heroMax);
        EXPECT_EQ(grant.drinks, c.drinks);
        // No key may stay at 1, not even one without a rule, or it would come up again at the next
        // call.
        for (const auto& [key, value] : c.verts) {
            EXPECT_NE(value, 1) << key << " stays pending";
        }
        EXPECT_EQ(sim::collectBonuses(c.chapter, c.part, c.verts).count, 0) << "granted twice";
    }
}

// Due only with status 0, no offer shown yet, a count of hand-offs that is a multiple of 15 but
// not 0, and at least 15 minutes since the last video. An end at 9100 is 900 seconds before 10000
// and is enough; 9101 leaves 899 and is not.
TEST(GameSimulationVideo, OfferOnlyAtEachFifteenthHandOffAfterFifteenMinutes) {
    struct Case {
        int status;
        bool shown;
        int presents;
        long long now, videoEnd;
        bool due;
    } cases[] = {
        {0, false, 15, 10000, 0, true},   {0, false, 15, 10000, 9100, true}, {0, false, 15, 10000, 9101, false},
        {0, false, 16, 10000, 0, false},  {0, false, 0, 10000, 0, false},    {0, false, 30, 10000, 0, true},
        {1, false, 15, 10000, 0, false},  {0, true, 15, 10000, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::isRewardOfferDue(c.status, c.shown, c.presents, c.now, c.videoEnd, 15, 15), c.due)
            << c.status << " " << c.presents << " " << c.videoEnd;
    }
}

} // namespace

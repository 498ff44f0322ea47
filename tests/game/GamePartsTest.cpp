// The development part's parts without a scene: the Kata/Tan combo, the
// watch on a rewarded video the host never reports back on, the order of
// the steps out of the part, and the member panels.

#include "game/GameSimulation.h"
#include "engine/base/AutoreleasePool.h"
#include "foundation/CharacterData.h"
#include "foundation/GameManager.h"
#include "game/KeyCombo.h"
#include "game/MemberPanels.h"
#include "game/PartFlow.h"
#include "game/RewardedVideoWatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The count stops at ten, so 25 presses spend the same combo as 10, and only a full count makes
// the Tan critical.
TEST(KeyCombo, KataPressesCountUpToTheTopAndTanSpendsThem) {
    const struct {
        int kataPresses;
        int combo; // what Tan spends
        bool critical;
    } cases[] = {{0, 0, false}, {1, 1, false}, {9, 9, false}, {10, 10, true}, {25, 10, true}};
    for (const auto& c : cases) {
        KeyCombo combo;
        for (int i = 0; i < c.kataPresses; ++i) {
            combo.pressKata();
        }
        EXPECT_EQ(combo.isFull(), c.critical) << c.kataPresses;
        // The gain has to be read before pressTan, which sets the count back to 0. Comparing the
        // two shows that the gain announced is the gain paid out.
        const float before = combo.gain();
        const KeyCombo::Spend spend = combo.pressTan();
        EXPECT_EQ(spend.combo, c.combo) << c.kataPresses;
        EXPECT_EQ(spend.critical, c.critical) << c.kataPresses;
        EXPECT_FLOAT_EQ(spend.gain, GameSimulation::getTanAddProcess(c.combo)) << c.kataPresses;
        EXPECT_FLOAT_EQ(spend.gain, before) << c.kataPresses;
        // Spent: the next Tan gives the gain of no combo.
        EXPECT_EQ(combo.count(), 0);
        EXPECT_FALSE(combo.pressTan().critical);
    }
}

// setCount does not clamp, so the spend reports 14 as it was set. The gain is still limited to
// that of COMBO_MAX, and a count above the top is critical as well.
TEST(KeyCombo, ACountSetFromOutsideIsSpentAsItStands) {
    KeyCombo combo;
    combo.setCount(14);
    const KeyCombo::Spend spend = combo.pressTan();
    EXPECT_EQ(spend.combo, 14);
    EXPECT_TRUE(spend.critical);
    EXPECT_FLOAT_EQ(spend.gain, GameSimulation::getTanAddProcess(GameSimulation::COMBO_MAX));
}

using Status = RewardedVideoWatch::Status;

// The bound itself already counts as an error: asking fails on the 20th one-second step but not on
// the 19th. Only VIDEO_ASKED and VIDEO_SHOWING have a bound; the other statuses may stand for 1000
// seconds.
TEST(RewardedVideoWatch, AStatusThatStandsPastItsBoundIsAnError) {
    const struct {
        Status status;
        float seconds; // fed in steps of a second
        bool error;
    } cases[] = {{Status::VIDEO_ASKED, 19.0f, false},   {Status::VIDEO_ASKED, 20.0f, true},
                 {Status::VIDEO_SHOWING, 179.0f, false}, {Status::VIDEO_SHOWING, 180.0f, true},
                 {Status::VIDEO_NONE, 1000.0f, false},   {Status::VIDEO_REWARDED, 1000.0f, false},
                 {Status::VIDEO_CLOSED, 1000.0f, false}, {Status::VIDEO_ERROR, 1000.0f, false}};
    for (const auto& c : cases) {
        RewardedVideoWatch watch;
        bool error = false;
        for (float t = 0.0f; t < c.seconds; t += 1.0f) {
            // step is on the left so that it runs on every pass. With the operands swapped, the
            // first error would stop the watch from being fed.
            error = watch.step(c.status, 1.0f) || error;
        }
        EXPECT_EQ(error, c.error) << static_cast<int>(c.status) << " for " << c.seconds << " s";
    }
}

TEST(RewardedVideoWatch, AChangeOfStatusStartsTheWaitAgain) {
    RewardedVideoWatch watch;
    EXPECT_FALSE(watch.step(Status::VIDEO_ASKED, 15.0f));
    // The host answered: showing starts its own, longer wait.
    EXPECT_FALSE(watch.step(Status::VIDEO_SHOWING, 15.0f));
    // The 15 seconds spent asking are not carried over. A sum of 30 here would mean the change of
    // status had not restarted the wait.
    EXPECT_FLOAT_EQ(watch.waited(), 15.0f);
    // The showing wait now stands at 165 seconds, under its bound of 180, and the next 15 reach it
    // exactly.
    EXPECT_FALSE(watch.step(Status::VIDEO_SHOWING, 150.0f));
    EXPECT_TRUE(watch.step(Status::VIDEO_SHOWING, 15.0f));
    // Once told, the watch starts again: a status still standing waits anew.
    EXPECT_FLOAT_EQ(watch.waited(), 0.0f);
    EXPECT_FALSE(watch.step(Status::VIDEO_SHOWING, 1.0f));
}

// Each begin, start and finish call returns true only for the caller that makes the step, so
// callers can act on the answer and repeats do nothing.
TEST(PartFlow, EachStepOutRunsOnceAndInOrder) {
    PartFlow flow;
    EXPECT_TRUE(flow.beginQuotaReveal());
    EXPECT_FALSE(flow.beginQuotaReveal()) << "a second frame at the met quota must not replay the reveal";
    // The reveal is refused both while it is under way and after it has been marked as shown.
    flow.setQuota(PartFlow::Quota::Shown);
    EXPECT_FALSE(flow.beginQuotaReveal());

    EXPECT_FALSE(flow.isCleared());
    EXPECT_FALSE(flow.canSkipClear());
    EXPECT_TRUE(flow.startClear());
    EXPECT_TRUE(flow.isCleared());
    EXPECT_FALSE(flow.startClear()) << "a second confirm must not start a second celebration";
    EXPECT_FALSE(flow.canSkipClear()) << "no tap goes on before the celebration shows";
    flow.clearShown();
    EXPECT_TRUE(flow.canSkipClear());
    // The tap and the timer both end the celebration: only the first hands on.
    EXPECT_TRUE(flow.finishClear());
    EXPECT_FALSE(flow.finishClear());
    EXPECT_FALSE(flow.canSkipClear());
    // The part still counts as cleared after the hand-over; only the chance to skip is gone.
    EXPECT_TRUE(flow.isCleared());
}

// Zero means that no member is named: the digits are missing, or, as in "Panel9x", the name lacks
// the PanelChar prefix although it holds a digit.
TEST(MemberPanels, APanelStandsForTheMemberItsNameNumbers) {
    const struct {
        const char* name;
        int no;
    } cases[] = {{"PanelChar2", 2}, {"PanelChar6", 6}, {"PanelChar", 0}, {"", 0}, {"Panel9x", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MemberPanels::numberOf(c.name), c.no) << c.name;
    }
}

TEST(MemberPanels, TheTeamHoldsOnlyMembersWithARecordInPanelOrder) {
    // The pool scope is opened before the records and panels are created and lasts to the end of
    // the test, so the raw panel pointers compared below stay valid.
    vq::AutoreleasePool::Scope pool;
    GameManager* gm = GameManager::getInstance();
    for (int no : {2, 4, 5}) {
        gm->_characterList[no] = CharacterData::create();
    }
    // Member 5 has a record but has not joined: it still takes a place in the team and is left out
    // of joinedCount alone.
    gm->_characterList[5]->setIsNotJoin(true);
    MemberPanels panels;
    // The panels are added out of number order, so the checks can tell the order of adding from
    // the order of the numbers.
    for (int no : {4, 3, 2, 5}) {
        vq::ui::Layout* panel = vq::ui::Layout::create();
        panel->setName("PanelChar" + std::to_string(no));
        panels.add(panel);
    }
    const MemberPanels::Team team = panels.team();
    ASSERT_EQ(team.count, 3) << "panel 3 has no record";
    EXPECT_EQ(team.members[0], gm->getCharacter(4));
    EXPECT_EQ(team.members[1], gm->getCharacter(2));
    EXPECT_EQ(team.members[2], gm->getCharacter(5));
    // Members and panels share an index: with panel 3 left out, member 2 moves up to index 1 in
    // both arrays.
    EXPECT_EQ(team.panels[1], panels.find(2));
    EXPECT_EQ(panels.find(6), nullptr);
    EXPECT_EQ(panels.joinedCount(), 2);
    // The records were put into the shared GameManager, so it is dropped here to keep them out of
    // later tests.
    GameManager::deleteInstance();
}

} // namespace

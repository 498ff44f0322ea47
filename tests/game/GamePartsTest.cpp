// The development part's parts without a scene: the Kata/Tan combo, the
// watch on a rewarded video the host never reports back on, and the order of
// the steps out of the part.

#include "game/GameSimulation.h"
#include "game/KeyCombo.h"
#include "game/PartFlow.h"
#include "game/RewardedVideoWatch.h"

#include <gtest/gtest.h>

namespace {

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

TEST(KeyCombo, ACountSetFromOutsideIsSpentAsItStands) {
    KeyCombo combo;
    combo.setCount(14);
    const KeyCombo::Spend spend = combo.pressTan();
    EXPECT_EQ(spend.combo, 14);
    EXPECT_TRUE(spend.critical);
    EXPECT_FLOAT_EQ(spend.gain, GameSimulation::getTanAddProcess(GameSimulation::COMBO_MAX));
}

using Status = RewardedVideoWatch::Status;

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
    EXPECT_FLOAT_EQ(watch.waited(), 15.0f);
    EXPECT_FALSE(watch.step(Status::VIDEO_SHOWING, 150.0f));
    EXPECT_TRUE(watch.step(Status::VIDEO_SHOWING, 15.0f));
    // Once told, the watch starts again: a status still standing waits anew.
    EXPECT_FLOAT_EQ(watch.waited(), 0.0f);
    EXPECT_FALSE(watch.step(Status::VIDEO_SHOWING, 1.0f));
}

TEST(PartFlow, EachStepOutRunsOnceAndInOrder) {
    PartFlow flow;
    EXPECT_TRUE(flow.beginQuotaReveal());
    EXPECT_FALSE(flow.beginQuotaReveal()) << "a second frame at the met quota must not replay the reveal";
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
    EXPECT_TRUE(flow.isCleared());
}

} // namespace

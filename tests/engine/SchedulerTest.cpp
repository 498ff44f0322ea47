/*
 * Tests the scheduler's per-frame updates, keyed timers and main-thread queue. Callbacks append to
 * a string or raise a counter, and the test compares the result after calling update or
 * runMainThreadFunctions by hand, so no real time has to pass. The fixture gives its tests a new
 * scheduler. The last test goes through the shared Director instead and resets it before and
 * after, because the callbacks it schedules refer to a local string.
 */
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace vq;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler = adoptRef(new Scheduler()); }

    RefPtr<Scheduler> scheduler;
    // Only the addresses are used, to tell one target from another; the values are never read.
    int targets[4] = {};
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenByArrival) {
    std::string order;
    scheduler->scheduleUpdate(&targets[0], 5, false, [&](float) { order += "a"; });
    scheduler->scheduleUpdate(&targets[1], -1, false, [&](float) { order += "b"; });
    scheduler->scheduleUpdate(&targets[2], 0, false, [&](float) { order += "c"; });
    scheduler->scheduleUpdate(&targets[3], 0, false, [&](float) { order += "d"; });
    scheduler->update(0.1f);
    // Lower numbers run first: b at -1, then c and d, which share 0 and keep their order of
    // adding, then a at 5.
    EXPECT_EQ(order, "bcda");
}

TEST_F(SchedulerTest, UpdatesMayUnscheduleThemselvesAndOthers) {
    std::string order;
    scheduler->scheduleUpdate(&targets[0], 0, false, [&](float) {
        order += "a";
        scheduler->unscheduleUpdate(&targets[0]);
        scheduler->unscheduleUpdate(&targets[1]);
        // Added in the middle of a pass with a priority ahead of the running update, so c is first
        // called in the second pass.
        scheduler->scheduleUpdate(&targets[2], -10, false, [&](float) { order += "c"; });
    });
    scheduler->scheduleUpdate(&targets[1], 0, false, [&](float) { order += "b"; });
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // b is removed before its turn comes, so it never runs, and a runs once.
    EXPECT_EQ(order, "ac");
}

TEST_F(SchedulerTest, TimersWithIntervalRepeatAndDelay) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> firingFrames; // frames of 0.05 s, counted from 1
    };
    // The repeat count comes on top of the first firing: repeat 2 fires three times, at frames 2,
    // 4 and 6. A delay replaces the first interval: 0.15 s is frame 3, and 0.1 s later is frame 5.
    // Interval 0 fires on every frame until the repeats are used up.
    const std::vector<Case> cases = {
        {0.1f, Scheduler::REPEAT_FOREVER, 0, {2, 4, 6, 8, 10}},
        {0.1f, 2, 0, {2, 4, 6}},
        {0.1f, 1, 0.15f, {3, 5}},
        {0, 0, 0.2f, {4}},
        {0, 3, 0, {1, 2, 3, 4}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        std::vector<int> fired;
        int frame = 0;
        scheduler->schedule([&](float) { fired.push_back(frame); }, &targets[0], c.interval, c.repeat, c.delay, false,
                            "key");
        for (frame = 1; frame <= 10; ++frame) {
            scheduler->update(0.05f);
        }
        EXPECT_EQ(fired, c.firingFrames);
        // The next case uses the same target and key, and the callback refers to variables that
        // end with this iteration.
        scheduler->unscheduleAllForTarget(&targets[0]);
    }
}

TEST_F(SchedulerTest, TimersPauseResumeAndRescheduleByKey) {
    int a = 0, b = 0;
    scheduler->schedule([&](float) { ++a; }, &targets[0], 0, "a");
    scheduler->schedule([&](float) { ++b; }, &targets[0], 0, "b");
    scheduler->update(0.1f);
    scheduler->pauseTarget(&targets[0]);
    EXPECT_TRUE(scheduler->isTargetPaused(&targets[0]));
    scheduler->update(0.1f);
    scheduler->resumeTarget(&targets[0]);
    scheduler->schedule([&](float) { a += 10; }, &targets[0], 0, "a"); // same key: replaces
    scheduler->update(0.1f);
    // a gets 1 from the first update, nothing while paused, then 10 from the replacement; b gets 1
    // before the pause and 1 after it.
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 2);
    scheduler->unschedule("b", &targets[0]);
    EXPECT_FALSE(scheduler->isScheduled("b", &targets[0]));
    EXPECT_TRUE(scheduler->isScheduled("a", &targets[0]));
}

TEST_F(SchedulerTest, TimerUnschedulingItselfFromItsCallback) {
    int calls = 0;
    scheduler->schedule(
        [&](float) {
            ++calls;
            // Removes the timer whose callback is still running; the second update must not call
            // it again.
            scheduler->unschedule("self", &targets[0]);
        },
        &targets[0], 0, "self");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, MainThreadQueueLosesNothingFromEightThreads) {
    constexpr int THREADS = 8, POSTS = 10000;
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};
    int ran = 0; // touched only by the functions, which run on this thread
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            // Holding every thread here until all are started makes their posts overlap.
            while (!go) {
                std::this_thread::yield();
            }
            for (int i = 0; i < POSTS; ++i) {
                scheduler->runOnMainThread([&ran] { ++ran; });
            }
            ++finished;
        });
    }
    go = true;
    // Drain while they post, as frames would.
    while (finished < THREADS) {
        scheduler->runMainThreadFunctions();
        std::this_thread::yield();
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // A thread may post and finish after the last drain but before the loop tests its condition,
    // so what is left is run once more after the joins.
    scheduler->runMainThreadFunctions();
    EXPECT_EQ(ran, THREADS * POSTS);
    EXPECT_EQ(scheduler->getMainThreadQueueSize(), 0u);
}

TEST_F(SchedulerTest, FunctionsPostedWhileTheQueueRunsWaitForTheNextFrame) {
    std::string order;
    scheduler->runOnMainThread([&] {
        order += "a";
        scheduler->runOnMainThread([&] { order += "b"; });
    });
    scheduler->runMainThreadFunctions();
    // The inner function was posted during this drain and stays queued for the next, so a function
    // that posts itself again cannot keep one drain going.
    EXPECT_EQ(order, "a");
    scheduler->runMainThreadFunctions();
    EXPECT_EQ(order, "ab");
}

TEST(DirectorQueueTest, PostedFunctionRunsAtTheStartOfTheNextFrame) {
    Director* director = Director::getInstance();
    director->reset();
    std::string order;
    director->getScheduler()->schedule([&](float) { order += "u"; }, &order, 0, "update");
    // Joined at once, so the function is certainly queued before the frame starts; q ahead of u
    // then shows that the queue runs before the timers.
    std::thread([&] { director->getScheduler()->runOnMainThread([&] { order += "q"; }); }).join();
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(order, "qu");
    director->reset();
}

} // namespace

/*
 * Runs progress actions on gauges in a running scene and checks the percentage after chosen
 * frames. The fixture resets the shared Director, starts an empty scene and moves time on by
 * calling mainLoop with a chosen delta. Gauges are added to that scene, so the Director's frames
 * drive their actions. The tests look at the path and the exact end of the movement, at reversed
 * and cloned actions, at targets that are no gauges and at percentages that are out of range or
 * not a number.
 */
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionProgress.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace vq;

namespace {

// The Director is shared by the whole process, so it is reset both before and after a test;
// otherwise a scene or a running action could reach into the next one.
class ProgressActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // The scene holds the gauge after addChild, so the returned pointer is good only while the
    // gauge stays there.
    ProgressTimer* addGauge(float percentage) {
        Sprite* plain = Sprite::create();
        plain->setTextureRect(Rect(0, 0, 20, 20));
        ProgressTimer* gauge = ProgressTimer::create(plain);
        gauge->setPercentage(percentage);
        scene->addChild(gauge);
        return gauge;
    }
    static void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            Director::getInstance()->mainLoop(dt);
        }
    }

    Scene* scene = nullptr;
};

} // namespace

TEST_F(ProgressActionTest, ThePercentageMovesLinearlyAndLandsExactlyOnTheLastStep) {
    struct Case {
        const char* name;
        // A function, so that the action is created right before it is run and not when the table
        // is built.
        std::function<ActionInterval*()> make;
        float shownBefore; // the gauge before the action
        float from, to;    // the line it follows
        float duration;
        float dt;
        // The frame on which the end must be reached, such as 0.5 / (1/60) = 30. A zero or
        // negative duration still takes one frame.
        int lastStep;
    };
    const Case cases[] = {
        {"ProgressTo up", [] { return ProgressTo::create(0.5f, 100); }, 0, 0, 100, 0.5f, 1.0f / 60, 30},
        {"ProgressTo down", [] { return ProgressTo::create(1, 25); }, 75, 75, 25, 1, 1.0f / 30, 30},
        {"ProgressTo odd end", [] { return ProgressTo::create(0.3f, 33.3f); }, 10, 10, 33.3f, 0.3f, 0.1f, 3},
        {"ProgressFromTo ignores the gauge", [] { return ProgressFromTo::create(0.3f, 100, 0); }, 40, 100, 0, 0.3f,
         0.1f, 3},
        {"ProgressFromTo two seconds", [] { return ProgressFromTo::create(2, 12.5f, 87.5f); }, 0, 12.5f, 87.5f, 2,
         1.0f / 60, 120},
        {"zero duration", [] { return ProgressTo::create(0, 60); }, 10, 10, 60, 0, 1.0f / 60, 1},
        {"negative duration", [] { return ProgressFromTo::create(-1, 5, 60); }, 10, 5, 60, 0, 1.0f / 60, 1},
        // Beyond 0..100 the end is clamped first, so the gauge moves over the whole duration.
        {"beyond full", [] { return ProgressTo::create(1, 150); }, 0, 0, 100, 1, 0.25f, 4},
        {"below empty", [] { return ProgressFromTo::create(1, -50, 50); }, 70, 0, 50, 1, 0.25f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* gauge = addGauge(c.shownBefore);
        int calledAfterStep = -1;
        float seenByCall = -1;
        int step = 0;
        // As the next part of the sequence, this call must run in the very frame in which the
        // progress action ends, and must already see the final percentage.
        gauge->runAction(Sequence::create(c.make(), CallFunc::create([&] {
            calledAfterStep = step;
            seenByCall = gauge->getPercentage();
        })));
        // The two extra frames show that the value stays put once the action is over.
        for (step = 1; step <= c.lastStep + 2; ++step) {
            frames(1, c.dt);
            if (step < c.lastStep) {
                // In the first case step 15 gives t = 0.5 and so 50 percent. Cases without a
                // duration have lastStep 1 and never reach this division.
                const float t = static_cast<float>(step) * c.dt / c.duration;
                EXPECT_NEAR(gauge->getPercentage(), c.from + (c.to - c.from) * t, 1e-3) << "step " << step;
                EXPECT_NE(gauge->getPercentage(), c.to) << "step " << step;
            } else {
                // Compared exactly: three steps of 0.1 need not add up to 0.3 in floats, yet the
                // gauge has to show precisely the end value.
                EXPECT_EQ(gauge->getPercentage(), c.to) << "step " << step;
            }
        }
        EXPECT_EQ(calledAfterStep, c.lastStep);
        EXPECT_EQ(seenByCall, c.to);
        EXPECT_EQ(gauge->getNumberOfRunningActions(), 0u);
        gauge->removeFromParent();
    }
}

TEST_F(ProgressActionTest, FromToShowsItsStartAtOnce) {
    ProgressTimer* gauge = addGauge(90);
    gauge->runAction(ProgressFromTo::create(1, 20, 80));
    // No frame has run yet, so the 20 must have been set by runAction itself.
    EXPECT_EQ(gauge->getPercentage(), 20);
}

TEST_F(ProgressActionTest, ReverseAndCloneRunTheirOwnWay) {
    vqtest::LogCapture capture;
    RefPtr<ProgressFromTo> fill = ProgressFromTo::create(1, 20, 80);
    ProgressTimer* a = addGauge(0);
    ProgressTimer* b = addGauge(0);
    ProgressTimer* c = addGauge(50);
    a->runAction(fill->reverse());
    b->runAction(fill->clone());
    c->runAction(ProgressTo::create(1, 0)->clone());
    // After half of the one second, 80 to 20 and 20 to 80 both pass through 50, while 50 to 0 has
    // reached 25.
    frames(2, 0.25f);
    EXPECT_NEAR(a->getPercentage(), 50, 1e-3);
    EXPECT_NEAR(b->getPercentage(), 50, 1e-3);
    EXPECT_NEAR(c->getPercentage(), 25, 1e-3);
    frames(2, 0.25f);
    EXPECT_EQ(a->getPercentage(), 20);
    EXPECT_EQ(b->getPercentage(), 80);
    EXPECT_EQ(c->getPercentage(), 0);
    // Where a ProgressTo started is known only while it runs.
    EXPECT_EQ(ProgressTo::create(1, 40)->reverse(), nullptr);
    EXPECT_TRUE(capture.contains("ProgressTo cannot be reversed"));
}

TEST_F(ProgressActionTest, ATargetThatIsNoGaugeIsLeftAloneAndReportedOnce) {
    vqtest::LogCapture capture;
    Node* node = Node::create();
    scene->addChild(node);
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    node->runAction(RepeatForever::create(ProgressFromTo::create(0.1f, 0, 100)));
    sprite->runAction(ProgressTo::create(0.2f, 100));
    frames(1, 0.1f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u); // it still takes its time
    frames(30, 0.1f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // One message for the node and one for the sprite, although the repeated action on the node
    // starts over many times in these 31 frames.
    EXPECT_EQ(capture.count("not a progress timer"), 2);
}

TEST_F(ProgressActionTest, APercentageThatIsNoNumberIsLoggedAndTakenAsZero) {
    vqtest::LogCapture capture;
    // Comparisons with NaN are false, so a clamp made of comparisons alone could let it through;
    // it needs a check of its own.
    auto* to = ProgressTo::create(1, std::numeric_limits<float>::quiet_NaN());
    auto* fromTo = ProgressFromTo::create(1, std::numeric_limits<float>::quiet_NaN(), 250);
    EXPECT_EQ(to->getToPercentage(), 0);
    EXPECT_EQ(fromTo->getFromPercentage(), 0);
    // 250 is a number, so it is clamped to 100 and logged with its value, outside the two messages
    // counted below.
    EXPECT_EQ(fromTo->getToPercentage(), 100);
    EXPECT_EQ(capture.count("not a number"), 2);
    EXPECT_TRUE(capture.contains("250"));
}

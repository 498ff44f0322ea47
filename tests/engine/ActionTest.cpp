/*
 * Checks the action system by running actions on nodes, stepping the director with chosen frame
 * times and reading back positions, opacities, counts and callbacks. The fixture starts each of
 * its tests from a reset director with an empty running scene; addNode supplies targets there and
 * frames moves the time on. Two parameterised fixtures build on it, for the frame on which a
 * sequence moves on and for repeat counts. The last test drives an ActionManager of its own,
 * without scene or director, to check the order in which targets run.
 */
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionManager.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

using namespace vq;

namespace {

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset before as well as after, so that nothing another test left in the shared director
        // reaches this one.
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // A node in the running scene.
    Node* addNode(const Vec2& position = Vec2::ZERO) {
        // The scene keeps the node alive. A test that takes it out of the scene and still uses it
        // must hold it in a RefPtr.
        Node* node = Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }
    static void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            Director::getInstance()->mainLoop(dt);
        }
    }

    Scene* scene = nullptr;
};

struct FrameCase {
    float dt;
    int frame; // the frame on which 0.5 s has gone by
};
// Readable parameters in test names and failure messages.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << "dt " << c.dt << ", frame " << c.frame; }

class SequenceTimingTest : public ActionTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SequenceTimingTest, CallAfterFadeFiresOnTheFrameTheFadeEnds) {
    const FrameCase c = GetParam();
    Node* node = addNode();
    // -1 stands for "not called yet". The callback reads `frame` by reference and so records the
    // loop's current count.
    int calledOnFrame = -1;
    int frame = 0;
    uint8_t opacityAtCall = 0;
    node->runAction(Sequence::create(FadeOut::create(0.5f), CallFunc::create([&] {
        calledOnFrame = frame;
        opacityAtCall = node->getOpacity();
    })));
    // Three frames more than needed, so that a late or repeated call would change calledOnFrame
    // and fail the check below.
    for (frame = 1; frame <= c.frame + 3; ++frame) {
        Director::getInstance()->mainLoop(c.dt);
        // Just before the end the fade must still be visible: at dt 0.1 this is frame 4, with 0.4
        // s gone. The cases that end on frame 1 never get here.
        if (frame == c.frame - 1) {
            EXPECT_EQ(calledOnFrame, -1);
            EXPECT_GT(node->getOpacity(), 0);
        }
    }
    EXPECT_EQ(calledOnFrame, c.frame);
    // The fade's final value must be set before the call that follows it in the same frame.
    EXPECT_EQ(opacityAtCall, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Most cases reach 0.5 s by adding up frames, such as 15 of 1/30 s. The 2 s frame overshoots the
// fade four times and must still finish it and make the call at once.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SequenceTimingTest,
                         ::testing::Values(FrameCase{1.0f / 60, 30}, FrameCase{1.0f / 30, 15}, FrameCase{0.1f, 5},
                                           FrameCase{0.25f, 2}, FrameCase{0.5f, 1}, FrameCase{2.0f, 1}));

TEST_F(ActionTest, RepeatForeverOfAMoveThereAndBackReturnsToTheStart) {
    // Frame times that add up exactly (1/8 s) land on the start exactly;
    // 1/60 s in float does not, but the node must not drift over the rounds.
    struct Case {
        // dt times framesPerHalf is 0.5 s in both cases, the length of one leg of the move.
        float dt;
        int framesPerHalf;
        int rounds;
        float tolerance;
    };
    // (30 float frames of 1/60 are a hair over 0.5 s: the clock itself runs
    // ahead a little, which the tolerance allows over a few rounds.)
    for (const Case c : {Case{0.125f, 4, 200, 0.0f}, Case{1.0f / 60, 30, 20, 1e-3f}}) {
        SCOPED_TRACE(c.dt);
        const Vec2 start(37.5f, -12.25f);
        Node* node = addNode(start);
        auto* there = MoveBy::create(0.5f, Vec2(100, 40));
        node->runAction(RepeatForever::create(Sequence::create(there, there->reverse())));
        // Both turning points, (137.5, 27.75) and the start, are checked in every round, so a
        // small error that builds up is caught in the round where it passes the tolerance.
        for (int round = 0; round < c.rounds; ++round) {
            frames(c.framesPerHalf, c.dt);
            ASSERT_TRUE(node->getPosition().fuzzyEquals(start + Vec2(100, 40), c.tolerance)) << "round " << round;
            frames(c.framesPerHalf, c.dt);
            ASSERT_TRUE(node->getPosition().fuzzyEquals(start, c.tolerance)) << "round " << round;
        }
        // The endless repeat is still running after its last checked round.
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    }
}

// Reports its own destruction through a flag of the test, which must outlive the node because the
// destructor writes to it.
class Tracked : public Node {
public:
    static Tracked* create(bool* destroyed) {
        auto* node = new Tracked();
        node->_destroyed = destroyed;
        // Gives up the reference that `new` made. Once the pool lets go, the scene's reference is
        // the last one, so removal from the scene destroys the node.
        node->autorelease();
        return node;
    }
    ~Tracked() override { *_destroyed = true; }

private:
    bool* _destroyed = nullptr;
};

TEST_F(ActionTest, CallThatRemovesItsOwnNodeMidSequence) {
    bool destroyed = false;
    Tracked* node = Tracked::create(&destroyed);
    scene->addChild(node);
    Node* other = addNode();
    bool after = false;
    // The node goes away while its own sequence is being stepped. The second call and the move
    // after it must not run any more.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([node] { node->removeFromParent(); }),
                                     CallFunc::create([&] { after = true; }), MoveBy::create(1, Vec2(5, 5))));
    // A second action on the same node, so that the removal also has to drop work that is not part
    // of the running sequence.
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    other->runAction(MoveBy::create(1, Vec2(0, 10)));
    // Seven frames are about 0.117 s, enough to pass the 0.1 s delay even if the sum of six float
    // frames falls a hair short.
    frames(7, 1.0f / 60);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(after);
    // The other node's work in that frame was not skipped.
    EXPECT_NEAR(other->getPositionY(), 10.0f * 7 / 60, 1e-4);
}

TEST_F(ActionTest, RemoveSelfEndsTheNodeAndItsOtherActions) {
    bool destroyed = false;
    Tracked* node = Tracked::create(&destroyed);
    scene->addChild(node);
    // The removal is due at 0.05 s: two frames reach 0.033 s and leave the node alive, four reach
    // 0.067 s and end it.
    node->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create()));
    // This would never finish by itself, so it can end only along with the node.
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    frames(2, 1.0f / 60);
    EXPECT_FALSE(destroyed);
    frames(2, 1.0f / 60);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, CallbacksStopAndStartActionsMidStep) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    auto* bMove = MoveBy::create(1, Vec2(60, 0));
    bool started = false;
    // Stops another node's action, starts one on a third node and starts one on its own node, all
    // while the frame's step is under way. The expectations depend on the order of the runAction
    // calls: a's call, a's move, then b's.
    a->runAction(CallFunc::create([&] {
        b->stopAction(bMove);
        c->runAction(MoveBy::create(1, Vec2(0, 60)));
        a->runAction(CallFunc::create([&] { started = true; }));
    }));
    auto* aMove = MoveBy::create(1, Vec2(60, 0));
    a->runAction(aMove);
    b->runAction(bMove); // steps after a's call in the frame
    Director::getInstance()->mainLoop(0.5f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 30); // a's own later action still stepped
    EXPECT_FLOAT_EQ(b->getPositionX(), 0);  // b's stopped before its turn
    EXPECT_FLOAT_EQ(c->getPositionY(), 0);  // actions started mid-step begin next frame
    EXPECT_FALSE(started);
    // The second half second is the first step for c's move, which gets to 30, while a's move
    // completes at 60.
    Director::getInstance()->mainLoop(0.5f);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(c->getPositionY(), 30);
    EXPECT_FLOAT_EQ(a->getPositionX(), 60);
}

TEST_F(ActionTest, CallbackStoppingAllActionsOfItsNodeDuringASequence) {
    Node* node = addNode();
    int calls = 0;
    // Stopping from inside the sequence must cancel the rest of that sequence as well as the move,
    // which was added later and has not had its first step yet. The further frames show that
    // neither comes back.
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         ++calls;
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create([&] { ++calls; })));
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    frames(3, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// `times` is unsigned so that it can hold 4294967295, the count the tests use for a practically
// endless repeat.
struct RepeatCase {
    unsigned times;
    int expectedCalls;
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.times << " times, " << c.expectedCalls << " calls"; }

class RepeatCountTest : public ActionTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatCountTest, ZeroLengthStepsFinishInOneFrame) {
    Node* node = addNode();
    int calls = 0;
    // A call takes no time, so nothing makes the repeat wait for another frame.
    // INSTANT_REPEAT_LIMIT bounds the rounds, and a repeat that reaches it counts as finished.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), GetParam().times));
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(calls, GetParam().expectedCalls);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Covers no rounds, ordinary counts, exactly the limit, and the largest count, which must stop at
// the limit.
INSTANTIATE_TEST_SUITE_P(Counts, RepeatCountTest,
                         ::testing::Values(RepeatCase{0, 0}, RepeatCase{1, 1}, RepeatCase{3, 3},
                                           RepeatCase{Repeat::INSTANT_REPEAT_LIMIT, Repeat::INSTANT_REPEAT_LIMIT},
                                           RepeatCase{4294967295u, static_cast<int>(Repeat::INSTANT_REPEAT_LIMIT)}));

TEST_F(ActionTest, EndlessRepeatOfAZeroLengthTurnEndsTheFrameAndTheSequenceGoesOn) {
    Node* node = addNode();
    node->setAnchorPoint(Vec2(0.2f, 0.8f));
    // All three steps take no time, so the whole turn does too, and the repeat around it must stop
    // at its limit for the frame to end.
    auto* turn = Sequence::create(SetAnchorPoint::create(Vec2(0.5f, 0.5f)), RotateBy::create(0, 360),
                                  SetAnchorPoint::create(Vec2(0.2f, 0.8f)));
    bool after = false;
    node->runAction(Sequence::create(Repeat::create(turn, 4294967295u), CallFunc::create([&] { after = true; })));
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_TRUE(after);
    // The turn's last step restores this anchor; (0.5, 0.5) here would mean that a round was cut
    // off in the middle.
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.2f, 0.8f));
    EXPECT_FLOAT_EQ(std::fmod(node->getRotation(), 360.0f), 0);
}

TEST_F(ActionTest, TimedRepeatCountsRoundsExactly) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 4));
    // 0.25 s covers two rounds of 0.1 s and half of the third. The long frame then has 0.15 s of
    // work left and must make exactly two more calls.
    frames(5, 0.05f);
    EXPECT_EQ(calls, 2);
    frames(1, 1.0f); // one long frame finishes the rest, each round once
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LongRotationLoopKeepsItsPace) {
    Node* node = addNode();
    node->runAction(Repeat::create(RotateBy::create(1, 360), 4294967295u));
    // 5400 frames make 90 full turns, so time lost or gained at each restart would add up. The 15
    // frames after that are a quarter of a second, hence 90 degrees.
    frames(60 * 90, 1.0f / 60); // a minute and a half, each turn restarting from the last
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 0, 0.5f);
    frames(15, 1.0f / 60);
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 90, 0.5f);
}

TEST_F(ActionTest, ZeroOrNegativeDurationsCompleteAtTheFirstStep) {
    Node* node = addNode(Vec2(5, 5));
    // A negative duration counts like zero. MoveTo and JumpBy both act on the position: the first
    // puts the node at (40, 50) and the second adds (1, 1), which gives (41, 51) with no jump
    // height left.
    node->runAction(Spawn::create(MoveTo::create(-1, Vec2(40, 50)), FadeTo::create(0, 10), ScaleTo::create(-0.5f, 3, 2),
                                  RotateTo::create(0, 45), TintTo::create(-2, Color3B(1, 2, 3)),
                                  JumpBy::create(0, Vec2(1, 1), 30, 2)));
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(node->getPosition(), Vec2(41, 51));
    EXPECT_EQ(node->getOpacity(), 10);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2);
    EXPECT_FLOAT_EQ(node->getRotation(), 45);
    EXPECT_EQ(node->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, IntervalActionsMidway) {
    // One row of the table. `prepare` sets the state the action starts from, and `make` builds the
    // action only when its row is run.
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> prepare;
        std::function<void(Node*)> check; // at half time
    };
    // Each action lasts 1 s and is checked at 0.5 s. RotateTo from 350 to 10 must pass through
    // 360, not go back by 340 degrees. With rate 2, EaseIn gives 0.5 squared, or 25 of 100, and
    // EaseOut the square root of 0.5, about 70.7. In the Spawn row the shorter move is already
    // complete while the longer one is half done.
    const std::vector<Case> cases = {
        {"MoveTo", [] { return MoveTo::create(1, Vec2(100, 0)); }, [](Node*) {},
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 50); }},
        {"ScaleBy xy", [] { return ScaleBy::create(1, 3, 1); }, [](Node* n) { n->setScale(2); },
         [](Node* n) {
             // The target is 2 * 3 = 6, so halfway from 2 is 4; a factor of 1 leaves y alone.
             EXPECT_FLOAT_EQ(n->getScaleX(), 4);
             EXPECT_FLOAT_EQ(n->getScaleY(), 2);
         }},
        {"RotateTo the short way", [] { return RotateTo::create(1, 10); }, [](Node* n) { n->setRotation(350); },
         [](Node* n) { EXPECT_NEAR(std::fmod(n->getRotation() + 360, 360.0f), 0, 1e-3); }},
        {"RotateBy counter-clockwise", [] { return RotateBy::create(1, -90); }, [](Node*) {},
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -45); }},
        {"JumpBy top of the first jump", [] { return JumpBy::create(1, Vec2(40, 0), 20, 2); }, [](Node*) {},
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getPositionX(), 20);
             EXPECT_NEAR(n->getPositionY(), 0, 1e-3); // between the two jumps
         }},
        {"FadeIn", [] { return FadeIn::create(1); }, [](Node* n) { n->setOpacity(0); },
         [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); }},
        {"TintTo", [] { return TintTo::create(1, 0, 100, 255); }, [](Node* n) { n->setColor(Color3B(200, 100, 55)); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(100, 100, 155)); }},
        {"EaseIn rate 2", [] { return EaseIn::create(MoveBy::create(1, Vec2(100, 0)), 2); }, [](Node*) {},
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 25, 1e-3); }},
        {"EaseOut rate 2", [] { return EaseOut::create(MoveBy::create(1, Vec2(100, 0)), 2); }, [](Node*) {},
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 100 * std::sqrt(0.5f), 1e-3); }},
        {"Spawn of two moves", [] { return Spawn::create(MoveBy::create(1, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10))); },
         [](Node*) {}, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 10)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node for each row keeps the rows apart; nodes of earlier rows stay in the scene
        // and run on.
        Node* node = addNode();
        c.prepare(node);
        node->runAction(c.make());
        frames(5, 0.1f);
        c.check(node);
    }
}

TEST_F(ActionTest, JumpPeaksAtItsHeightAndLands) {
    Node* node = addNode(Vec2(10, 10));
    node->runAction(JumpBy::create(1, Vec2(0, 0), 25, 1));
    // A single jump is highest at half its time: 10 + 25 = 35. The second half must bring it back
    // to the start exactly.
    frames(5, 0.1f);
    EXPECT_NEAR(node->getPositionY(), 35, 1e-3);
    frames(5, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(ActionTest, MovesOnOneNodeAddUp) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    node->runAction(MoveBy::create(1, Vec2(0, 50)));
    // Each MoveBy has to add its own change to the current position. If one wrote a position
    // worked out from its own start, it would wipe out the other's part.
    frames(10, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
}

TEST_F(ActionTest, ActionsWaitUntilTheNodeRunsAndPauseWithIt) {
    // The node is in no scene at first, so the test itself has to keep it alive.
    RefPtr<Node> node = Node::create();
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    frames(2, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    // Time before this point must not count: after two more frames the move is at 20, not 40. The
    // pause below stops the clock in the same way, and the move goes on from 20 to 30.
    scene->addChild(node);
    frames(2, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    node->pause();
    frames(2, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    node->resume();
    frames(1, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionTest, ActionOnARemovedNodeIsHarmless) {
    // Keeps the node alive after its removal, so that an action can still be given to it. Neither
    // that action nor the null one may have an effect.
    RefPtr<Node> node = addNode();
    node->removeFromParent();
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    node->runAction(nullptr);
    frames(3, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Node* node = addNode();
    auto* move = MoveBy::create(1, Vec2(10, 0));
    move->setTag(7);
    node->runAction(move);
    auto* fade = FadeOut::create(1);
    fade->setTag(8);
    node->runAction(fade);
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // With tag 7 stopped, the fade alone goes on: half of 255 is 127.5, hence the tolerance of 1,
    // and the node does not move.
    frames(5, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_NEAR(node->getOpacity(), 127, 1);
}

TEST_F(ActionTest, CloneRunsIndependently) {
    Node* a = addNode();
    Node* b = addNode();
    auto* sequence = Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), ScaleTo::create(0.2f, 2));
    a->runAction(sequence);
    // Cloned after the original was given to a node; the copy must act on b and run its full
    // course, not share target or progress with the original.
    b->runAction(sequence->clone());
    frames(4, 0.1f);
    EXPECT_EQ(a->getPosition(), b->getPosition());
    EXPECT_FLOAT_EQ(b->getScale(), 2);
    EXPECT_FLOAT_EQ(a->getScale(), 2);
}

TEST_F(ActionTest, ReverseWhereMeaningful) {
    vqtest::LogCapture log;
    RefPtr<Sequence> sequence = Sequence::create(MoveBy::create(1, Vec2(10, 0)), DelayTime::create(0.5f));
    // Reversing turns the order round as well as the move: first the delay of 0.5 s, then a move
    // by -10, which takes the node from x = 10 back to 0.
    RefPtr<Sequence> back = sequence->reverse();
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->getDuration(), 1.5f);
    // MoveTo knows its goal but not where it will start, so there is no opposite to build: the
    // result is null and the log says so.
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_TRUE(log.contains("MoveTo cannot be reversed"));
    Node* node = addNode(Vec2(10, 0));
    node->runAction(back);
    frames(15, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST_F(ActionTest, SequenceSkipsNullActions) {
    vqtest::LogCapture log;
    Node* node = addNode();
    int calls = 0;
    node->runAction(Sequence::create(CallFunc::create([&] { ++calls; }), static_cast<FiniteTimeAction*>(nullptr),
                                     CallFunc::create([&] { ++calls; })));
    frames(1, 0.1f);
    // The null in the middle is left out and does not end the list: the call after it runs too.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.contains("null action"));
}

TEST_F(ActionTest, InstantVisibilityAndPlacement) {
    Node* node = addNode();
    // Steps without length share a frame with their neighbours. The first frame hides the node and
    // uses half the delay; the second ends the delay, places the node and toggles it back to
    // visible.
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Place::create(Vec2(3, 4)),
                                     ToggleVisibility::create()));
    frames(1, 0.05f);
    EXPECT_FALSE(node->isVisible());
    frames(1, 0.05f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

} // namespace

// Stopping the actions of thousands of nodes one by one (a long message's
// letters) leaves the others running in the order their targets started, and
// a target that starts again runs after them.
TEST(ActionManagerTest, TargetsStoppedOneByOneKeepTheOthersInOrder) {
    // Belongs to this test alone; `new` gives the reference that release returns at the end.
    ActionManager* manager = new ActionManager();
    constexpr int kNodes = 1000;
    std::vector<RefPtr<Node>> nodes;
    std::vector<int> ran;
    // `i` is captured by value because the call runs long after the loop has moved on; `ran` is
    // shared by all the calls.
    auto record = [&ran](int i) { return CallFunc::create([&ran, i] { ran.push_back(i); }); };
    for (int i = 0; i < kNodes; ++i) {
        nodes.emplace_back(Node::create());
        // Passing false lets the action run although its node is in no scene.
        manager->addAction(record(i), nodes.back().get(), false);
    }
    // Takes away every even target, which leaves 500 gaps between the ones that stay.
    for (int i = 0; i < kNodes; i += 2) {
        manager->removeAllActionsFromTarget(nodes[static_cast<size_t>(i)].get());
    }
    EXPECT_EQ(manager->getNumberOfRunningActions(), static_cast<size_t>(kNodes / 2));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(nodes[0].get()), 0u);
    // Node 0 was first before it was stopped; started again it joins at the end, so the expected
    // order is 1, 3, ... 999, 0.
    manager->addAction(record(0), nodes[0].get(), false);
    manager->update(0.01f);
    std::vector<int> expected;
    for (int i = 1; i < kNodes; i += 2) {
        expected.push_back(i);
    }
    expected.push_back(0);
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
    // Emptied, stopped and restarted again: nothing is lost or run twice.
    for (int round = 0; round < 3; ++round) {
        ran.clear();
        for (int i = 0; i < kNodes; ++i) {
            manager->addAction(record(i), nodes[static_cast<size_t>(i)].get(), false);
        }
        // No update has run since the thousand actions were added, so none of them may run any
        // more. Node 7, started afresh, must run exactly once, with no trace of its earlier entry.
        manager->removeAllActions();
        manager->addAction(record(7), nodes[7].get(), false);
        manager->update(0.01f);
        EXPECT_EQ(ran, std::vector<int>{7});
    }
    manager->release();
}

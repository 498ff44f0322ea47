/*
 * Steps frame animations through the director with fixed time steps and checks which sprite frame
 * is showing after a known number of them. The frames come from one sheet, loaded into the global
 * sprite frame cache before a test collects them by prefix and builds an Animation and an Animate
 * from them. Starting an action already puts up its first frame, so step 0 can be checked as well.
 * The director and the caches are singletons, which is why the fixtures reset the director around
 * each test. The last test renders off screen and compares pixels instead of frame pointers.
 */
#include "RenderTestSupport.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/base/RefPtr.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace vq;

namespace {

// The macro is wrapped in a std::string first because two string literals cannot be joined with +.
std::string animationFixture(const std::string& name) {
    return std::string(VELQUOR_FIXTURES_DIR) + "/animation/" + name;
}

// The sheet holds dot_walk01..03 and dot_hop01 and dot_hop03 (no dot_hop02).
const char* const kWalk = "anim/dot_walk";
// Both names are prefixes: a two-digit number and ".png" must follow before the cache can find a
// frame.
const char* const kHop = "anim/dot_hop";

// Gives null for a name the cache does not hold. The tests compare the returned pointers, so two
// lookups of one name must yield the same object while the sheet stays loaded.
SpriteFrame* frameNamed(const std::string& name) { return SpriteFrameCache::getInstance()->findSpriteFrame(name); }

// Frames prefix01.png .. prefixNN.png that the cache holds, as the game
// collects them: a missing one is left out.
std::vector<SpriteFrame*> collectFrames(const std::string& prefix, int count) {
    // The result is packed: with 02 missing, frame 03 sits at index 1, so an index here is not the
    // number in the name.
    std::vector<SpriteFrame*> frames;
    for (int i = 1; i <= count; ++i) {
        char number[16];
        // Pads to two digits, 1 becoming "01", to match the names in the sheet. Sixteen bytes hold
        // any int.
        std::snprintf(number, sizeof number, "%02d", i);
        if (SpriteFrame* frame = frameNamed(prefix + number + ".png")) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// Gives each test a fresh running scene and the loaded sheet. Time moves only when a test calls
// frames(), so results do not depend on the real clock.
class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A scene or action left in the director by an earlier test would otherwise be stepped
        // along with this one.
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
        // cache.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(animationFixture("dots.plist")));
    }
    void TearDown() override {
        // The scene with its sprites and running actions goes first, then the frames they show,
        // then the textures behind those frames.
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }

    // A sprite in the running scene, showing the given frame (or nothing).
    Sprite* addSprite(const std::string& frame = "") {
        // An empty name gives a sprite whose sprite frame is null, which the restore tests use as
        // an original look of its own.
        Sprite* sprite = frame.empty() ? Sprite::create() : Sprite::createWithSpriteFrameName(frame);
        scene->addChild(sprite);
        return sprite;
    }
    // One call of mainLoop is one step of dt seconds. A count of 0 does nothing, which lets a
    // checkpoint at step 0 look at the state right after runAction.
    static void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            Director::getInstance()->mainLoop(dt);
        }
    }
    // The index in `frames` of the frame the sprite shows, -1 for none of them.
    static int shownIndex(const Sprite* sprite, const std::vector<SpriteFrame*>& frames) {
        // Compares pointers and returns the first match, so a list with the same frame twice would
        // report the earlier index.
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->getSpriteFrame() == frames[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // A plain pointer that holds no reference. It is for use between SetUp and the reset in
    // TearDown.
    Scene* scene = nullptr;
};

// How the looping is asked for: the three ways game code can spell "for ever".
enum class Looping { REPEAT_FOREVER, REPEAT_LARGEST_COUNT, ANIMATION_LOOPS_MINUS_ONE };

// All three spellings must look the same on screen. The delay is the time for one frame, so a pass
// lasts the delay times the number of frames.
FiniteTimeAction* loopForEver(const std::vector<SpriteFrame*>& frames, float delay, Looping looping) {
    switch (looping) {
    case Looping::REPEAT_FOREVER:
        return RepeatForever::create(Animate::create(Animation::create(frames, delay)));
    case Looping::REPEAT_LARGEST_COUNT:
        // The largest 32-bit unsigned count. With three frames of 0.4 s that many passes would
        // take about 163 years, so no test can see the end.
        return Repeat::create(Animate::create(Animation::create(frames, delay)), 4294967295u);
    case Looping::ANIMATION_LOOPS_MINUS_ONE: {
        const int loops = -1;
        // Converting -1 to unsigned wraps to the largest value, 4294967295 for 32 bits, so the
        // loop count is the same number as in the Repeat case.
        return Animate::create(Animation::create(frames, delay, static_cast<unsigned>(loops)));
    }
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new enumerator is not handled.
    return nullptr;
}

const char* loopingName(Looping looping) {
    switch (looping) {
    case Looping::REPEAT_FOREVER:
        return "RepeatForever";
    case Looping::REPEAT_LARGEST_COUNT:
        return "Repeat 4294967295";
    case Looping::ANIMATION_LOOPS_MINUS_ONE:
        return "Animation loops -1";
    }
    return "";
}

} // namespace

// Checks both sides of each change: a frame must still be there one step before its time is up and
// be gone on the step itself. Neither 0.4 nor 1/60 is exact in binary, so rounding that builds up
// would show as a change one step off.
TEST_F(AnimateTest, FramesChangeOnTheStepWhereTheirTimeHasCome) {
    struct Checkpoint {
        // Steps count from runAction and must not decrease within a case, because the test
        // advances by the difference to the previous checkpoint.
        int step;  // frames stepped so far (0: just after runAction)
        int frame; // index of the walk frame on screen
    };
    struct Case {
        float delay;
        float dt;
        std::vector<Checkpoint> checkpoints;
    };
    // A delay of 0.4 s at 60 steps a second is 24 steps a frame and 72 a pass, so step 7199 is the
    // last of pass 100 and 7200 starts the next. With delay 0.1 and dt 0.25 the pass is 0.3 s:
    // step 3 is at 0.75 s, which is 0.15 s into the third pass, hence frame 1.
    const Case cases[] = {
        // The figure's wait pace at 60 frames a second, also after two minutes.
        {0.4f, 1.0f / 60, {{0, 0}, {23, 0}, {24, 1}, {47, 1}, {48, 2}, {71, 2}, {72, 0}, {96, 1}, {7199, 2}, {7200, 0}}},
        {0.2f, 1.0f / 60, {{11, 0}, {12, 1}, {23, 1}, {24, 2}, {35, 2}, {36, 0}}},
        {0.1f, 1.0f / 60, {{5, 0}, {6, 1}, {11, 1}, {12, 2}, {17, 2}, {18, 0}}},
        {0.1f, 1.0f / 30, {{2, 0}, {3, 1}, {5, 1}, {6, 2}, {8, 2}, {9, 0}}},
        {0.25f, 0.25f, {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}}},
        // A step longer than a frame skips frames and keeps the pace.
        {0.1f, 0.25f, {{1, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 0}}},
        // One frame per step, for a long time.
        {1.0f / 60, 1.0f / 60, {{1, 1}, {2, 2}, {3, 0}, {300, 0}, {301, 1}, {3602, 2}}},
    };
    const std::vector<SpriteFrame*> walk = collectFrames(kWalk, 3);
    ASSERT_EQ(walk.size(), 3u);
    for (Looping looping : {Looping::REPEAT_FOREVER, Looping::REPEAT_LARGEST_COUNT, Looping::ANIMATION_LOOPS_MINUS_ONE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << loopingName(looping) << ", delay " << c.delay << ", dt " << c.dt);
            // The sprite starts on a frame outside the walk list, so index 0 at step 0 proves that
            // the action set it; an untouched sprite would give -1.
            Sprite* sprite = addSprite(std::string(kHop) + "01.png");
            sprite->runAction(loopForEver(walk, c.delay, looping));
            int step = 0;
            for (const Checkpoint& point : c.checkpoints) {
                // Runs only the steps still needed: going from checkpoint 24 to 47 takes 23.
                frames(point.step - step, c.dt);
                step = point.step;
                EXPECT_EQ(shownIndex(sprite, walk), point.frame) << "after step " << step;
            }
            // A loop that had ended would leave 0 here even if the right frame happened to be
            // showing.
            EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
            sprite->removeFromParent();
        }
    }
}

// Each pass is three frames of 0.25 s, so the steps land exactly on frame changes. The end of the
// last pass must not wrap to frame 0: with two loops, step 3 shows frame 0 but step 6 stays on
// frame 2.
TEST_F(AnimateTest, PlaysItsLoopsThenStaysOnTheLastFrame) {
    struct Case {
        unsigned loops;
        std::vector<int> frameAfterStep; // walk frame index after steps 1, 2, ...; -1 the sprite's own
        // The step in which the action following the animation in the sequence is called.
        int doneAfterStep;
    };
    const Case cases[] = {
        {1, {1, 2, 2}, 3},
        {2, {1, 2, 0, 1, 2, 2}, 6},
        {0, {-1}, 1},
    };
    const std::vector<SpriteFrame*> walk = collectFrames(kWalk, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops);
        Sprite* sprite = addSprite(std::string(kHop) + "01.png");
        auto* animate = Animate::create(Animation::create(walk, 0.25f, c.loops));
        ASSERT_NE(animate, nullptr);
        // The duration covers all loops: 0.75 s for one, 1.5 s for two and 0 for none.
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.75f * static_cast<float>(c.loops));
        int calledAfterStep = -1;
        int step = 0;
        // The lambda reads step by reference at the moment of the call. That is why step is
        // declared before it and the loop below assigns to it rather than declaring its own.
        sprite->runAction(Sequence::create(animate, CallFunc::create([&] { calledAfterStep = step; })));
        for (step = 1; step <= static_cast<int>(c.frameAfterStep.size()); ++step) {
            frames(1, 0.25f);
            EXPECT_EQ(shownIndex(sprite, walk), c.frameAfterStep[static_cast<size_t>(step - 1)]) << "step " << step;
        }
        EXPECT_EQ(calledAfterStep, c.doneAfterStep);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        // With no loops shownIndex gives -1 for any foreign frame or none, so this makes sure that
        // the sprite still has its own.
        if (c.loops == 0) {
            EXPECT_EQ(sprite->getSpriteFrame(), frameNamed(std::string(kHop) + "01.png"));
        }
        sprite->removeFromParent();
    }
}

TEST_F(AnimateTest, AMissingFrameShortensTheLoop) {
    // dot_hop02 is not in the sheet: the loop is hop01, hop03 and then hop01 again.
    const std::vector<SpriteFrame*> hop = collectFrames(kHop, 3);
    ASSERT_EQ(hop.size(), 2u);
    Sprite* sprite = addSprite();
    auto* animate = Animate::create(Animation::create(hop, 0.2f));
    // Two frames of 0.2 s; the gap in the numbering takes no time.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->runAction(Repeat::create(animate, 4294967295u));
    const std::string expected[] = {"01", "01", "03", "03", "01", "01", "03"};
    for (int step = 0; step < 7; ++step) {
        // The check comes before the step, so entry 0 is the frame put up by runAction. Each frame
        // spans two steps of 0.1 s, and entry 4, at 0.4 s, is the first of the second pass.
        EXPECT_EQ(sprite->getSpriteFrame(), frameNamed(std::string(kHop) + expected[step] + ".png")) << "step " << step;
        frames(1, 0.1f);
    }
}

// A pass that takes no time never uses up the step, so a repeat that runs passes until the time is
// spent would spin. Both the largest count and the endless repeat must get through a step.
TEST_F(AnimateTest, WithoutFramesItCompletesAtOnceAndNothingHangs) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*(Animate*)> wrap;
        // The endless repeat stays on the sprite although it has nothing to show; the other two
        // finish within the first step.
        size_t runningAfterwards;
    };
    const Case cases[] = {
        {"alone", [](Animate* a) { return a; }, 0},
        {"Repeat 4294967295", [](Animate* a) { return Repeat::create(a, 4294967295u); }, 0},
        {"RepeatForever", [](Animate* a) { return RepeatForever::create(a); }, 1},
    };
    // Every frame of the prefix is missing.
    const std::vector<SpriteFrame*> none = collectFrames("anim/dot_run", 4);
    ASSERT_TRUE(none.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = addSprite(std::string(kWalk) + "02.png");
        SpriteFrame* before = sprite->getSpriteFrame();
        auto* animate = Animate::create(Animation::create(none, 0.4f));
        ASSERT_NE(animate, nullptr);
        EXPECT_EQ(animate->getDuration(), 0.0f);
        sprite->runAction(c.wrap(animate));
        frames(1, 1.0f / 60);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), c.runningAfterwards);
        frames(10, 1.0f / 60);
        // Still the same frame and size after eleven steps: an empty animation must not clear the
        // sprite.
        EXPECT_EQ(sprite->getSpriteFrame(), before);
        EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
        sprite->removeFromParent();
    }
}

// Restoring must work on both ways out, running to the end and being stopped halfway. Without it
// the sprite keeps the frame it had reached, walk02 after one step of 0.25 s and walk03 at the
// end.
TEST_F(AnimateTest, RestoresTheOriginalLookWhenAsked) {
    struct Case {
        bool restore;
        int stopAfterStep; // -1: let it finish
        const char* original;  // "" for an empty sprite
        const char* expected;  // "" for no frame (the empty sprite again)
    };
    const Case cases[] = {
        {false, -1, "anim/dot_hop01.png", "anim/dot_walk03.png"},
        {true, -1, "anim/dot_hop01.png", "anim/dot_hop01.png"},
        {false, 1, "anim/dot_hop01.png", "anim/dot_walk02.png"},
        {true, 1, "anim/dot_hop01.png", "anim/dot_hop01.png"},
        {true, -1, "", ""},
        {true, 2, "", ""},
    };
    const std::vector<SpriteFrame*> walk = collectFrames(kWalk, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "restore " << c.restore << ", stop after " << c.stopAfterStep << ", from '"
                                        << c.original << "'");
        Sprite* sprite = addSprite(c.original);
        // Taken before runAction, since the first walk frame resizes an empty sprite and the old
        // size could not be read afterwards.
        const Size originalSize = sprite->getContentSize();
        Animation* animation = Animation::create(walk, 0.25f);
        animation->setRestoreOriginalFrame(c.restore);
        sprite->runAction(Animate::create(animation));
        EXPECT_EQ(sprite->getSpriteFrame(), walk[0]);
        if (c.stopAfterStep >= 0) {
            frames(c.stopAfterStep, 0.25f);
            sprite->stopAllActions();
        } else {
            // Four steps make 1 s, more than the 0.75 s of the pass.
            frames(4, 0.25f);
            EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        }
        // An empty expected name has a zero first character, which selects null instead of a
        // lookup.
        EXPECT_EQ(sprite->getSpriteFrame(), *c.expected ? frameNamed(c.expected) : nullptr);
        EXPECT_EQ(sprite->getContentSize(), *c.expected ? Size(2, 2) : originalSize);
        sprite->removeFromParent();
    }
}

TEST_F(AnimateTest, ARestoringAnimationOnASpriteThatGoesAwayLeavesItAlone) {
    // The sprite is never in a scene, so its actions are stopped by its
    // destructor; restoring then would write into a half-destroyed sprite.
    Animation* animation = Animation::create(collectFrames(kWalk, 3), 0.25f);
    animation->setRestoreOriginalFrame(true);
    // No scene holds this sprite, so the RefPtr must keep it alive over the frames that follow.
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(std::string(kHop) + "01.png");
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    EXPECT_EQ(sprite->getSpriteFrame(), frameNamed(std::string(kWalk) + "01.png"));
    frames(2, 0.25f);
    // Drops the test's reference, which sets off the destructor while the restoring action is
    // still running.
    sprite = nullptr;
    // An action left behind for the gone sprite would have its chance to touch it in these frames.
    frames(2, 0.25f);
}

TEST_F(AnimateTest, ATargetThatIsNoSpriteIsLeftAloneAndReportedOnce) {
    vqtest::LogCapture capture;
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(RepeatForever::create(Animate::create(Animation::create(collectFrames(kWalk, 3), 0.1f))));
    // Held in a RefPtr because its frame index is read after the action has finished and left the
    // node.
    RefPtr<Animate> once = Animate::create(Animation::create(collectFrames(kWalk, 3), 0.1f));
    node->runAction(once);
    frames(2, 0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u); // the single pass still takes its 0.3 s
    frames(1, 0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(30, 0.1f); // ten more passes of the endless one
    // No frame was ever shown, so the index is still -1 even though the pass took its full time.
    EXPECT_EQ(once->getCurrentFrameIndex(), -1);
    EXPECT_EQ(capture.count("not a sprite"), 2); // one line per action, not per pass
}

TEST_F(AnimateTest, BadInputIsLoggedAndLeftOut) {
    vqtest::LogCapture capture;
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_TRUE(capture.contains("no animation"));

    SpriteFrame* walk1 = frameNamed(std::string(kWalk) + "01.png");
    // The null in the middle is dropped and the two others stay, even though they are the same
    // frame: duplicates are allowed.
    Animation* animation = Animation::create({walk1, nullptr, walk1}, 0.1f);
    EXPECT_EQ(animation->getFrameCount(), 2u);
    EXPECT_TRUE(capture.contains("null sprite frame"));

    struct DelayCase {
        float given;
        float kept;
    };
    // Negative, NaN and infinite delays all become 0. The check would fail if NaN were kept,
    // because NaN compares unequal to everything.
    for (const DelayCase& c : {DelayCase{-0.5f, 0}, DelayCase{std::numeric_limits<float>::quiet_NaN(), 0},
                               DelayCase{std::numeric_limits<float>::infinity(), 0}, DelayCase{0.3f, 0.3f}}) {
        EXPECT_EQ(Animation::create({walk1}, c.given)->getDelayPerUnit(), c.kept) << c.given;
    }
}

// Differs from an animation without frames, which also lasts 0 s: here there is a last frame, and
// it must be showing when the action ends.
TEST_F(AnimateTest, AZeroDelayShowsTheLastFrameOnTheFirstStep) {
    const std::vector<SpriteFrame*> walk = collectFrames(kWalk, 3);
    Sprite* sprite = addSprite();
    sprite->runAction(Animate::create(Animation::create(walk, 0)));
    frames(1, 1.0f / 60);
    EXPECT_EQ(sprite->getSpriteFrame(), walk[2]);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// Two loops of 0.75 s make six steps for each action. a and b start together and c one step later,
// so a finishes while c is on its last frame.
TEST_F(AnimateTest, ReverseAndCloneRunOnTheirOwn) {
    const std::vector<SpriteFrame*> walk = collectFrames(kWalk, 3);
    Animation* animation = Animation::create(walk, 0.25f, 2);
    animation->setRestoreOriginalFrame(true);
    RefPtr<Animate> forward = Animate::create(animation);
    Sprite* a = addSprite();
    Sprite* b = addSprite();
    Sprite* c = addSprite();
    a->runAction(forward);
    // Cloned and reversed after forward has started, so neither may take over its progress or its
    // target.
    Animate* copy = forward->clone();
    RefPtr<Animate> backward = forward->reverse(); // started after a frame has drained the pool
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(backward, nullptr);
    EXPECT_EQ(copy->getDuration(), forward->getDuration());
    EXPECT_EQ(backward->getDuration(), forward->getDuration());
    b->runAction(copy);
    frames(1, 0.25f); // a and b one frame ahead of c
    c->runAction(backward);
    // The reversed action begins with the last walk frame, then shows 1 and 0.
    EXPECT_EQ(shownIndex(c, walk), 2);
    frames(1, 0.25f);
    EXPECT_EQ(shownIndex(a, walk), 2);
    EXPECT_EQ(shownIndex(b, walk), 2);
    EXPECT_EQ(shownIndex(c, walk), 1);
    frames(1, 0.25f);
    EXPECT_EQ(shownIndex(c, walk), 0);
    EXPECT_EQ(shownIndex(a, walk), 0); // second loop
    // The animation changed afterwards does not change the actions made from it.
    animation->setFrames({});
    // Brings a to step 6, its end at 1.5 s, and c to step 5, which is 0.5 s into its second pass.
    frames(3, 0.25f);
    EXPECT_EQ(a->getSpriteFrame(), nullptr); // done, restored to the empty sprite
    EXPECT_EQ(shownIndex(c, walk), 0);       // the last frame of its second loop
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
    frames(1, 0.25f);
    // c also ends on the empty sprite, so reverse carries the restore setting over.
    EXPECT_EQ(c->getSpriteFrame(), nullptr);
}

namespace {

// Runs a scene on top of the off-screen drawing support of the base fixture. It does not load the
// sheet; the test does that itself.
class AnimateDrawTest : public vqtest::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The reverse of SetUp: the scene is let go while what the base fixture set up is still
        // there.
        Director::getInstance()->reset();
        OffscreenTest::TearDown();
    }

    Scene* scene = nullptr;
};

} // namespace

TEST_F(AnimateDrawTest, TheSpriteDrawsTheFrameOnScreen) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(animationFixture("dots.plist")));
    Sprite* sprite = Sprite::create();
    // Puts the lower left corner of the sprite at its position, so that it covers 0 to 32 in both
    // directions.
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setScale(16); // 2 x 2 frames drawn 32 x 32
    scene->addChild(sprite);
    // The hop loop has no second frame: white, yellow, white.
    sprite->runAction(RepeatForever::create(Animate::create(Animation::create(collectFrames(kHop, 3), 0.5f))));
    const Color4B white(255, 255, 255, 255), yellow(255, 255, 0, 255);
    // Drawing comes before the step, so the first image is the frame set by runAction. One step
    // equals the delay, so each round shows the next frame, and the third is back at the first.
    for (const Color4B& expected : {white, yellow, white, yellow}) {
        const Image frame = draw(sprite);
        // The middle of the sprite must match exactly, with tolerance 0. The point at 48, 48 lies
        // outside its 32 x 32 area and must stay black.
        EXPECT_TRUE(vqtest::colorNear(at(frame, 16, 16), expected, 0));
        EXPECT_TRUE(vqtest::colorNear(at(frame, 48, 48), Color4B::BLACK, 0));
        Director::getInstance()->mainLoop(0.5f);
    }
}

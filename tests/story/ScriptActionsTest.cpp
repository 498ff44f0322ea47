/*
 * Plays effect markup on the small stage of StageTest and checks what the nodes, the audio log and
 * the message log hold some frames later. Two tables, one for motion and one for colour, each feed
 * a single parameterised test body; the tests after them cover pivots, skipping, waits, missing
 * targets and extreme numbers. Time moves just when a test runs frames, so each expected value
 * belongs to an exact frame count after play(). SetUp builds a new stage for every table row and
 * test, but several play() calls inside one test share that stage and add up in finished.
 */
#include "ScriptActionsFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "foundation/CharacterData.h"

#include <cmath>
#include <optional>
#include <ostream>

using effecttest::StageTest;
using vq::Vec2;

namespace {

// The node state a motion effect leaves some frames after its call fired.
struct MotionCase {
    const char* markup;
    int frames; // frames of 0.01 s after the frame in which the call fired
    const char* path;
    std::optional<Vec2> position; // unset where a pivot moves the node (see the pivot test)
    // A row that leaves these out still checks them: the target must then be unscaled and
    // unturned.
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MotionCase. A failing row is then reported by its markup instead of its raw bytes.
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.markup << " after " << c.frames << " frames"; }

class MotionTest : public StageTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionTest, LeavesTheTargetInTheStateOfItsTime) {
    const MotionCase& c = GetParam();
    play(c.markup);
    // The extra frame is the one in which the call fires and starts the motion. Counted from
    // there, 25 frames are 0.25 s of movement.
    frames(1 + c.frames);
    vq::Node* target = node(c.path);
    ASSERT_NE(target, nullptr);
    // A quarter turn about the picture's centre, 200 points above the bottom-centre anchor,
    // carries the node away from (320, -20), so such rows check just scale and rotation.
    if (c.position) {
        EXPECT_NEAR(target->getPositionX(), c.position->x, 0.01f);
        EXPECT_NEAR(target->getPositionY(), c.position->y, 0.01f);
    }
    EXPECT_NEAR(target->getScaleX(), c.scaleX, 1e-4f);
    EXPECT_NEAR(target->getScaleY(), c.scaleY, 1e-4f);
    // The angle is compared as it accumulates, not wrapped at 360: one and a half looping turns
    // must read 540.
    EXPECT_NEAR(target->getRotation(), c.rotation, 0.01f);
}

// Paths start below the root, because node() searches from there; the root's own name is not part
// of them.
const char* const SCREEN = "PanelMain";
const char* const CHARA = "PanelMain/PanelCharacter/CharMain";
const char* const BG = "PanelMain/PanelBg";

// Positions are the start plus the part covered so far. [move x=120 y=-40 time=0.5] after 25
// frames is half done: 320 + 60 = 380 and -20 - 20 = -40. The vertical shake with count=2 takes a
// step out, four swings and a step home, 0.1 s each, so it is home at frame 60. Two hops in 0.4 s
// peak at frame 10, at x 320 + 15 = 335, and touch down at frame 20. An unreadable x counts as no
// movement, and a jump moves the character even when its markup says target=bg.
INSTANTIATE_TEST_SUITE_P(
    Effects, MotionTest,
    ::testing::Values(
        // The default shake: a diagonal half step, one round of four, a half step home, 0.04 s each.
        MotionCase{"[shake]", 4, SCREEN, Vec2(4, 4)}, MotionCase{"[shake]", 8, SCREEN, Vec2(-4, 4)},
        MotionCase{"[shake]", 12, SCREEN, Vec2(4, -4)}, MotionCase{"[shake]", 16, SCREEN, Vec2(-4, -4)},
        MotionCase{"[shake]", 20, SCREEN, Vec2(4, 4)}, MotionCase{"[shake]", 28, SCREEN, Vec2(0, 0)},
        MotionCase{"[shake dir=vertical count=2 range=3 time=0.1]", 10, SCREEN, Vec2(0, 3)},
        MotionCase{"[shake dir=vertical count=2 range=3 time=0.1]", 20, SCREEN, Vec2(0, -3)},
        MotionCase{"[shake dir=vertical count=2 range=3 time=0.1]", 50, SCREEN, Vec2(0, 3)},
        MotionCase{"[shake dir=vertical count=2 range=3 time=0.1]", 60, SCREEN, Vec2(0, 0)},
        MotionCase{"[shake dir=horizon range=5]", 4, SCREEN, Vec2(5, 0)},
        MotionCase{"[shake dir=horizon range=5]", 8, SCREEN, Vec2(-5, 0)},
        MotionCase{"[shake dir=horizon range=5]", 16, SCREEN, Vec2(0, 0)},
        MotionCase{"[shake target=chara]", 4, CHARA, Vec2(324, -16)},
        MotionCase{"[shake target=chara]", 4, SCREEN, Vec2(0, 0)}, MotionCase{"[shake count=0]", 8, SCREEN, Vec2(0, 0)},
        MotionCase{"[move x=120 y=-40 time=0.5]", 25, CHARA, Vec2(380, -40)},
        MotionCase{"[move x=120 y=-40 time=0.5]", 50, CHARA, Vec2(440, -60)},
        MotionCase{"[move target=bg x=-30 y=12]", 1, BG, Vec2(-30, 12)},
        MotionCase{"[move x=abc y=7]", 1, CHARA, Vec2(320, -13)},
        MotionCase{"[zoom scale=2 y=1 time=0.2]", 20, CHARA, Vec2(320, -20), 2, 1},
        MotionCase{"[zoom scale=2 y=1 time=0.2]", 10, CHARA, std::nullopt, 1.5f, 1},
        MotionCase{"[zoom target=bg x=1.5 y=0.5 ax=0 ay=0 time=0.1]", 10, BG, Vec2(0, 0), 1.5f, 0.5f},
        MotionCase{"[zoom time=0.1]", 10, CHARA, Vec2(320, -20), 1, 1},
        MotionCase{"[rotate angle=90 time=1]", 50, CHARA, std::nullopt, 1, 1, 45},
        MotionCase{"[rotate angle=90 time=1]", 100, CHARA, std::nullopt, 1, 1, 90},
        MotionCase{"[rotate target=bg angle=-30 ax=0 ay=0]", 1, BG, Vec2(0, 0), 1, 1, -30},
        // Once round and half again: a looping turn goes on.
        MotionCase{"[rotate roop=true angle=360 time=1]", 150, CHARA, std::nullopt, 1, 1, 540},
        MotionCase{"[rotate roop=false angle=360 time=1]", 150, CHARA, std::nullopt, 1, 1, 360},
        // The default jump peaks 25 points up half-way through its 0.3 s.
        MotionCase{"[jump]", 15, CHARA, Vec2(320, 5)}, MotionCase{"[jump]", 30, CHARA, Vec2(320, -20)},
        MotionCase{"[jump x=60 height=10 count=2 time=0.4]", 10, CHARA, Vec2(335, -10)},
        MotionCase{"[jump x=60 height=10 count=2 time=0.4]", 20, CHARA, Vec2(350, -20)},
        MotionCase{"[jump x=60 height=10 count=2 time=0.4]", 40, CHARA, Vec2(380, -20)},
        MotionCase{"[jump target=bg y=10 time=0]", 1, CHARA, Vec2(320, -10)}));

// The colour and opacity a tint or a flash gives its target.
struct ColourCase {
    const char* markup;
    int frames;
    const char* path;
    vq::Color3B color;
    // From 0 to 255, compared with a tolerance of 1 because a fade may round between frames.
    int opacity;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.markup << " after " << c.frames << " frames"; }

class ColourTest : public StageTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTest, GivesTheTargetTheColourOfItsTime) {
    const ColourCase& c = GetParam();
    play(c.markup);
    frames(1 + c.frames);
    // Looked up after the frames have run, since SpriteTint and SpriteFlash are not part of the
    // stage SetUp builds; the effects make them.
    vq::Node* target = node(c.path);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getColor(), c.color);
    EXPECT_NEAR(target->getOpacity(), c.opacity, 1);
}

const char* const TINT = "PanelMain/PanelBg/SpriteTint";
const char* const FLASH = "PanelMain/PanelFlashScreen/SpriteFlash";

// Colours are written alpha first: 0x80000000 is black with alpha 128. With time=0.2 the overlay
// spends 0.2 s on the colour and another 0.2 s on the alpha, so frame 20 still has opacity 0,
// frame 30 has 64 and frame 60 has 128. An unreadable colour gives opaque black. A flash with
// time=0.2 takes 0.1 s in, 0.1 s out and 0.2 s of rest, which puts the second peak at 0.4 + 0.1 s,
// frame 50. A negative count leaves the sprite transparent.
INSTANTIATE_TEST_SUITE_P(
    Effects, ColourTest,
    ::testing::Values(
        // A background tint: the overlay takes the colour, then the colour's alpha.
        ColourCase{"[tint color=0x80000000 target=bg time=0.2]", 20, TINT, vq::Color3B::BLACK, 0},
        ColourCase{"[tint color=0x80000000 target=bg time=0.2]", 30, TINT, vq::Color3B::BLACK, 64},
        ColourCase{"[tint color=0x80000000 target=bg time=0.2]", 60, TINT, vq::Color3B::BLACK, 128},
        ColourCase{"[tint color='0xff3050a0' time=0.1]", 10, CHARA, vq::Color3B(0x30, 0x50, 0xa0), 255},
        ColourCase{"[tint color=bad target=bg time=0]", 1, TINT, vq::Color3B::BLACK, 255},
        // A flash fades in over half its time, out over the other half, then rests a whole time.
        ColourCase{"[flash]", 7, FLASH, vq::Color3B::WHITE, 255},
        ColourCase{"[flash]", 14, FLASH, vq::Color3B::WHITE, 0},
        ColourCase{"[flash count=2 time=0.2]", 10, FLASH, vq::Color3B::WHITE, 255},
        ColourCase{"[flash count=2 time=0.2]", 20, FLASH, vq::Color3B::WHITE, 0},
        ColourCase{"[flash count=2 time=0.2]", 50, FLASH, vq::Color3B::WHITE, 255},
        ColourCase{"[flash count=2 time=0.2]", 90, FLASH, vq::Color3B::WHITE, 0},
        ColourCase{"[flash count=-3]", 7, FLASH, vq::Color3B::WHITE, 0}));

TEST_F(StageTest, ACharacterTintReachesEveryPictureOfTheCharacter) {
    play("[tint color=0xff3050a0 time=0.1]");
    frames(11);
    // The displayed colour is read from the child sprite, not from CharMain, whose own colour the
    // table already covers.
    EXPECT_EQ(picture->getDisplayedColor(), vq::Color3B(0x30, 0x50, 0xa0));
}

TEST_F(StageTest, TheBackgroundOverlayIsMadeOnceAndKeepsItsTintUntilTheNext) {
    play("[tint color=0x80000000 target=bg time=0]");
    frames(5);
    play("[tint color=0x40ff0000 target=bg time=0]");
    frames(5);
    int overlays = 0;
    for (vq::Node* child : bg->getChildren()) {
        // Counted by name, because a lookup by path returns a single node and would not reveal a
        // second overlay.
        overlays += child->getName() == "SpriteTint" ? 1 : 0;
    }
    EXPECT_EQ(overlays, 1);
    vq::Node* tint = node(TINT);
    EXPECT_EQ(tint->getColor(), vq::Color3B(255, 0, 0));
    EXPECT_EQ(tint->getOpacity(), 0x40);
    EXPECT_EQ(tint->getContentSize(), bg->getContentSize());
    EXPECT_EQ(tint->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(StageTest, TheFlashSpriteReplacesWhateverElseTheFlashPanelHeld) {
    vq::Node* stray = vq::Node::create();
    stray->setName("Stray");
    flash->addChild(stray);
    play("[flash]");
    // No frame has run since play(), so the panel is already cleared and refilled by the time the
    // effects are set up, before the calls fire.
    ASSERT_EQ(flash->getChildrenCount(), 1u);
    EXPECT_EQ(flash->getChildren().front()->getName(), "SpriteFlash");
    EXPECT_EQ(flash->getChildren().front()->getContentSize(), flash->getContentSize());
}

// Zooms and turns pivot on their anchor option: the point of the picture at
// the anchor keeps its place during and after the effect, and the target ends
// with the anchor it had.
TEST_F(StageTest, ZoomsAndTurnsPivotOnTheirAnchorWithoutMovingIt) {
    struct PivotCase {
        const char* markup;
        // The anchor option times the 200 x 400 content size: ax=0 ay=1 gives (0, 400), and
        // without the option the centre (100, 200) is meant.
        Vec2 pivot; // in the character's content space
    };
    const PivotCase cases[] = {
        {"[zoom scale=2 time=0.2]", Vec2(100, 200)},
        {"[zoom scale=0.5 ax=0 ay=1 time=0.2]", Vec2(0, 400)},
        {"[rotate angle=90 time=0.2]", Vec2(100, 200)},
        {"[rotate angle=45 ax=0.5 ay=0 time=0.2]", Vec2(100, 0)},
    };
    for (const PivotCase& c : cases) {
        SCOPED_TRACE(c.markup);
        // The cases share one character, so what the last one left is undone first; before has to
        // be measured after this reset and ahead of play().
        character->setPosition(320, -20);
        character->setScale(1);
        character->setRotation(0);
        const Vec2 before = character->convertToWorldSpace(c.pivot);
        play(c.markup);
        // The firing frame and ten more: 0.1 s, half of each effect. The next 20 frames run past
        // its end.
        frames(11);
        const Vec2 midway = character->convertToWorldSpace(c.pivot);
        frames(20);
        const Vec2 after = character->convertToWorldSpace(c.pivot);
        EXPECT_NEAR(midway.x, before.x, 0.01f);
        EXPECT_NEAR(midway.y, before.y, 0.01f);
        EXPECT_NEAR(after.x, before.x, 0.01f);
        EXPECT_NEAR(after.y, before.y, 0.01f);
        EXPECT_EQ(character->getAnchorPoint(), Vec2(0.5f, 0));
    }
}

// Under skip the story fast-forwards: motions and waits take no time, sounds
// and flashes are left out, a tint still takes its time.
TEST_F(StageTest, SkipDropsTimesSoundsAndFlashesButNotTints) {
    // The two-second wait alone would need 200 frames, yet the whole sequence must end within two.
    // The move still arrives in full, 320 + 100 = 420.
    play("[w time=2][move x=100 time=1][shake][se name=door][flash]", true);
    frames(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(character->getPositionX(), 420);
    EXPECT_EQ(stage->getPosition(), Vec2(0, 0));
    EXPECT_EQ(stage->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(soundsPlayed(), 0);
    EXPECT_EQ(node(FLASH), nullptr);

    play("[tint color=0xff000000 target=bg time=0.2]", true);
    frames(11);
    // Half-way through its 0.2 s the overlay must not be black yet; a tint that dropped its time
    // would fail here.
    EXPECT_NE(node(TINT)->getColor(), vq::Color3B::BLACK);
    frames(10);
    EXPECT_EQ(node(TINT)->getColor(), vq::Color3B::BLACK);
}

TEST_F(StageTest, WaitsHoldTheEffectsAfterThem) {
    play("[w time=0.2][move x=10][w time=0.1][move x=5]");
    // The moves are due at about 0.2 s and 0.3 s. Checking at 15, 25 and 35 frames stays clear of
    // both moments, so a frame of rounding does not matter.
    frames(15);
    EXPECT_EQ(character->getPositionX(), 320);
    frames(10);
    EXPECT_EQ(character->getPositionX(), 330);
    EXPECT_EQ(finished, 0);
    frames(10);
    EXPECT_EQ(character->getPositionX(), 335);
    EXPECT_EQ(finished, 1);
}

TEST_F(StageTest, TheFlashOptionOffLeavesFlashesOutEvenWithoutSkip) {
    GameManager::getInstance()->setConfigFlashDisabled(true);
    play("[flash]");
    // Seven frames after the call a default flash stands at its peak of 255, so an opacity of 0
    // here cannot be a matter of timing.
    frames(8);
    vq::Node* sprite = node(FLASH);
    EXPECT_TRUE(sprite == nullptr || sprite->getOpacity() == 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(StageTest, ASoundEffectPlaysOnceByItsName) {
    play("[se name=door][se]");
    frames(2);
    const std::vector<vq::AudioCall> calls = backend->tracks().getLog().getCalls("play");
    // Asserted before calls[0] is read. The [se] without a name adds no play call and does not
    // stop the sequence.
    ASSERT_EQ(calls.size(), 1u) << backend->tracks().getLog().dump();
    EXPECT_NE(calls[0].file.find("door"), std::string::npos);
    EXPECT_FALSE(calls[0].flag); // not looping
    EXPECT_EQ(finished, 1);
}

TEST_F(StageTest, EffectsWithoutTheirTargetDoNothingAndSaySo) {
    characters->removeAllChildren();
    const char* const markups[] = {"[shake target=chara]", "[tint]",           "[move x=4]",
                                   "[zoom scale=2]",       "[rotate angle=9]", "[jump]"};
    for (const char* markup : markups) {
        SCOPED_TRACE(markup);
        // Cleared for each markup, so the message found below comes from this effect and not from
        // the one before. It is logged while the list is built; no frame runs here.
        log.clear();
        EXPECT_EQ(ScriptActions::getInstance()->getActionListFromScript(markup, root, false).size(), 1u);
        EXPECT_TRUE(log.contains("CharMain is not found")) << markup;
    }
    play("[shake target=chara][tint][move x=4][zoom scale=2][rotate angle=9][jump]");
    frames(2);
    EXPECT_EQ(finished, 1);

    // No stage at all: every command still gives its one action.
    const auto list = ScriptActions::getInstance()->getActionListFromScript(
        "[shake][flash][tint target=bg][move target=bg][w time=0.1][unknown]", nullptr, false);
    EXPECT_EQ(list.size(), 6u);
    // play() hands such a list straight to Sequence::create, so a command that can do nothing
    // still needs a real action in its place.
    for (const auto& action : list) {
        EXPECT_NE(action, nullptr);
    }
}

TEST_F(StageTest, TheListHasOneActionPerKeptCommandInTextOrder) {
    {
        vq::AutoreleasePool::Scope pool;
        CharacterData* hero = CharacterData::create();
        hero->setNo(1);
        hero->setName("ユウ");
        ScriptManager::getInstance()->setCharacterData(std::map<int, vq::RefPtr<CharacterData>>{{1, hero}});
    }
    ScriptActions* actions = ScriptActions::getInstance();
    EXPECT_TRUE(actions->getActionListFromScript("ただの文です。", root, false).empty());
    EXPECT_TRUE(actions->getActionListFromScript("", root, false).empty());
    // The name command becomes a name and has no action; the unknown one has a do-nothing one.
    const auto list =
        actions->getActionListFromScript("あ[w time=0.3]い[c no=1][shake]う[se name=x][what]", root, false);
    // The wait, the shake, the sound and the unknown command remain; the plain text and the name
    // command add nothing.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_NEAR(list[0]->getDuration(), 0.3f, 1e-6f);
    for (size_t i = 1; i < list.size(); ++i) {
        // A shake lasts longer than this, but its entry only starts it, so the sequence goes
        // straight on. Holding back later effects is left to [w].
        EXPECT_EQ(list[i]->getDuration(), 0.0f) << i;
    }
}

TEST_F(StageTest, HugeCountsAndUnusableNumbersNeitherHangNorExhaustMemory) {
    // With a step stored for every round, this count would use up memory long before the two
    // frames end.
    play("[shake count=2000000000 time=0]");
    frames(2);
    EXPECT_EQ(stage->getPosition(), Vec2(0, 0));
    EXPECT_EQ(stage->getNumberOfRunningActions(), 0u);

    play("[w time=inf][w time=nan][move x=5 time=nan]");
    frames(3);
    // Two, because the sequence of the first play() above has counted as well. Infinite and NaN
    // times count as no time, so the move lands at once on 320 + 5.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(character->getPositionX(), 325);
    EXPECT_TRUE(log.contains("is not a usable number"));

    // A swing from one side to the other is twice the range, which does not fit an int at this
    // value; the stage must still come home exactly.
    play("[shake range=2147483647 count=1 time=0]");
    frames(2);
    EXPECT_EQ(stage->getPosition(), Vec2(0, 0));
}

} // namespace

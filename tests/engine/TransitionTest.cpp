/*
 * Drives the director frame by frame through scene changes and checks what the scenes hear and
 * what lands on the screen. The fixture starts a red scene on a recording renderer; the tests put
 * a second scene behind a transition, step mainLoop() by chosen times, then read the event
 * counters, the count of living scenes and the rectangles of the last frame. A change asked for
 * with replaceScene() takes effect at the end of the next mainLoop(), so the time of that first
 * step does not count towards the transition. A scene given to runWithScene() is entered at once
 * and needs no such step.
 */
#include "DirectorTestSupport.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionCrossFade.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionTileFade.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

using namespace vq;

namespace {

using vqtest::CountedScene;
using vqtest::Heard;

// Scenes are told apart in the recorded frame by red, green and blue alone, so these two must
// differ from each other and from the cover colours the tests use.
const Color4B RED{255, 0, 0, 255};
const Color4B BLUE{0, 0, 255, 255};

// The director is a singleton that outlives each test, so it is reset before use and again in
// TearDown(), while the renderer and the counters handed to the scenes still exist as members.
class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->reset();
        director->setRenderer(&renderer);
        outgoing = CountedScene::create(&alive, &out, RED);
        director->runWithScene(outgoing);
    }
    void TearDown() override { director->reset(); }

    // Draw calls of the last frame with the given colour.
    std::vector<vqtest::RecordingRenderer::SolidRect> drawn(const Color4B& color) const {
        // Alpha is left out of the comparison on purpose: a fade's cover changes its alpha each
        // frame, and a test finds it with Color4B(0, 255, 0, 0) whatever its alpha is at that
        // moment, then checks that alpha itself.
        std::vector<vqtest::RecordingRenderer::SolidRect> found;
        for (const auto& rect : renderer.rects) {
            if (rect.color.r == color.r && rect.color.g == color.g && rect.color.b == color.b) {
                found.push_back(rect);
            }
        }
        return found;
    }

    Director* director = Director::getInstance();
    vqtest::RecordingRenderer renderer;
    int alive = 0;
    // One record for each scene of a test, so that an event sent to the wrong scene shows up.
    Heard out, in, third;
    // Not owned here. Once a transition has ended the scene is destroyed, so this pointer may be
    // used only before that.
    CountedScene* outgoing = nullptr;
};

// One transition to run the shared test with: make takes the duration in seconds and the incoming
// scene.
struct Kind {
    const char* name;
    std::function<Scene*(float, Scene*)> make;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Kind. It makes a
// failure show the name instead of the raw bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in
// ::testing::Test a second time.
class TransitionKindTest : public TransitionTest, public ::testing::WithParamInterface<Kind> {};

// Entering and starting to exit belong to the take-over, finishing and exiting to the end. With a
// duration of one second and steps of 1/60, the end is due on the 60th frame after the take-over,
// neither sooner nor later.
TEST_P(TransitionKindTest, ScenesHearOfTheChangeOnceAtTheRightFrames) {
    CountedScene* incoming = CountedScene::create(&alive, &in, BLUE);
    director->replaceScene(GetParam().make(1.0f, incoming));
    EXPECT_TRUE(director->isTransitionRunning());
    director->mainLoop(1.0f / 60); // the transition takes over at the end of this frame
    EXPECT_EQ(in.entered, 1);
    EXPECT_EQ(in.finished, 0);
    EXPECT_EQ(out.exitStarted, 1);
    EXPECT_EQ(out.exited, 0);
    // 59 frames, up to 59/60 of the duration: the incoming scene must not be told it has finished
    // yet.
    for (int frame = 1; frame < 60; ++frame) {
        director->mainLoop(1.0f / 60);
        ASSERT_EQ(in.finished, 0) << "frame " << frame;
    }
    director->mainLoop(1.0f / 60); // one second after the take-over
    EXPECT_EQ(in.finished, 1);
    EXPECT_EQ(out.exited, 1);
    EXPECT_EQ(director->getRunningScene(), incoming);
    EXPECT_FALSE(director->isTransitionRunning());
    EXPECT_EQ(alive, 1); // the outgoing scene is gone
    // Half a second more, to show that nothing is reported twice once the transition is gone and
    // that the scene is then drawn once a frame.
    for (int frame = 0; frame < 30; ++frame) {
        director->mainLoop(1.0f / 60);
    }
    EXPECT_EQ(in.entered, 1);
    EXPECT_EQ(in.finished, 1);
    EXPECT_EQ(in.exited, 0);
    EXPECT_EQ(drawn(BLUE).size(), 1u);
}

// The last lambda names the cases, so a failing test ends in /Fade or /TileFade rather than in a
// number.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionKindTest,
    ::testing::Values(Kind{"Fade", [](float d, Scene* s) -> Scene* { return TransitionFade::create(d, s, Color3B::WHITE); }},
                      Kind{"CrossFade", [](float d, Scene* s) -> Scene* { return TransitionCrossFade::create(d, s); }},
                      Kind{"TileFade", [](float d, Scene* s) -> Scene* { return TransitionTileFade::create(d, s); }}),
    [](const ::testing::TestParamInfo<Kind>& param) { return std::string(param.param.name); });

// The first half of the fade covers the old scene, the second half uncovers the new one, and only
// one of the two is drawn at a time. At 0.25 the cover is half way up, 0.25 / 0.5 * 255 = 127.5;
// at 0.75 it is half way down again. The tolerance of 1 accepts either rounding.
TEST_F(TransitionTest, FadeGoesThroughItsColour) {
    CountedScene* incoming = CountedScene::create(&alive, &in, BLUE);
    director->replaceScene(TransitionFade::create(1.0f, incoming, Color3B(0, 255, 0)));
    director->mainLoop(0.25f); // take-over
    director->mainLoop(0.25f); // a quarter through: the old scene, half covered
    ASSERT_EQ(drawn(RED).size(), 1u);
    EXPECT_TRUE(drawn(BLUE).empty());
    ASSERT_EQ(drawn(Color4B(0, 255, 0, 0)).size(), 1u);
    EXPECT_NEAR(drawn(Color4B(0, 255, 0, 0))[0].color.a, 128, 1);
    director->mainLoop(0.5f); // three quarters: the new scene, half covered
    EXPECT_TRUE(drawn(RED).empty());
    ASSERT_EQ(drawn(BLUE).size(), 1u);
    EXPECT_NEAR(drawn(Color4B(0, 255, 0, 0))[0].color.a, 128, 1);
}

// The rectangles are recorded in drawing order, so the index tells which scene lies on top. The
// new scene is below at full opacity and the old one above at 1 - 0.25 = 0.75; fading both would
// let the background through.
TEST_F(TransitionTest, CrossFadeLaysTheFadingSceneOverTheNewOne) {
    CountedScene* incoming = CountedScene::create(&alive, &in, BLUE);
    director->replaceScene(TransitionCrossFade::create(1.0f, incoming));
    director->mainLoop(0.25f);
    director->mainLoop(0.25f);
    ASSERT_EQ(renderer.rects.size(), 2u);
    EXPECT_EQ(renderer.rects[0].color, BLUE);
    EXPECT_FLOAT_EQ(renderer.rects[0].opacity, 1);
    EXPECT_EQ(renderer.rects[1].color, RED);
    EXPECT_FLOAT_EQ(renderer.rects[1].opacity, 0.75f);
}

TEST_F(TransitionTest, TilesFadeFromTheBottomLeftToTheTopRight) {
    const int columns = 10, rows = 18;
    for (float progress : {0.0f, 0.3f, 0.6f, 1.0f}) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // At a given progress a tile may never be more opaque than its right or upper
                // neighbour. This order makes the bottom left tile the faintest and the top right
                // one the strongest, which the corner checks below rely on.
                const float here = TransitionTileFade::tileOpacity(column, row, columns, rows, progress);
                if (column + 1 < columns) {
                    EXPECT_LE(here, TransitionTileFade::tileOpacity(column + 1, row, columns, rows, progress));
                }
                if (row + 1 < rows) {
                    EXPECT_LE(here, TransitionTileFade::tileOpacity(column, row + 1, columns, rows, progress));
                }
            }
        }
    }
    // Given that order, the corners speak for the whole grid: if the bottom left is 1 at the
    // start, so is every tile, and if the top right is 0 at the end, nothing of the old scene is
    // left.
    EXPECT_FLOAT_EQ(TransitionTileFade::tileOpacity(0, 0, columns, rows, 0), 1);
    EXPECT_FLOAT_EQ(TransitionTileFade::tileOpacity(columns - 1, rows - 1, columns, rows, 0), 1);
    EXPECT_FLOAT_EQ(TransitionTileFade::tileOpacity(0, 0, columns, rows, 1), 0);
    EXPECT_FLOAT_EQ(TransitionTileFade::tileOpacity(columns - 1, rows - 1, columns, rows, 1), 0);
    EXPECT_LT(TransitionTileFade::tileOpacity(0, 0, columns, rows, 0.2f), 1);
    EXPECT_FLOAT_EQ(TransitionTileFade::tileOpacity(columns - 1, rows - 1, columns, rows, 0.2f), 1);

    CountedScene* incoming = CountedScene::create(&alive, &in, BLUE);
    director->replaceScene(TransitionTileFade::create(1.0f, incoming));
    director->mainLoop(0.5f);
    // The step before was the take-over, so the progress is now 0.499.
    director->mainLoop(0.5f - 1e-3f); // halfway
    ASSERT_FALSE(drawn(BLUE).empty());
    const auto tiles = drawn(RED);
    ASSERT_FALSE(tiles.empty());
    bool bottomLeftShown = false, topRightWhole = false;
    for (const auto& tile : tiles) {
        // The old scene is drawn once for each tile still visible, each time inside that tile's
        // clip rectangle.
        EXPECT_EQ(tile.clipDepth, 1);
        // A clip starting at zero would be the bottom left tile. It has faded out by now and must
        // not be drawn at all. The top right tile must still be whole; one unit of slack is
        // allowed at the 640 by 1136 edges.
        bottomLeftShown = bottomLeftShown || (tile.clip.origin == Vec2::ZERO);
        topRightWhole = topRightWhole || (tile.clip.getMaxY() >= 1136 - 1 && tile.clip.getMaxX() >= 640 - 1 &&
                                          tile.opacity == 1);
    }
    EXPECT_FALSE(bottomLeftShown);
    EXPECT_TRUE(topRightWhole);
}

// A change asked for while a transition runs neither cuts it short nor gets lost: the middle scene
// finishes entering and becomes the running scene, and only the following frame puts the last one
// in its place.
TEST_F(TransitionTest, ReplacingDuringATransitionFollowsItsEnd) {
    CountedScene* middle = CountedScene::create(&alive, &in, BLUE);
    director->replaceScene(TransitionFade::create(0.5f, middle));
    director->mainLoop(0.1f);
    CountedScene* last = CountedScene::create(&alive, &third, Color4B(0, 255, 0, 255));
    director->replaceScene(last);
    director->mainLoop(0.5f); // the fade ends; the waiting change is next
    EXPECT_EQ(director->getRunningScene(), middle);
    EXPECT_EQ(in.finished, 1);
    director->mainLoop(0.1f);
    EXPECT_EQ(director->getRunningScene(), last);
    EXPECT_EQ(third.finished, 1);
    EXPECT_EQ(in.exited, 1);
    EXPECT_EQ(alive, 1); // the first two are gone
}

TEST_F(TransitionTest, FirstSceneBehindAFadeAndZeroDuration) {
    // Drops the scene started by SetUp(), so the fade has no outgoing scene. With a duration of
    // zero it must still hand over properly, on the first frame.
    director->reset();
    CountedScene* first = CountedScene::create(&alive, &in, BLUE);
    director->runWithScene(TransitionFade::create(0, first));
    EXPECT_EQ(in.entered, 1);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_EQ(in.finished, 1);
}

// With nothing to fade out (the first scene of a run) the screen must not stay
// blank for half the time: the new scene rises from the first frame.
TEST_F(TransitionTest, FirstSceneBehindAFadeRisesFromTheFirstFrame) {
    director->reset();
    // The renderer is set again after reset(), as in SetUp(), because this test reads the recorded
    // frames.
    director->setRenderer(&renderer);
    CountedScene* first = CountedScene::create(&alive, &in, BLUE);
    director->runWithScene(TransitionFade::create(1.0f, first));
    const struct {
        float step;
        int cover;
    } frames[] = {{0.0f, 255}, {0.25f, 191}, {0.5f, 64}};
    // The steps add up to 0, 0.25 and 0.75 of the fade, and the cover falls evenly over the full
    // second: 255, 0.75 * 255 = 191 and 0.25 * 255 = 64. There is no take-over step here, so the
    // first frame already counts.
    for (const auto& frame : frames) {
        director->mainLoop(frame.step);
        EXPECT_EQ(drawn(BLUE).size(), 1u) << "cover " << frame.cover;
        ASSERT_EQ(drawn(Color4B(0, 0, 0, 0)).size(), 1u) << "cover " << frame.cover;
        EXPECT_NEAR(drawn(Color4B(0, 0, 0, 0))[0].color.a, frame.cover, 1);
    }
    EXPECT_EQ(in.finished, 0);
    director->mainLoop(0.25f);
    EXPECT_EQ(in.finished, 1);
}

// In mid-transition two scenes are alive at once. Resetting must release both, or the count stays
// above zero.
TEST_F(TransitionTest, ResetDuringATransitionLetsBothScenesGo) {
    CountedScene* incoming = CountedScene::create(&alive, &in, BLUE);
    director->replaceScene(TransitionCrossFade::create(1.0f, incoming));
    director->mainLoop(0.1f);
    director->mainLoop(0.1f);
    director->reset();
    EXPECT_EQ(alive, 0);
}

TEST_F(TransitionTest, TouchesWaitUntilTheScenesHaveChanged) {
    CountedScene* incoming = CountedScene::create(&alive, &in, BLUE);
    int began = 0, ended = 0, cancelled = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The count is above zero after the increment, so this returns true and claims the touch; the
    // listener then has to hear how that touch ends.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++began > 0; };
    listener->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    listener->onTouchCancelled = [&](Touch*, Event*) { ++cancelled; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, outgoing);
    EventDispatcher* events = director->getEventDispatcher();
    events->dispatchTouch(TouchPhase::BEGAN, 1, Vec2(10, 10));
    director->replaceScene(TransitionFade::create(1.0f, incoming));
    director->mainLoop(0.1f);
    // The touch begun before the change was cancelled by it, so lifting the finger now reports
    // nothing, and a second finger put down during the fade does not reach the old scene.
    events->dispatchTouch(TouchPhase::ENDED, 1, Vec2(10, 10));
    events->dispatchTouch(TouchPhase::BEGAN, 2, Vec2(10, 10));
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(cancelled, 1);
}

} // namespace

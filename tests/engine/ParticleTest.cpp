/*
 * Follows particle systems from a description, through their settings and simulation, to the
 * pixels they draw. Most tests change a small valid description, build a system from it and call
 * update by hand with a fixed step, so the results do not depend on a clock. Refused descriptions
 * are checked by both the null result and the logged reason. The two drawing tests place a single
 * motionless particle under a root node and read colours from the frame.
 */
#include "RenderTestSupport.h"

#include "engine/platform/Plist.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace vq;
using vqtest::colorNear;
using vqtest::renderFixture;

namespace {

class ParticleTest : public vqtest::OffscreenTest {};

// One step of simulated time; 30 updates are half a second.
constexpr float kFrame = 1.0f / 60;

// A description with the given keys over a small valid base.
ValueMap description(const ValueMap& changes, const std::vector<std::string>& removed = {}) {
    // Speed and gravity are zero, so particles stay where they are born unless a test says
    // otherwise, and a duration of -1 emits without end. The emission rate is left out and follows
    // from count and life: 10 / 1 = 10 a second.
    ValueMap dict{{"maxParticles", 10},  {"particleLifespan", 1.0},  {"duration", -1.0}, {"speed", 0.0},
                  {"angle", 90.0},       {"startParticleSize", 8.0}, {"gravityx", 0.0},  {"gravityy", 0.0}};
    // Changes overwrite or add keys first and removals come after, so a key named in both ends up
    // missing.
    for (const auto& [key, value] : changes) {
        dict[key] = value;
    }
    for (const auto& key : removed) {
        dict.erase(key);
    }
    return dict;
}

// Gives null when the description is refused, which the refusal test relies on; tests that expect
// a system check for null or use a description known to be good.
ParticleSystemQuad* systemFrom(const ValueMap& dict) {
    ParticleSystemConfig config;
    if (!ParticleSystemConfig::fromValueMap(dict, "test.plist", config)) {
        return nullptr;
    }
    return ParticleSystemQuad::create(config);
}

} // namespace

TEST_F(ParticleTest, DescriptionFileGivesAGravityEmitter) {
    ParticleSystemQuad* burst = ParticleSystemQuad::create(renderFixture("burst.plist"));
    ASSERT_NE(burst, nullptr);
    const ParticleSystemConfig& c = burst->getConfig();
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_FLOAT_EQ(c.duration, 0.2f);
    EXPECT_FLOAT_EQ(c.emissionRate, 40 / 0.5f); // derived from the count and the life
    EXPECT_FLOAT_EQ(c.gravity.y, -40);
    EXPECT_TRUE(c.additive);
    EXPECT_FLOAT_EQ(c.endColor.r, 1);   // left out: the start colour's
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    ASSERT_NE(burst->getTexture(), nullptr);
    EXPECT_EQ(burst->getTexture()->getPixelsWide(), 4);
}

// Each case spoils one key of the valid base, so the logged reason can be tied to that key.
TEST_F(ParticleTest, MalformedDescriptionsAreRefused) {
    struct Case {
        const char* what;
        ValueMap dict;
        const char* logged;
    };
    const Case cases[] = {
        {"no count", description({}, {"maxParticles"}), "\"maxParticles\" is missing"},
        {"count as text", description({{"maxParticles", "ten"}}), "\"maxParticles\" is not a number"},
        {"no particles", description({{"maxParticles", 0}}), "\"maxParticles\" is out of range"},
        {"too many", description({{"maxParticles", 2000000}}), "\"maxParticles\" is out of range"},
        {"no life", description({}, {"particleLifespan"}), "\"particleLifespan\" is missing"},
        {"negative life", description({{"particleLifespan", -1.0}}), "\"particleLifespan\" is out of range"},
        {"radial emitter", description({{"emitterType", 1}}), "emitter other than gravity"},
        {"speed as list", description({{"speed", ValueVector{Value(1)}}}), "\"speed\" is not a number"},
        {"additive as text", description({{"blendAdditive", "yes"}}), "\"blendAdditive\" is not true or false"},
        {"texture as number", description({{"textureFileName", 3}}), "\"textureFileName\" is not a file name"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a message logged by an earlier one cannot satisfy a
        // later check.
        vqtest::LogCapture logs;
        EXPECT_EQ(systemFrom(c.dict), nullptr) << c.what;
        EXPECT_TRUE(logs.contains(c.logged)) << c.what;
    }
    // The unchanged base must be accepted; otherwise the refusals above might all come from a
    // fault in the base.
    EXPECT_NE(systemFrom(description({})), nullptr);
    {
        // A texture that is not there is no reason to refuse: plain squares are drawn.
        vqtest::LogCapture logs;
        ParticleSystemQuad* plain = systemFrom(description({{"textureFileName", "gone.png"}}));
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->getTexture(), nullptr);
        EXPECT_TRUE(logs.contains("gone.png is not found"));
    }

    vqtest::TempDir dir;
    vqtest::LogCapture logs;
    // The markup breaks off after a key, with neither the value nor the closing tags.
    EXPECT_EQ(ParticleSystemQuad::create(dir.write("broken.plist", "<plist><dict><key>a</key>")), nullptr);
    EXPECT_TRUE(logs.contains("not a property list"));
    EXPECT_EQ(ParticleSystemQuad::create("images/anime/effects/None.plist"), nullptr);
    EXPECT_TRUE(logs.contains("particle file images/anime/effects/None.plist is not found."));
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    const ValueMap dict = description({{"speed", 50.0}, {"speedVariance", 30.0}, {"angleVariance", 180.0},
                                       {"particleLifespanVariance", 0.5}, {"maxParticles", 50}});
    // Builds a new system for each run and copies the positions out, so runs share nothing but the
    // description.
    auto run = [&](uint32_t seed) {
        ParticleSystemQuad* system = systemFrom(dict);
        // Set before the first update, so that every particle of the run is drawn from this seed.
        system->setRandomSeed(seed);
        // Half a second at 50 particles a second gives about 25, and the shortest life is 1 - 0.5
        // = 0.5 s. Their speeds range from 20 to 80 in all directions, which makes different seeds
        // show in the positions.
        for (int i = 0; i < 30; ++i) {
            system->update(kFrame);
        }
        std::vector<Vec2> positions;
        for (const auto& p : system->getParticles()) {
            positions.push_back(p.position);
        }
        return positions;
    };
    const auto a = run(7);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
}

TEST_F(ParticleTest, FinishedSystemRemovesItselfWhenAsked) {
    struct Case {
        const char* what;
        float duration;
        bool stopByHand;
        bool autoRemove;
        bool removed;
    };
    const Case cases[] = {
        {"timed burst", 0.2f, false, true, true},
        {"endless, stopped", -1, true, true, true},
        {"timed burst kept", 0.2f, false, false, false},
    };
    for (const Case& c : cases) {
        RefPtr<Node> parent = Node::create();
        // With a life of 0.3 s the rate is 10 / 0.3, about 33 a second, so a 0.2 s burst emits
        // some 6 particles and the last is gone after about 0.5 s.
        ParticleSystemQuad* system = systemFrom(description({{"duration", c.duration}, {"particleLifespan", 0.3}}));
        ASSERT_NE(system, nullptr);
        system->setAutoRemoveOnFinish(c.autoRemove);
        parent->addChild(system);
        int peak = 0;
        // Ends as soon as the system has left its parent. Otherwise it runs 2 s, far longer than a
        // timed or stopped system needs to finish.
        for (int i = 0; i < 120 && parent->getChildrenCount() > 0; ++i) {
            // Frame 20 is 0.33 s in, so particles are alive when emission stops, and they must die
            // out before the system may go.
            if (c.stopByHand && i == 20) {
                system->stopSystem();
            }
            system->update(kFrame);
            peak = std::max(peak, system->getParticleCount());
        }
        // Shows that the system did emit, so its removal is not that of one that never started.
        EXPECT_GT(peak, 0) << c.what;
        EXPECT_EQ(parent->getChildrenCount() == 0, c.removed) << c.what;
        // A system that stays must still have finished: without this, one that was simply still
        // running would pass.
        if (!c.removed) {
            EXPECT_FALSE(system->isActive()) << c.what;
            EXPECT_EQ(system->getParticleCount(), 0) << c.what;
        }
    }
}

TEST_F(ParticleTest, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
    struct Case {
        int positionType;
        Vec2 lit, dark;
    };
    // Type 0 leaves the particle at its birthplace (16, 16) after the emitter moves; type 2
    // carries it along to (48, 48). The other spot must be black.
    const Case cases[] = {{0, {16, 16}, {48, 48}}, {2, {48, 48}, {16, 16}}};
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        // At 100 a second one step yields 100 / 60 = 1.67 particles, so the first update already
        // fills the limit of one. The life of 10 s keeps it alive through both updates.
        ParticleSystemQuad* system = systemFrom(description(
            {{"maxParticles", 1}, {"emissionRate", 100.0}, {"particleLifespan", 10.0}, {"positionType", c.positionType},
             {"startColorRed", 1.0}, {"startColorGreen", 1.0}, {"startColorBlue", 1.0}, {"startColorAlpha", 1.0}}));
        ASSERT_NE(system, nullptr);
        system->setPosition(16, 16);
        root->addChild(system);
        system->update(kFrame);
        ASSERT_EQ(system->getParticleCount(), 1);
        // Moved only after the particle is born; the next update and the drawing then show whether
        // it follows.
        system->setPosition(48, 48);
        system->update(kFrame);
        const Image frame = draw(root);
        EXPECT_TRUE(colorNear(at(frame, c.lit.x, c.lit.y), Color4B(255, 255, 255, 255))) << c.positionType;
        EXPECT_TRUE(colorNear(at(frame, c.dark.x, c.dark.y), Color4B::BLACK)) << c.positionType;
    }
}

TEST_F(ParticleTest, AdditiveSparksBrightenWhatIsBelow) {
    RefPtr<Node> root = Node::create();
    Sprite* below = Sprite::create();
    // The sprite has no texture, so the rectangle gives it its size and it draws as a plain
    // coloured square.
    below->setTextureRect(Rect(0, 0, 64, 64));
    below->setColor(Color3B(100, 0, 0));
    below->setAnchorPoint(Vec2::ZERO);
    root->addChild(below);
    // Green light over red 100 keeps the two channels apart: adding gives (100, 255, 0), while
    // ordinary blending of an opaque spark would wipe out the red.
    ParticleSystemQuad* system = systemFrom(description(
        {{"maxParticles", 1}, {"emissionRate", 100.0}, {"particleLifespan", 10.0}, {"blendAdditive", true},
         {"startParticleSize", 16.0}, {"startColorRed", 0.0}, {"startColorGreen", 1.0}, {"startColorBlue", 0.0}}));
    ASSERT_NE(system, nullptr);
    system->setTexture(TextureCache::getInstance()->addImage(renderFixture("spark.png")));
    system->setPosition(32, 32);
    root->addChild(system);
    system->update(kFrame);
    const Image frame = draw(root);
    // The spark's opaque middle adds green to the red below; its clear rim adds nothing.
    EXPECT_TRUE(colorNear(at(frame, 32, 32), Color4B(100, 255, 0, 255), 3));
    // The 16 point spark covers 24 to 40 both ways, so (26, 26) is still inside its square and
    // tests the clear rim, not the empty ground beside it.
    EXPECT_TRUE(colorNear(at(frame, 26, 26), Color4B(100, 0, 0, 255), 3));
}

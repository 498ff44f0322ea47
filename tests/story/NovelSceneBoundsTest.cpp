// What the interpreter bounds so that no script can freeze or crash the story:
// loops of events that never wait, commands it does not know, choices with
// nothing to pick, numbers no float holds, huge scales and huge messages.

#include "NovelSceneTestSupport.h"

#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/platform/Application.h"
#include "story/StoryWarp.h"

#include <climits>

namespace {

using storytest::Ev;
using storytest::NovelSceneTest;

class NovelSceneBoundsTest : public NovelSceneTest {
protected:
    static std::string shownText(NovelScene* novel) {
        return novel->getLabelMessage() ? novel->getLabelMessage()->getString() : "";
    }
};

// A loop of events that step on at once is held where it stands, logged once
// with its scene and label; taps do not start it again.
TEST_F(NovelSceneBoundsTest, LoopsWithNothingThatWaitsAreHeldAndLoggedOnce) {
    struct Case {
        const char* name;
        std::vector<Ev> events;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"goto", {{"talk", {"", "before"}}, {"label", {"a"}}, {"goto", {"a"}}}, "a"},
        {"if_verts", {{"talk", {"", "before"}}, {"label", {"b"}}, {"comment", {}}, {"if_verts", {"x", "=", "1", "b"}},
                      {"talk", {"", "after"}}}, "b"},
        {"unknown command", {{"talk", {"", "before"}}, {"label", {"c"}}, {"nothing_known", {}}, {"goto", {"c"}}}, "c"},
    };
    int sceneNo = 940;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeScene(sceneNo, c.events);
        NovelScene* novel = start(sceneNo);
        untilShown(novel);
        log.clear();
        tap(); // the frame returns: the loop is held
        const std::string line = "scene " + std::to_string(sceneNo) + " loops without waiting at label \"" + c.label + "\"";
        EXPECT_EQ(log.count(line), 1) << line;
        const int held = novel->getEventNum();
        tap();
        run(0.5f);
        EXPECT_EQ(novel->getEventNum(), held);
        EXPECT_EQ(log.count(line), 1);
        EXPECT_EQ(shownText(novel), "before");
        vq::Director::getInstance()->reset();
        ++sceneNo;
    }
}

// The replay of a saved game and of F5 runs the scene from its start: a loop
// before the point ends it there, with the cover lifted.
TEST_F(NovelSceneBoundsTest, AReplayThatMeetsALoopLiftsItsCover) {
    writeScene(944, {{"talk", {"", "one"}}, {"talk", {"", "two"}}, {"save", {"p"}}, {"talk", {"", "three"}}});
    NovelScene* novel = start(944);
    untilShown(novel);
    tap();
    untilShown(novel);
    EXPECT_EQ(novel->getEventNum(), 1);
    writeScene(944, {{"talk", {"", "one"}}, {"label", {"top"}}, {"goto", {"top"}}, {"talk", {"", "two"}}});
    log.clear();
    ASSERT_TRUE(novel->reloadSceneScript());
    run(1);
    EXPECT_TRUE(log.contains("scene 944 loops without waiting at label \"top\""));
    EXPECT_FALSE(novel->getIsLoadSkip());
    EXPECT_EQ(novel->getLoadingSprite()->getOpacity(), 0);
    vq::Director::getInstance()->reset();

    writeScene(945, {{"talk", {"", "one"}}, {"label", {"top"}}, {"goto", {"top"}}, {"save", {"p"}}});
    log.clear();
    NovelScene* resumed = start(945, "p");
    run(1);
    EXPECT_TRUE(log.contains("scene 945 loops without waiting at label \"top\""));
    EXPECT_FALSE(resumed->getIsLoadSkip());
    EXPECT_TRUE(resumed->getIsTouchEnable());
    EXPECT_EQ(resumed->getLoadingSprite()->getOpacity(), 0);
}

// An unknown command, or an event without one, is logged and passed over, also
// in a replay, whose taps are off (it would otherwise stay under its cover).
TEST_F(NovelSceneBoundsTest, UnknownAndMissingCommandsAreLoggedAndPassedOver) {
    writeScene(946, {{"talk", {"", "one"}}, {"charjump", {"1"}}, {"", {}}, {"save", {"p"}}, {"talk", {"", "two"}}});
    NovelScene* novel = start(946);
    untilShown(novel);
    tap();
    EXPECT_EQ(novel->getEventNum(), 4);
    EXPECT_TRUE(log.contains("scene 946 event 1: unknown command \"charjump\""));
    EXPECT_TRUE(log.contains("scene 946 event 2 has no command"));
    vq::Director::getInstance()->reset();

    NovelScene* resumed = start(946, "p");
    run(1);
    EXPECT_FALSE(resumed->getIsLoadSkip());
    EXPECT_EQ(resumed->getEventNum(), 4);
    EXPECT_EQ(shownText(resumed), "two");
}

TEST_F(NovelSceneBoundsTest, AMissingLabelIsLoggedWithTheSceneAndTheLabel) {
    writeScene(947, {{"talk", {"", "one"}}, {"goto", {"nowhere"}}, {"talk", {"", "two"}}});
    NovelScene* novel = start(947);
    untilShown(novel);
    tap();
    EXPECT_TRUE(log.contains("label is not found. (scene 947, event 1, label \"nowhere\")"));
}

// A choice with no option of the form TEXT:LABEL:NUMBER has nothing to pick.
TEST_F(NovelSceneBoundsTest, AChoiceWithNothingToShowIsLoggedAndPassedOver) {
    const std::vector<std::vector<std::string>> selects = {{}, {"", ""}, {"no fields"}, {"a:b", "x:y:z:w"}};
    for (const std::vector<std::string>& options : selects) {
        SCOPED_TRACE(options.size());
        writeScene(948, {{"select", options}, {"talk", {"", "after"}}});
        log.clear();
        NovelScene* novel = start(948);
        EXPECT_FALSE(novel->getIsSelectView());
        EXPECT_EQ(novel->getEventNum(), 1);
        EXPECT_EQ(novel->getSceneSelectCnt(), 0);
        EXPECT_TRUE(log.contains("select: scene 948 event 0 has no option"));
        vq::Director::getInstance()->reset();
    }
}

// Remainders and comparisons of the extreme numbers neither trap nor wrap.
TEST_F(NovelSceneBoundsTest, ConditionsOnTheExtremeNumbersNeverTrap) {
    struct Case {
        int value;
        const char* op;
        const char* compare;
        bool holds;
    };
    const Case cases[] = {
        {INT_MIN, "%-1", "0", true},
        {INT_MIN, "%-2147483648", "0", true},
        {INT_MIN, "%2", "0", true},
        {INT_MAX, "%-1", "0", true},
        {INT_MAX, "<", "99999999999", false},    // held to INT_MAX: not less
        {INT_MIN, ">", "-99999999999", false},   // held to INT_MIN: not greater
        {INT_MAX, "=", "99999999999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.compare);
        game()->_vertsList["v"] = c.value;
        writeScene(949, {{"if_verts", {"v", c.op, c.compare, "no"}}, {"talk", {"", "holds"}}, {"label", {"no"}},
                         {"talk", {"", "fails"}}});
        NovelScene* novel = start(949);
        EXPECT_EQ(novel->getEventNum(), c.holds ? 1 : 3);
        vq::Director::getInstance()->reset();
    }
}

// Numbers no float holds read as 0, with a log line naming the command.
TEST_F(NovelSceneBoundsTest, NumbersNoFloatHoldsReadAsZeroWithALogLine) {
    for (const char* bad : {"nan", "inf", "-inf", "1e308", "-1e308"}) {
        SCOPED_TRACE(bad);
        writeScene(936, {{"bgeffect_set", {"snow.plist", std::string(bad) + "," + bad}},
                         {"picset", {"memo", "ev_release.png", bad, std::string(bad) + ",0,1"}},
                         {"wait", {bad}},
                         {"talk", {"", "after"}}});
        log.clear();
        NovelScene* novel = start(936);
        run(0.2f);
        vq::Node* panel = node(novel, "PanelBg");
        ASSERT_NE(panel, nullptr);
        vq::Node* particle = panel->getChildByName("BgParticle");
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->getPosition(), vq::Vec2(panel->getContentSize().width / 2, panel->getContentSize().height / 2));
        EXPECT_TRUE(log.contains("bgeffect_set argument 2: \"" + std::string(bad) + "\" is not a usable number; 0 is used"));
        EXPECT_TRUE(log.contains("wait argument 1"));
        EXPECT_EQ(shownText(novel), "after");
        vq::Director::getInstance()->reset();
    }
}

// Scales are held to what the stage draws (10) and letters to 4, with a log line.
TEST_F(NovelSceneBoundsTest, PictureAndCharacterScalesAreBounded) {
    struct Case {
        const char* scale;
        float shown;
    };
    const Case cases[] = {{"1000", 10.0f}, {"-1000", -10.0f}, {"2.5", 2.5f}, {"inf", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        writeScene(937, {{"picset", {"memo", "ev_release.png", "", std::string("0,0,") + c.scale}},
                         {"charset", {"2", "1", "", std::string("true,0,0,") + c.scale}},
                         {"talk", {"", "after"}}});
        NovelScene* novel = start(937);
        run(0.1f);
        vq::Node* picture = node(novel, "Picture_memo");
        vq::Node* character = node(novel, "CharMain");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(picture->getScale(), c.shown);
        EXPECT_EQ(character->getScale(), c.shown);
        vq::Director::getInstance()->reset();
    }
}

// A message past the bound shows its first letters; the log says so.
TEST_F(NovelSceneBoundsTest, AHugeMessageIsCutToTheLettersOneMessageShows) {
    std::string huge;
    for (size_t i = 0; i < NovelScene::MAX_MESSAGE_LETTERS + 500; ++i) {
        huge += i % 2 ? "あ" : "a";
    }
    writeScene(938, {{"talk", {"", huge, "-", "0"}}, {"talk", {"", "next"}}});
    NovelScene* novel = start(938);
    EXPECT_TRUE(log.contains("scene 938 event 0: the message is longer than 2000 letters"));
    // What is left shows in full, page after page of the window.
    int shownLetters = 0;
    for (int page = 0; page < 400 && novel->getEventNum() == 0; ++page) {
        untilShown(novel);
        shownLetters += novel->getLabelMessage()->getStringLength();
        tap();
    }
    EXPECT_EQ(shownLetters, static_cast<int>(NovelScene::MAX_MESSAGE_LETTERS));
    EXPECT_EQ(shownText(novel), "next");
}

// charmove, charzoom and charrotate step on when their motion has ended; a
// turn for ever steps on at once.
TEST_F(NovelSceneBoundsTest, CharacterMotionsStepOnWhenTheMotionEnds) {
    struct Case {
        Ev motion;
        bool waits;
    };
    const Case cases[] = {{{"charmove", {"40,0", "0.5"}}, true},
                          {{"charzoom", {"1.5", "0.5"}}, true},
                          {{"charrotate", {"30", "0.5"}}, true},
                          {{"charrotate", {"30", "0.5", "true"}}, false},
                          {{"charmove", {"40,0"}}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion.command + " " + c.motion.args.back());
        writeScene(939, {{"charset", {"2", "1"}}, c.motion, {"talk", {"", "after"}}});
        NovelScene* novel = start(939);
        run(0.25f);
        EXPECT_EQ(novel->getEventNum(), c.waits ? 1 : 2);
        EXPECT_EQ(novel->getIsTouchEnable(), !c.waits);
        run(0.5f);
        EXPECT_EQ(novel->getEventNum(), 2);
        vq::Director::getInstance()->reset();
    }
}

} // namespace

namespace {

using storytest::NovelSceneTest;

class StoryWarpTest : public NovelSceneTest {};

// A warp takes the chapter of its scene from the chapter table, so that an
// "end" of the scene opens that chapter's development part.
TEST_F(StoryWarpTest, TheChapterComesFromTheChapterTable) {
    struct Case {
        int scene;
        bool found;
        int chapter;
        int route;
        int sceneType;
    };
    const Case cases[] = {
        {101, true, 1, 0, SaveData::SCENE_NOVEL_FIRST},  {131, true, 1, 0, SaveData::SCENE_NOVEL_SECOND},
        {251, true, 2, 1, SaveData::SCENE_NOVEL_FIRST},  {271, true, 2, 1, SaveData::SCENE_NOVEL_SECOND},
        {402, true, 4, 0, SaveData::SCENE_NOVEL_FIRST},  {901, false, 0, 0, SaveData::SCENE_NOVEL_FIRST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const StoryWarp::ChapterPart part = StoryWarp::findChapterPart(c.scene);
        EXPECT_EQ(part.found, c.found);
        if (c.found) {
            EXPECT_EQ(part.chapterNo, c.chapter);
            EXPECT_EQ(part.route, c.route);
        }
        EXPECT_EQ(part.sceneType, c.sceneType);
    }

    // The slot carries the half too, since the story reads it from there.
    for (const Case& c : {cases[0], cases[1], cases[3]}) {
        SCOPED_TRACE(c.scene);
        game()->setChapterNo(0);
        vq::RunConfig config;
        config.programOptions["--scene"] = std::to_string(c.scene);
        ASSERT_TRUE(StoryWarp::begin(config));
        EXPECT_EQ(game()->getChapterNo(), c.chapter);
        EXPECT_EQ(slot()->getPlayingChapter(), c.chapter);
        EXPECT_EQ(slot()->getPlayingNovelSceneNo(), c.scene);
        EXPECT_EQ(static_cast<int>(slot()->getEndSceneType()), c.sceneType);
    }
}

} // namespace

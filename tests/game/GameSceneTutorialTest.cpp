// The tutorials' data: what the file gives over the built-in texts, what a
// bad file leaves; and on the screen, the spotlight on the node it names and
// the member who speaks.
#include "GameSceneFixture.h"

#include "game/TutorialData.h"
#include "support/LogCapture.h"

#include "engine/platform/desktop/HeadlessView.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"

namespace {

using gametest::GameSceneTest;

// Each case starts from the built-in tutorials, lays the JSON over them and looks at one step. Bad
// parts must leave the built-in values in place, so those cases ask for a sound step and expect
// its usual text.
TEST(TutorialDataFile, TheFileOverridesWhatItGivesAndBadPartsAreLoggedAndLeft) {
    struct Case {
        const char* what;
        // A null pointer means that no file is read, which leaves the built-in tutorials alone.
        const char* json;
        int tutorial, step;
        const char* text; // the step's text with norma 7 and hero 「アキ」
        const char* spot;
        // Belongs to the whole tutorial and not to one step: "Speaker": 4 stands beside "Steps" in
        // the JSON. Where the file gives none, 0 is expected.
        int speaker;
        const char* logged; // "" = nothing logged
    } cases[] = {
        {"built-in with markers filled", nullptr, 1, 8,
         "左がタスク消化数。\n\n右がノルマ達成に必要なタスク数だ。\n\n今回は全員が7個のタスクを消化すれば、ノルマ達成になる。", "", 0,
         ""},
        {"built-in spotlight names the drink button", nullptr, 2, 2, "使い方は、そこのドリンクのボタンを押して……",
         "ButtonDrink", 0, ""},
        {"a step given", R"({"Tutorials": {"2": {"Speaker": 4, "Steps": {"2": {"Text": "{hero}さん、押すっす", "Spot": "TextHeroDrink"}}}}})",
         2, 2, "アキさん、押すっす", "TextHeroDrink", 4, ""},
        {"a step left out keeps its text", R"({"Tutorials": {"2": {"Steps": {"1": {"Text": "x"}}}}})", 2, 2,
         "使い方は、そこのドリンクのボタンを押して……", "ButtonDrink", 0, ""},
        {"text of the wrong type", R"({"Tutorials": {"1": {"Steps": {"1": {"Text": 5}}}}})", 1, 1,
         "よし。\nじゃあ早速、開発を始めよう。\n\nまずは、俺たちにタスク(仕事)を割り振って欲しい。", "", 0, "is not"},
        {"an unknown tutorial", R"({"Tutorials": {"3": {"Speaker": 2}}})", 1, 1,
         "よし。\nじゃあ早速、開発を始めよう。\n\nまずは、俺たちにタスク(仕事)を割り振って欲しい。", "", 0, "tutorial \"3\""},
        {"a step without a balloon", R"({"Tutorials": {"1": {"Steps": {"4": {"Text": "x"}, "01": {"Text": "y"}}}}})", 1, 1,
         "よし。\nじゃあ早速、開発を始めよう。\n\nまずは、俺たちにタスク(仕事)を割り振って欲しい。", "", 0, "has no balloon"},
        {"not JSON", "{\"Tutorials\": ", 1, 11,
         "まぁ、わからないことがあればヘルプを見てくれればいいさ。\n\nじゃあ、頼んだぜ。部長さん。", "", 0, "built-in texts"},
        {"a hero named like a marker stays as typed", R"({"Tutorials": {"1": {"Steps": {"11": {"Text": "{hero}/{norma}"}}}}})",
         1, 11, "アキ/7", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to exist before readText() runs, or the messages about bad parts would be missed.
        // Like data, it is new for each case.
        vqtest::LogCapture log;
        TutorialData data;
        if (c.json) {
            data.readText(c.json, "tutorial.json");
        }
        // The markers are filled when the text is asked for: with quota 7 and this hero,
        // "{hero}/{norma}" comes out as "アキ/7".
        EXPECT_EQ(data.text(c.tutorial, c.step, 7, "アキ"), c.text);
        const TutorialStep* step = data.step(c.tutorial, c.step);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->spot, c.spot);
        EXPECT_EQ(data.script(c.tutorial).speaker, c.speaker);
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        }
    }
    TutorialData data;
    // Step 4 of tutorial 1 is the one where the player has to drag a task. Asking for its text, or
    // for a tutorial that does not exist, gives an empty string.
    EXPECT_EQ(data.text(1, 4, 7, "アキ"), "") << "a step without a balloon has no text";
    EXPECT_EQ(data.text(3, 1, 7, "アキ"), "");
    EXPECT_EQ(data.text(1, 11, 7, "{norma}"), "まぁ、わからないことがあればヘルプを見てくれればいいさ。\n\nじゃあ、頼んだぜ。部長さん。");
}

// Adds helpers that give positions in screen coordinates, so the light and the node it points at
// can be compared although they may have different parents and scales.
class TutorialScreen : public GameSceneTest {
protected:
    // Waits 30 frames before the tap and runs one after it, so callers can read the new step at
    // once. The point is fixed and used on both screen shapes, so a tap there has to move the
    // tutorial on in each.
    void tapBalloon() {
        frames(30);
        tap(380, 840);
        frames(1);
    }
    // The spotlight's middle on the screen.
    vq::Vec2 spotOnScreen() {
        vq::Node* spot = vq::ui::seekNodeByName(scene->getMainNode(), "PanelSpot");
        return spot->getParent()->convertToWorldSpace(spot->getPosition());
    }
    // Takes the middle from the node's size in its own space, so the result does not depend on the
    // node's anchor point.
    static vq::Vec2 middleOnScreen(vq::Node* node) {
        const vq::Size size = node->getContentSize();
        return node->convertToWorldSpace(vq::Vec2(size.width / 2, size.height / 2));
    }
};

// The light sits on the node its step names, wherever the layout has put
// that node, on either shape of screen; the sample game's drink tutorial is
// spoken by Haru, in his colour.
TEST_F(TutorialScreen, SpotlightFollowsItsNodeAndTheSpeakerIsNamed) {
    for (bool square : {false, true}) {
        SCOPED_TRACE(square ? "768x1024" : "640x1136");
        if (square) {
            useSquareScreen();
        }
        GameManager* gm = GameManager::getInstance();
        gm->setChapterNo(2);
        gm->setDrinkCount(2);
        // Tutorial 1 is marked as seen and tutorial 2 is not, so chapter 2 opens with the drink
        // tutorial.
        gm->_vertsList = {{"tutorial1", 1}};
        ASSERT_NE(open(), nullptr);
        vq::Node* drink = vq::ui::seekNodeByName(scene->getMainNode(), "ButtonDrink");
        ASSERT_NE(drink, nullptr);
        // A layout that moves the drink button: the light goes with it.
        drink->setPosition(drink->getPosition() + vq::Vec2(-60, 20));
        frames(27);
        tapBalloon();
        // Checked with ASSERT because the positions below mean something only if this step is
        // showing: one tap leads from step 1 to step 2.
        ASSERT_EQ(scene->getTutorialProcess(), 2);
        frames(20);
        screenshot(square ? "game_tutorial2_step2_square.png" : "game_tutorial2_step2.png");
        // Half a unit is allowed because both points pass through float scaling on their way to
        // the screen.
        EXPECT_NEAR(spotOnScreen().x, middleOnScreen(drink).x, 0.5f);
        EXPECT_NEAR(spotOnScreen().y, middleOnScreen(drink).y, 0.5f);
        tapBalloon();
        tapBalloon();
        ASSERT_EQ(scene->getTutorialProcess(), 4);
        vq::Node* counter = vq::ui::seekNodeByName(scene->getMainNode(), "TextHeroDrink");
        EXPECT_NEAR(spotOnScreen().x, middleOnScreen(counter).x, 0.5f);
        EXPECT_NEAR(spotOnScreen().y, middleOnScreen(counter).y, 0.5f);
        frames(20);
        screenshot(square ? "game_tutorial2_step4_square.png" : "game_tutorial2_step4.png");

        // The searches for name and text start at the tutorial's own panel, so a node of the same
        // name elsewhere on the screen cannot be picked up.
        vq::Node* tutorial = vq::ui::seekNodeByName(scene->getMainNode(), "PanelTutorial");
        auto* name = vq::ui::seekByName<vq::ui::Text>(tutorial, "TextCharaName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), "ハル");
        EXPECT_EQ(name->getTextColor(), vq::Color4B(0x5a, 0xa6, 0x5a, 0xff));
        auto* context = vq::ui::seekByName<vq::ui::Text>(tutorial, "TextContext");
        EXPECT_EQ(context->getString().find("買ってきた"), std::string::npos) << "Haru hands over no drinks he bought";
    }
}

// Chapter 1's tutorial: Ren speaks, calls the hero by his name, and his
// light on the quota sits on the quota of the panel its step names.
TEST_F(TutorialScreen, ChapterOneSpokenByRenWithTheHerosName) {
    GameManager* gm = GameManager::getInstance();
    gm->setChapterNo(1);
    // The name has to be in the record before the screen opens, so that the tutorial can address
    // the hero by it.
    character(1)->setName("ユウ");
    ASSERT_NE(open(), nullptr);
    frames(40);
    // Two taps and the waiting lead to step 4, so one of the steps on the way goes on without a
    // tap.
    tapBalloon();
    tapBalloon();
    frames(40);
    ASSERT_EQ(scene->getTutorialProcess(), 4);
    const vq::Vec2 at = vq::ui::seekNodeByName(scene->getMainNode(), "PanelChar3")->convertToWorldSpace({90, 87});
    // Step 4 has no balloon to tap and waits for a task to be dropped on a member. Step 5 then
    // passes by itself, which is why step 6 is expected next.
    drag(at.x, at.y);
    frames(40);
    ASSERT_EQ(scene->getTutorialProcess(), 6);
    tapBalloon();
    ASSERT_EQ(scene->getTutorialProcess(), 7);
    frames(20);
    screenshot("game_tutorial_step7.png");
    // Every member panel has a quota text of this name, so the search is narrowed to member 6's
    // panel first.
    vq::Node* norma = vq::ui::seekNodeByName(vq::ui::seekNodeByName(scene->getMainNode(), "PanelChar6"), "TextCharNorma");
    EXPECT_NEAR(spotOnScreen().x, middleOnScreen(norma).x, 0.5f);
    EXPECT_NEAR(spotOnScreen().y, middleOnScreen(norma).y, 0.5f);
    // Four taps, one for each of steps 7 to 10, end at step 11.
    for (int step = 7; step < 11; ++step) {
        tapBalloon();
    }
    ASSERT_EQ(scene->getTutorialProcess(), 11);
    frames(20);
    screenshot("game_tutorial_step11.png");
    vq::Node* tutorial = vq::ui::seekNodeByName(scene->getMainNode(), "PanelTutorial");
    const std::string said = vq::ui::seekByName<vq::ui::Text>(tutorial, "TextContext")->getString();
    // The built-in text of this step says 「部長さん」 and holds no name. Finding the hero's name here,
    // and no 部長 below, shows that the text came from the game's own tutorial file.
    EXPECT_NE(said.find("頼んだぞ、ユウ。"), std::string::npos) << said;
    EXPECT_EQ(said.find("部長"), std::string::npos);
    EXPECT_EQ(vq::ui::seekByName<vq::ui::Text>(tutorial, "TextCharaName")->getString(), "レン");
}

} // namespace

// What the development screen shows: the panels follow the records, and the
// screen mid-game and during a tutorial step is written out to look at.
#include "GameSceneFixture.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/platform/desktop/HeadlessView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "services/Converter.h"

namespace {

using gametest::GameSceneTest;

// Gives the text of the named Text under root. A node that is absent or of another type yields
// "<missing>", so a comparison fails with a readable value and no null pointer is followed.
std::string textOf(vq::Node* root, const char* name) {
    auto* text = vq::ui::seekByName<vq::ui::Text>(root, name);
    return text ? text->getString() : "<missing>";
}

TEST_F(GameSceneTest, MidGameScreenShowsEveryMemberAtWork) {
    GameManager* gm = GameManager::getInstance();
    // Set before the screen opens; the last check of this test reads it back from the drink
    // counter as "x 3".
    gm->setDrinkCount(3);
    ASSERT_NE(openPastTutorials(3), nullptr);
    // Five members in every state the figures have.
    character(2)->setTask(2);
    character(3)->setTask(0);
    character(3)->setCondition(CharacterData::CONDITION_TOP);
    // Top form runs down with its time, so it needs some to last through the frames below. The
    // slump of member 4 gets no time and must still show after them.
    character(3)->setConditionTime(100);
    character(4)->setTask(1);
    character(4)->setCondition(CharacterData::CONDITION_SLUMP);
    character(5)->setTask(2);
    character(5)->setCondition(CharacterData::CONDITION_TOP);
    character(5)->setConditionTime(100);
    character(6)->setTask(0);
    character(6)->setClearedTask(40);
    // The records changed after the screen was opened, so each panel is redrawn from its record by
    // hand before the checks and the picture.
    for (vq::ui::Layout* panel : scene->getCharPanelList()) {
        scene->renewPanel(panel);
    }
    scene->renewHeadStatus();
    frames(40);
    screenshot("game_midgame.png");

    vq::Node* root = scene->getMainNode();
    vq::Node* slump = vq::ui::seekNodeByName(root, "PanelChar4");
    ASSERT_NE(slump, nullptr);
    auto* condition = slump->getChildByName<vq::ui::Text>("TextCharCondition");
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->getString(), "フチョー");
    // A slump shows in two places: the condition text turns pale blue and the gauge's fill turns
    // grey.
    EXPECT_EQ(condition->getTextColor(), vq::Color4B(192, 192, 255, 255));
    auto* fill = slump->getChildByName<vq::Sprite>("SpriteGage");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getColor(), vq::Color3B(168, 168, 168));
    // Member 6 has 40 tasks cleared, far past chapter 3's base quota of 10, so the clear mark must
    // be visible.
    EXPECT_TRUE(vq::ui::seekNodeByName(root, "PanelChar6")->getChildByName("SpriteCharClear")->isVisible());
    EXPECT_EQ(textOf(root, "TextHeroDrink"), "x 3");
}

// Sets level and tasks on member 3's record, redraws only the gauge and compares the widths with
// the same arithmetic done here. With a full width of 176, a capacity of 3 gives 170 * 3 / 17 =
// 30: the base is 33 wide, the end piece sits 32 to the right of the base, and one task fills 10.
TEST_F(GameSceneTest, CapacityBarGrowsWithCapacityAndFillsWithTasks) {
    GameManager::getInstance()->setChapterNo(3);
    ASSERT_NE(open(), nullptr);
    vq::ui::Layout* panel = nullptr;
    for (vq::ui::Layout* p : scene->getCharPanelList()) {
        if (p->getName() == "PanelChar3") {
            panel = p;
        }
    }
    ASSERT_NE(panel, nullptr);
    const vq::Size full = scene->getGageMaxSize();
    // 6 is taken off the full width below; at 6 or less nothing would be left to scale and the
    // cases would prove nothing.
    ASSERT_GT(full.width, 6);
    struct Case {
        // All cases run on the same panel, so the gauge must also go back: from 17 tasks to none
        // at level 31, and then on to level 5.
        int lv, task;
    } cases[] = {{1, 1}, {1, 2}, {31, 17}, {31, 0}, {5, 3}};
    for (const Case& c : cases) {
        CharacterData* member = character(3);
        member->setLv(c.lv);
        member->setStatus(3, false);
        member->setTask(c.task);
        scene->renewGage(panel);
        // The capacity is read from the record after level and status are set, so the expected
        // width follows whatever capacity the level gives. The cast drops the fraction.
        const int capW = static_cast<int>((full.width - 6) * static_cast<float>(member->getMaxReserveTask()) / 17);
        auto* base = panel->getChildByName<vq::Sprite>("SpriteGageBase");
        auto* cap = panel->getChildByName<vq::Sprite>("SpriteGageLastFrame");
        auto* fill = panel->getChildByName<vq::Sprite>("SpriteGage");
        EXPECT_FLOAT_EQ(base->getTextureRect().size.width, static_cast<float>(capW + 3)) << c.lv;
        EXPECT_FLOAT_EQ(cap->getPositionX(), base->getPositionX() + static_cast<float>(capW + 2)) << c.lv;
        // The fill is worked out from capW, which has already lost its fraction, and is cut to a
        // whole number again. With capW 31 and one task of three, 10.33 becomes 10. Scaling from
        // the uncut width could differ by one.
        EXPECT_FLOAT_EQ(fill->getTextureRect().size.width,
                        static_cast<float>(static_cast<int>(static_cast<float>(capW) * static_cast<float>(c.task) /
                                                            static_cast<float>(member->getMaxReserveTask()))))
            << c.lv << " " << c.task;
    }
}

// One task shows the single sheet, two show the pile behind it as well. The second case has a task
// but no drink and expects the button off, so work on the desk alone must not enable it.
TEST_F(GameSceneTest, HeroDeskShowsThePileAndTheDrinkButtonState) {
    GameManager::getInstance()->setChapterNo(3);
    ASSERT_NE(open(), nullptr);
    vq::Node* root = scene->getMainNode();
    struct Case {
        int task, drinks;
        bool task1, pile, drinkEnabled;
    } cases[] = {{0, 0, false, false, false}, {1, 0, true, false, false}, {2, 1, true, true, true}};
    for (const Case& c : cases) {
        character(1)->setTask(c.task);
        GameManager::getInstance()->setDrinkCount(c.drinks);
        scene->renewHeroPanel();
        EXPECT_EQ(root->getChildByName("SpriteTask")->isVisible(), c.task1) << c.task;
        EXPECT_EQ(vq::ui::seekNodeByName(root, "SpriteTaskBack")->isVisible(), c.pile) << c.task;
        EXPECT_EQ(vq::ui::seekByName<vq::ui::Button>(root, "ButtonDrink")->isEnabled(), c.drinkEnabled) << c.drinks;
    }
}

} // namespace

namespace {

// On the 4:3 design the tall layout is scaled to fit whole: the header and
// the keyboard stay on screen and drags still find the panels.
TEST_F(GameSceneTest, SquareScreenShowsTheWholeLayout) {
    vq::Director* director = vq::Director::getInstance();
    vq::RefPtr<vq::HeadlessView> view = vq::HeadlessView::create("test", vq::Size(768, 1024));
    view->setDesignResolutionSize(768, 1024, vq::ResolutionPolicy::SHOW_ALL);
    director->setView(view);
    // The fixture's member keeps the renderer alive, because the director is handed only the raw
    // pointer.
    renderer = vq::SdlRenderer::createOffscreen(768, 1024, nullptr);
    director->setRenderer(renderer.get());
    ASSERT_NE(openPastTutorials(3), nullptr);
    frames(10);
    screenshot("game_square.png");
    vq::Node* header = vq::ui::seekNodeByName(scene->getMainNode(), "PanelHeader");
    // Maps a point 72 up in the header to screen coordinates, where the scaling of the layout is
    // included. The half unit over 1024 leaves room for float rounding.
    const vq::Vec2 top = header->convertToWorldSpace(vq::Vec2(0, 72));
    EXPECT_LE(top.y, 1024.5f);
    // Read before the drag, so the check asks for one task more, whatever the member started with.
    const int before = character(4)->getTask();
    vq::Node* panel = vq::ui::seekNodeByName(scene->getMainNode(), "PanelChar4");
    const vq::Vec2 target = panel->convertToWorldSpace(vq::Vec2(90, 87));
    vq::Node* task = scene->getMainNode()->getChildByName("SpriteTask");
    // A node's position is given in its parent's space, so the conversion goes through the parent.
    // The target above is a point inside the panel itself and is converted by the panel.
    const vq::Vec2 from = task->getParent()->convertToWorldSpace(task->getPosition());
    touch(vq::TouchPhase::BEGAN, from.x, from.y);
    touch(vq::TouchPhase::MOVED, (from.x + target.x) / 2, (from.y + target.y) / 2);
    touch(vq::TouchPhase::MOVED, target.x, target.y);
    touch(vq::TouchPhase::ENDED, target.x, target.y);
    frames(1);
    EXPECT_EQ(character(4)->getTask(), before + 1);
    // The director is a singleton and outlives this test, so the square view is taken off it
    // before the local reference goes.
    director->setView(nullptr);
}

} // namespace

namespace {

using gametest::GameSceneTest;

using PanelScreen = GameSceneTest;

// Every member panel names its member in his story colour beside his face;
// the counters stop at what is needed though the work goes on; a tap on a
// panel explains the condition. Both shapes of screen are written out.
TEST_F(PanelScreen, PanelsSayWhoIsWhoAndCountersStopAtTheirQuota) {
    // The tall pass comes first, since useSquareScreen() changes the shape and nothing in the loop
    // changes it back. Each pass opens the screen anew.
    for (bool square : {false, true}) {
        SCOPED_TRACE(square ? "768x1024" : "640x1136");
        if (square) {
            useSquareScreen();
        }
        ASSERT_NE(openPastTutorials(1), nullptr);
        vq::Node* root = scene->getMainNode();
        for (int no : {3, 4, 5, 6}) {
            vq::Node* panel = vq::ui::seekNodeByName(root, "PanelChar" + std::to_string(no));
            auto* name = panel->getChildByName<vq::ui::Text>("TextCharName");
            ASSERT_NE(name, nullptr) << no;
            EXPECT_EQ(name->getString(), character(no)->getName());
            EXPECT_EQ(name->getTextColor(), Converter::fromARGB(character(no)->getBaseColor()));
            EXPECT_NE(panel->getChildByName("SpriteCharFace"), nullptr) << no;
        }
        // Chapter 1: four members with a quota of 4 each; one has done 5.
        character(3)->setClearedTask(5);
        character(4)->setClearedTask(4);
        character(5)->setClearedTask(4);
        character(6)->setClearedTask(4);
        character(1)->setTask(9); // more than the desk holds (a damaged save)
        for (vq::ui::Layout* panel : scene->getCharPanelList()) {
            scene->renewPanel(panel);
        }
        scene->renewHeroPanel();
        scene->renewHeadStatus();
        // The records add up to 5 + 4 + 4 + 4 = 17, but each member counts for at most his quota
        // of 4, so the team shows 16. Member 3's own counter stops at 4 in the same way.
        EXPECT_EQ(textOf(root, "TextTotalClearedTask"), " 16");
        EXPECT_EQ(textOf(root, "TextTotalNorma"), "/ 16");
        EXPECT_EQ(textOf(vq::ui::seekNodeByName(root, "PanelChar3"), "TextCharClearedTask"), "4");
        EXPECT_EQ(textOf(root, "TextHeroTask"), std::to_string(character(1)->getMaxReserveTask()));

        // Set after the panels were redrawn and without another redraw, so the note must take the
        // condition from the record when the panel is tapped.
        character(4)->setCondition(CharacterData::CONDITION_TOP);
        character(4)->setConditionTime(300);
        vq::Node* panel = vq::ui::seekNodeByName(root, "PanelChar4");
        const vq::Vec2 at = panel->convertToWorldSpace(vq::Vec2(90, 40));
        tap(at.x, at.y);
        frames(30);
        screenshot(square ? "game_panels_square.png" : "game_panels.png");
        auto* note = panel->getChildByName<vq::Label>("TextConditionNote");
        ASSERT_NE(note, nullptr);
        // A find result of 0 means that the note begins with these two lines. What follows them,
        // such as the time left, is not compared.
        EXPECT_EQ(note->getString().find("ゼッコーチョー\n作業スピード5倍！"), 0u) << note->getString();
        frames(160);
        // The note must stand 30 frames after the tap and be gone 190 frames after it.
        EXPECT_EQ(panel->getChildByName("TextConditionNote"), nullptr) << "the note goes again";
    }
}

// Chapter 3's two quota bonuses make one line: each takes 3 off each of the
// five members' quotas, 30 in all.
TEST_F(PanelScreen, TwoQuotaBonusesShowAsOneLineOfTheirWholeCut) {
    for (bool square : {false, true}) {
        SCOPED_TRACE(square ? "768x1024" : "640x1136");
        if (square) {
            useSquareScreen();
        }
        GameManager* gm = GameManager::getInstance();
        gm->setChapterNo(3);
        // Must be in place before open(). With both tutorial keys set, no tutorial stands in front
        // of the bonus dialog; a bonus key at 1 is one still to be granted.
        gm->_vertsList = {{"tutorial1", 1}, {"tutorial2", 1}, {"bonus31", 1}, {"bonus38", 1}, {"bonus39", 1}};
        ASSERT_NE(open(), nullptr);
        frames(30);
        screenshot(square ? "game_bonus_quota_square.png" : "game_bonus_quota.png");
        vq::Node* dialog = scene->getChildByName(DialogManager::DIALOG_LAYER);
        ASSERT_NE(dialog, nullptr);
        std::string said;
        std::vector<vq::Node*> queue{dialog};
        // Walks the dialog's whole tree, level by level, and joins its texts. The loop goes by
        // index because push_back may move the vector's storage, which would break iterators.
        for (size_t i = 0; i < queue.size(); ++i) {
            if (auto* text = dynamic_cast<vq::ui::Text*>(queue[i])) {
                said += text->getString();
            }
            if (auto* label = dynamic_cast<vq::Label*>(queue[i])) {
                said += label->getString();
            }
            for (vq::Node* child : queue[i]->getChildren()) {
                queue.push_back(child);
            }
        }
        EXPECT_NE(said.find("チームノルマ -30"), std::string::npos) << said;
        EXPECT_EQ(said.find("チームノルマ -12"), std::string::npos) << said;
        // The cut must reach the quota itself and not only the dialog: 5 members at 10 - 6 = 4
        // make 20.
        EXPECT_EQ(scene->getChapterNormaCnt(), 5 * (10 - 6));
        // GameManager outlives the scene, so the keys are removed for whatever test runs next.
        gm->_vertsList.clear();
    }
}

} // namespace

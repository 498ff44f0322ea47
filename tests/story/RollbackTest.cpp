// Rollback through the messages and choices seen: the stage, the variables,
// the history and the choices step back; forward re-shows; another option
// drops the future; the common record keeps what was written.

#include "NovelSceneTestSupport.h"

#include "story/BackLogLayer.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

using storytest::NovelSceneTest;

// The rollback history is read and cleared through static calls on NovelScene, so it is not tied
// to one scene object. It is therefore emptied on both sides of a test; otherwise the depths
// checked below would count steps left by an earlier one.
class RollbackTest : public NovelSceneTest {
protected:
    void SetUp() override {
        NovelSceneTest::SetUp();
        NovelScene::clearRollback();
        // Event numbers count from 0 in this list: "one" is 0, "two" is 2 and the choice is 3. The
        // variable mood is 1 from "two" onwards and becomes 5 only on the way to "A", so its value
        // tells which side of the choice the state belongs to.
        writeScene(960, {{"talk", {"", "one"}},
                         {"verts_set", {"mood", "1"}},
                         {"talk", {"", "two"}},
                         {"select", {"a:pick_a:1", "b:pick_b:2"}},
                         {"label", {"pick_a"}},
                         {"verts_set", {"mood", "5"}},
                         {"drink_get", {"1"}},
                         {"talk", {"", "A"}},
                         {"goto", {"end"}},
                         {"label", {"pick_b"}},
                         {"talk", {"", "B"}},
                         {"label", {"end"}},
                         {"talk", {"", "last"}}});
    }
    void TearDown() override {
        NovelScene::clearRollback();
        NovelSceneTest::TearDown();
    }
    // The scene on screen once a step has rebuilt it and shown its line.
    NovelScene* settled() {
        // A step replaces the running scene, so the pointer held before it must be dropped for the
        // one returned here. A choice counts as settled too, since it waits for a pick and not for
        // a finished line. After 600 frames the wait gives up and returns whatever runs, which is
        // why callers check the text or the state next.
        NovelScene* novel = nullptr;
        for (int i = 0; i < 600; ++i) {
            frame();
            novel = runningNovel();
            if (novel && !novel->isRestoring() && !novel->getIsLoadSkip() &&
                (novel->getTextProcess() == NovelScene::TEXT_DONE || novel->getIsSelectView())) {
                break;
            }
        }
        // The extra time lets the screen come to rest before the next tap or step, and the scene
        // is looked up again afterwards.
        run(0.4f);
        return runningNovel();
    }
    // Options are numbered from 0 in the order of the menus under PanelCenter. A menu without
    // children is passed over, and the first child of each other menu is taken as its button.
    void pick(NovelScene* novel, size_t n) {
        std::vector<vq::ui::MenuItemSprite*> items;
        for (vq::Node* child : node(novel, "PanelCenter")->getChildren()) {
            if (dynamic_cast<vq::ui::Menu*>(child) && !child->getChildren().empty()) {
                items.push_back(dynamic_cast<vq::ui::MenuItemSprite*>(child->getChildren().front()));
            }
        }
        ASSERT_GT(items.size(), n);
        const vq::Size size = items[n]->getContentSize();
        // The middle of the button is worked out in its own coordinates and then turned into world
        // coordinates, which is what the tap needs.
        const vq::Vec2 at = items[n]->convertToWorldSpace(vq::Vec2(size.width / 2, size.height / 2));
        tap(at.x, at.y);
        run(0.3f);
    }
    std::string text(NovelScene* novel) { return novel->getLabelMessage()->getString(); }
};

TEST_F(RollbackTest, BackAcrossAChoiceForwardAgainThenTheOtherOptionDropsTheFuture) {
    NovelScene* novel = start(960);
    untilShown(novel);
    tap();
    untilShown(novel);
    tap();
    run(0.4f);
    ASSERT_TRUE(novel->getIsSelectView());
    pick(novel, 0);
    untilShown(novel);
    ASSERT_EQ(text(novel), "A");
    EXPECT_EQ(game()->_vertsList["mood"], 5);
    EXPECT_EQ(game()->getDrinkCount(), 1);
    // The line on screen is not counted: behind "A" lie "one", "two" and the choice.
    EXPECT_EQ(NovelScene::rollbackDepth(), 3u);

    // Back to the choice: the variables and history as they stood there.
    ASSERT_TRUE(novel->rollBack());
    novel = settled();
    ASSERT_NE(novel, nullptr);
    EXPECT_TRUE(novel->getIsSelectView());
    EXPECT_EQ(novel->getEventNum(), 3);
    EXPECT_EQ(game()->_vertsList["mood"], 1);
    // The entry for the picked option is gone again, along with that of the line after it. Going
    // forward brings both back.
    EXPECT_EQ(novel->getBackLogList(), (std::vector<std::string>{":one", ":two"}));
    EXPECT_TRUE(novel->getSceneSelectedList().empty());
    EXPECT_EQ(game()->getDrinkCount(), 1) << "the common record keeps what was given";

    // Forward re-shows the line after it, as it was.
    ASSERT_TRUE(novel->rollForward());
    novel = settled();
    EXPECT_EQ(text(novel), "A");
    EXPECT_EQ(game()->_vertsList["mood"], 5);
    EXPECT_EQ(novel->getBackLogList(), (std::vector<std::string>{":one", ":two", ": ＞ a", ":A"}));
    // The drink_get between the choice and "A" ran once, when the option was first picked. Going
    // forward restores the state and must not add a second one.
    EXPECT_EQ(game()->getDrinkCount(), 1) << "nothing is handed out twice";

    // Back again by the wheel, and the other option this time.
    novel->onMouseWheel(1);
    novel = settled();
    ASSERT_TRUE(novel->getIsSelectView());
    // Only "A" lies ahead of the choice at this point.
    EXPECT_EQ(NovelScene::rollforwardDepth(), 1u);
    pick(novel, 1);
    untilShown(novel);
    EXPECT_EQ(text(novel), "B");
    // Picking b starts another path, so the "A" ahead is thrown away and there is nothing to go
    // forward to. The variable stays at 1 because this path never sets it to 5.
    EXPECT_EQ(NovelScene::rollforwardDepth(), 0u);
    EXPECT_FALSE(novel->rollForward());
    EXPECT_EQ(game()->_vertsList["mood"], 1);

    // All the way back to the first line, and no further.
    ASSERT_TRUE(novel->rollBack());
    novel = settled();
    ASSERT_TRUE(novel->rollBack());
    novel = settled();
    ASSERT_TRUE(novel->rollBack());
    novel = settled();
    EXPECT_EQ(text(novel), "one");
    EXPECT_EQ(novel->getEventNum(), 0);
    EXPECT_EQ(novel->getBackLogList(), std::vector<std::string>{":one"});
    EXPECT_FALSE(novel->rollBack());
    EXPECT_EQ(NovelScene::rollforwardDepth(), 3u);
}

// Lines passed under a skip were shown with the menu dimmed by the skip; the
// player who steps back to them gets the menu back, as the skip's end gives it.
TEST_F(RollbackTest, LinesPassedUnderASkipComeBackWithTheMenuOn) {
    NovelScene* novel = start(960);
    untilShown(novel);
    novel->setIsHoldSkip(true);
    // The held skip runs through "two" and comes to a stop at the choice. "one" was already on
    // screen when the skip began, so the steps back cover a line from each side of its start.
    for (int i = 0; i < 600 && !novel->getIsSelectView(); ++i) {
        frame();
    }
    novel->setIsHoldSkip(false);
    ASSERT_TRUE(novel->getIsSelectView());
    for (const char* line : {"two", "one"}) {
        ASSERT_TRUE(novel->rollBack());
        novel = settled();
        ASSERT_EQ(text(novel), line);
        for (const char* button : {"ButtonConfig", "ButtonSkip", "ButtonLog", "ButtonSave", "ButtonLoad"}) {
            auto* widget = dynamic_cast<vq::ui::Widget*>(node(novel, button));
            ASSERT_NE(widget, nullptr) << button;
            EXPECT_TRUE(widget->isEnabled()) << line << ": " << button;
        }
    }
}

TEST_F(RollbackTest, TurnedOffNothingIsKeptAndTheWheelOpensTheHistory) {
    // With the option on, one step would be kept by the time "two" is shown. Here the depth stays
    // 0, and the wheel turn that steps back in the first test opens the history layer instead.
    SaveManager::getInstance()->getSaveCommonData()->PlayOptionList.rollback = false;
    NovelScene* novel = start(960);
    untilShown(novel);
    tap();
    untilShown(novel);
    EXPECT_EQ(NovelScene::rollbackDepth(), 0u);
    EXPECT_FALSE(novel->rollBack());
    novel->onMouseWheel(1);
    EXPECT_NE(novel->getChildByName(BackLogLayer::LAYER_NAME), nullptr);
}

TEST_F(RollbackTest, BackIntoTheSceneBeforeRebuildsThatScene) {
    writeScene(961, {{"verts_set", {"seen", "1"}}, {"talk", {"", "first"}}, {"goto_scene", {"962", "0", "0.2"}}});
    writeScene(962, {{"verts_set", {"seen", "2"}}, {"talk", {"", "second"}}}, "rooftop_dusk.png");
    NovelScene* novel = start(961);
    untilShown(novel);
    tap();
    // The scene number has to be part of the condition, since the finished "first" of scene 961
    // would satisfy the text check at once. The running scene may also be null during the change.
    for (int i = 0; i < 600 && !(runningNovel() && runningNovel()->getSceneNo() == 962 &&
                                 runningNovel()->getTextProcess() == NovelScene::TEXT_DONE);
         ++i) {
        frame();
    }
    novel = runningNovel();
    ASSERT_EQ(novel->getSceneNo(), 962);
    EXPECT_EQ(game()->_vertsList["seen"], 2);

    ASSERT_TRUE(novel->rollBack());
    novel = settled();
    EXPECT_EQ(novel->getSceneNo(), 961);
    EXPECT_EQ(text(novel), "first");
    EXPECT_EQ(game()->_vertsList["seen"], 1);
    // The slot's record of the scene being played steps back along with the screen, from 962 to
    // 961.
    EXPECT_EQ(slot()->getPlayingNovelSceneNo(), 961);

    ASSERT_TRUE(novel->rollForward());
    novel = settled();
    EXPECT_EQ(novel->getSceneNo(), 962);
    EXPECT_EQ(text(novel), "second");
    EXPECT_EQ(game()->_vertsList["seen"], 2);
}

} // namespace

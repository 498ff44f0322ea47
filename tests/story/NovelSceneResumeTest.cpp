// Save points and the replay that resumes one: the player's progress comes
// back on the right event with its variables, history, choices and music;
// skip mode runs to the next choice.

#include "NovelSceneTestSupport.h"

#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

using storytest::Ev;
using storytest::NovelSceneTest;

class NovelSceneResumeTest : public NovelSceneTest {
protected:
    // The option buttons on screen, top row first.
    static std::vector<vq::ui::MenuItemSprite*> options(NovelScene* novel) {
        std::vector<vq::ui::MenuItemSprite*> items;
        for (vq::Node* child : node(novel, "PanelCenter")->getChildren()) {
            if (dynamic_cast<vq::ui::Menu*>(child) && !child->getChildren().empty()) {
                items.push_back(dynamic_cast<vq::ui::MenuItemSprite*>(child->getChildren().front()));
            }
        }
        return items;
    }
    // Taps the middle of an option the way a finger would.
    void pick(vq::ui::MenuItemSprite* item) {
        const vq::Size size = item->getContentSize();
        const vq::Vec2 at = item->convertToWorldSpace(vq::Vec2(size.width / 2, size.height / 2));
        tap(at.x, at.y);
    }
};

TEST_F(NovelSceneResumeTest, ASavePointResumesOnTheNextEventWithItsState) {
    NovelScene* first = start(970);
    EXPECT_EQ(AudioManager::getInstance()->getBgmName(), "title");
    untilShown(first);
    tap();
    ASSERT_TRUE(first->getIsSelectView());
    run(0.4f); // the options appear over the dimmed stage
    auto items = options(first);
    ASSERT_EQ(items.size(), 2u);
    pick(items[1]);
    run(0.3f);
    EXPECT_FALSE(first->getIsSelectView());
    EXPECT_EQ(first->getEventNum(), 8);
    untilShown(first);
    tap(); // through the save point to the talk after it
    EXPECT_EQ(first->getEventNum(), 13);
    EXPECT_EQ(slot()->getPlayingNovelSceneNo(), 970);
    EXPECT_EQ(slot()->getPlayingNovelPoint(), "point1");
    EXPECT_EQ(slot()->SceneSelectedList, std::vector<std::string>{"pick_b"});
    const std::vector<std::string> history{":はじめ", ": ＞ 右へ", ":右を選んだ"};
    EXPECT_EQ(slot()->BackLogList, history);
    EXPECT_EQ(slot()->VertsList.at("mood"), 2);
    EXPECT_EQ(game()->getDrinkCount(), 1);

    // A later launch: the story comes back from the slot save alone.
    vq::Director::getInstance()->reset();
    AudioManager::getInstance()->stopBgm(0, true);
    game()->_vertsList = slot()->VertsList;
    NovelScene* resumed = start(970, "point1");
    EXPECT_TRUE(resumed->getIsLoadSkip());
    vq::Sprite* cover = resumed->getLoadingSprite();
    ASSERT_NE(cover, nullptr);
    // The replay has run within the first frame; the cover is still up.
    EXPECT_GT(cover->getOpacity(), 200);
    EXPECT_FALSE(resumed->getIsTouchEnable());
    EXPECT_EQ(resumed->getLastBgmKey(), "game01");
    EXPECT_EQ(AudioManager::getInstance()->getBgmName(), "");
    run(0.2f);
    EXPECT_GT(cover->getOpacity(), 0); // the cover lifts over 0.4 s
    run(0.3f);
    EXPECT_EQ(cover->getOpacity(), 0);
    EXPECT_FALSE(resumed->getIsLoadSkip());
    EXPECT_FALSE(resumed->getIsSkip());
    EXPECT_TRUE(resumed->getIsTouchEnable());
    EXPECT_EQ(resumed->getEventNum(), 13);
    EXPECT_EQ(resumed->getLabelMessage()->getString(), "セーブの後");
    EXPECT_EQ(resumed->getBackLogList(), (std::vector<std::string>{":はじめ", ": ＞ 右へ", ":右を選んだ", ":セーブの後"}));
    EXPECT_EQ(resumed->getSceneSelectedList(), std::vector<std::string>{"pick_b"});
    EXPECT_EQ(game()->_vertsList["mood"], 2);
    EXPECT_EQ(game()->getDrinkCount(), 1); // the replay does not hand out the drink again
    EXPECT_EQ(AudioManager::getInstance()->getBgmName(), "game01");
}

// A remembered choice that the script no longer has is asked again instead of
// leaving the replay stuck under the cover.
TEST_F(NovelSceneResumeTest, ARememberedChoiceWithoutItsLabelIsShownAgain) {
    slot()->SceneSelectedList = {"renamed_label"};
    NovelScene* novel = start(970, "point1");
    log.clear();
    run(0.5f);
    EXPECT_TRUE(novel->getIsSelectView());
    EXPECT_EQ(novel->getEventNum(), 3);
    EXPECT_FALSE(novel->getIsSkip());
    EXPECT_FALSE(novel->getIsLoadSkip());
    EXPECT_EQ(novel->getLoadingSprite()->getOpacity(), 0);
    EXPECT_TRUE(novel->getSceneSelectedList().empty());
    auto items = options(novel);
    ASSERT_EQ(items.size(), 2u);
    pick(items[0]);
    run(0.3f);
    EXPECT_EQ(novel->getEventNum(), 5);
}

TEST_F(NovelSceneResumeTest, SkipRunsToTheNextChoiceAndStopsThere) {
    NovelScene* novel = start(970);
    untilShown(novel);
    tap();
    run(0.4f);
    pick(options(novel)[0]);
    run(0.3f);
    ASSERT_EQ(novel->getEventNum(), 5);
    tapNamed(novel->getMainNode(), "ButtonSkip");
    answerDialog(novel, "ButtonOK");
    EXPECT_EQ(novel->getChildByName("DialogLayer"), nullptr);
    run(1.0f);
    EXPECT_TRUE(novel->getIsSelectView());
    EXPECT_FALSE(novel->getIsSkip());
    EXPECT_EQ(novel->getEventNum(), 14);
    EXPECT_EQ(slot()->getPlayingNovelPoint(), "point1"); // the save point on the way was kept
    auto* skip = dynamic_cast<vq::ui::Widget*>(node(novel, "ButtonSkip"));
    EXPECT_FALSE(skip->isEnabled());
}

// Skip asked for while a timed event runs (a wait, the credits) waits for
// that event to end: the event steps on by itself, and stepping as well would
// run the story ahead under it (the review request over the rolling credits).
TEST_F(NovelSceneResumeTest, SkipDuringATimedEventLetsTheEventFinishFirst) {
    root.write("layers/EndingLayer.csb", R"({ "format": "velquor-layout", "version": 1,
        "root": { "type": "Node", "name": "EndingLayer", "size": [560, 520], "children": [
          { "type": "Panel", "name": "PanelContent", "size": [560, 520], "children": [
            { "type": "Panel", "name": "PanelCredit1" } ] } ] } })");
    files->purgeCachedEntries();
    struct Case {
        const char* name;
        Ev timed;
        float seconds;
    } cases[] = {{"wait", {"wait", {"3"}}, 3.0f}, {"credits", {"ending", {}}, 12.0f}};
    for (const Case& c : cases) {
        writeScene(978, {c.timed, {"talk", {"", "skipped"}}, {"select", {"a:pick_a:1", "b:pick_b:2"}},
                         {"label", {"pick_a"}}, {"label", {"pick_b"}}, {"talk", {"", "end"}}});
        NovelScene* novel = start(978);
        run(0.5f);
        ASSERT_EQ(novel->getEventNum(), 0) << c.name;
        tapNamed(novel->getMainNode(), "ButtonSkip");
        answerDialog(novel, "ButtonOK");
        EXPECT_TRUE(novel->getIsSkip()) << c.name;
        EXPECT_EQ(novel->getEventNum(), 0) << c.name;
        EXPECT_FALSE(novel->getIsSelectView()) << c.name;
        run(c.seconds);
        EXPECT_TRUE(novel->getIsSelectView()) << c.name;
        EXPECT_EQ(novel->getEventNum(), 2) << c.name;
        EXPECT_FALSE(novel->getIsSkip()) << c.name;
        EXPECT_EQ(node(novel, "EndingLayer"), nullptr) << c.name;
        vq::Director::getInstance()->reset();
    }
}

} // namespace

namespace {

class NovelSceneLostPointTest : public storytest::NovelSceneTest {};

// A test start and a save point may carry one name; a saved game comes back
// at the save point, not at the test start above it.
TEST_F(NovelSceneLostPointTest, ASavedPointSharingItsNameWithADebugStartResumesAtTheSave) {
    writeScene(977, {{"debug", {"roof", "false"}},
                     {"talk", {"", "before"}},
                     {"save", {"roof"}},
                     {"talk", {"", "after"}}});
    NovelScene* novel = start(977, "roof");
    run(1.2f);
    EXPECT_FALSE(novel->getIsLoadSkip());
    EXPECT_EQ(novel->getEventNum(), 3);
    EXPECT_EQ(novel->getLabelMessage()->getString(), "after");
}

TEST_F(NovelSceneLostPointTest, ASavedPointTheScriptLacksPlaysTheSceneFromItsBeginning) {
    NovelScene* novel = start(970, "point_of_an_older_script");
    EXPECT_FALSE(novel->getIsLoadSkip());
    EXPECT_TRUE(novel->getIsTouchEnable());
    EXPECT_EQ(novel->getEventNum(), 1);
    EXPECT_TRUE(log.contains("point_of_an_older_script"));
    run(1.0f);
    EXPECT_EQ(novel->getLoadingSprite()->getOpacity(), 0);
}

} // namespace

namespace {

class NovelSceneSavingMarkTest : public storytest::NovelSceneTest {};

TEST_F(NovelSceneSavingMarkTest, ASavePointShowsTheSavingMarkThenItsCompletionAndClearsIt) {
    writeScene(975, {{"save", {"here"}}, {"talk", {"", "saved"}}});
    NovelScene* novel = start(975);
    vq::Node* root = novel->getMainNode();
    auto* text = dynamic_cast<vq::Label*>(root->getChildByName("SavingText"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(root->getChildByName("SavingCircle"), nullptr);
    EXPECT_EQ(text->getString(), "セーブ中…");
    EXPECT_EQ(novel->getEventNum(), 1); // the story does not wait for the mark
    run(0.6f);
    EXPECT_EQ(text->getString(), "セーブ完了");
    run(1.5f);
    EXPECT_EQ(root->getChildByName("SavingCircle"), nullptr);
    EXPECT_EQ(root->getChildByName("SavingText"), nullptr);
}

TEST_F(NovelSceneSavingMarkTest, TheLoadingMarkStaysUntilTheReplayEndsAndThenGoes) {
    writeScene(976, {{"talk", {"", "before"}}, {"save", {"here"}}, {"talk", {"", "after"}}});
    NovelScene* novel = start(976, "here");
    vq::Node* root = novel->getMainNode();
    ASSERT_NE(root->getChildByName("LoadingCircle"), nullptr);
    EXPECT_EQ(root->getChildByName("LoadingCircle")->getPositionX(), 640 - 70);
    run(1.2f);
    EXPECT_EQ(root->getChildByName("LoadingCircle"), nullptr);
    EXPECT_EQ(root->getChildByName("LoadingText"), nullptr);
    EXPECT_EQ(novel->getEventNum(), 2);
}

} // namespace

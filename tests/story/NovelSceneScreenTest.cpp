// What the player sees and touches on the story screen: the header and menu,
// the hidden window, the back key, the choices, the credits, the stage
// commands, and the log lines a broken asset leaves instead of a crash.

#include "NovelSceneTestSupport.h"

#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Text.h"
#include "foundation/LayoutContract.h"
#include "foundation/AppLifecycleListener.h"
#include "scenes/TitleScene.h"
#include "story/MessageWindowMetrics.h"

#include <filesystem>
#include <set>
#include <thread>

namespace {

using storytest::Ev;
using storytest::NovelSceneTest;

// The helpers find nodes by name through node() of the base fixture. text() and enabled() tolerate
// a missing node, while tapNode() needs the node to exist.
class NovelSceneScreenTest : public NovelSceneTest {
protected:
    // A node that is absent or is not a Text gives "<missing>", so a failed comparison prints
    // something readable instead of dereferencing null.
    static std::string text(NovelScene* novel, const char* name) {
        auto* label = dynamic_cast<vq::ui::Text*>(node(novel, name));
        return label ? label->getString() : "<missing>";
    }
    // False means either a disabled widget or none of that name, so a test that expects false
    // should also see the same name enabled in another state, as the back key test does with
    // ButtonChapter.
    static bool enabled(NovelScene* novel, const char* name) {
        auto* widget = dynamic_cast<vq::ui::Widget*>(node(novel, name));
        return widget && widget->isEnabled();
    }
    // Converts the node's own anchor point to world space and taps there. The node must exist,
    // since the result of node() is used unchecked.
    void tapNode(NovelScene* novel, const char* name) {
        const vq::Vec2 at = node(novel, name)->convertToWorldSpaceAR(vq::Vec2::ZERO);
        tap(at.x, at.y);
    }
};

// One row of the header test: the scene type stored in the slot, the chapter's gameNo, and the
// text TextPart must then show.
struct HeaderCase {
    int sceneType;
    int gameNo;
    const char* part;
};

TEST_F(NovelSceneScreenTest, TheHeaderNamesTheChapterAndItsHalf) {
    writeScene(980, {{"talk", {"", "x"}}});
    ChapterData* chapter = game()->getChapterData();
    ASSERT_NE(chapter, nullptr);
    // Type 2 appears with both values of gameNo: 1 gives the first-half label and 0 gives an empty
    // one. Type 3 has its label even with gameNo 0, and type 7 stays empty even with gameNo 1.
    const HeaderCase cases[] = {{2, 1, "前編"}, {0, 1, "前編"}, {2, 0, ""}, {3, 0, "後編"}, {7, 1, ""}};
    for (const HeaderCase& c : cases) {
        // This changes the game's own chapter data through the pointer. Both inputs have to be in
        // place before start(), because the header is checked straight after it.
        chapter->gameNo = c.gameNo;
        slot()->setEndSceneType(static_cast<SaveData::SceneType>(c.sceneType));
        NovelScene* novel = start(980);
        EXPECT_EQ(text(novel, "TextPart"), c.part) << c.sceneType << " " << c.gameNo;
        EXPECT_EQ(text(novel, "TextChapter"), chapter->name);
        EXPECT_EQ(text(novel, "TextTitle"), chapter->title);
        // The entry status is saved at once.
        EXPECT_TRUE(std::filesystem::exists(data.path() + "save/save001.sav"));
        // Ends this round's scene so that the next row starts a new one. The novel pointer is not
        // used past this point.
        vq::Director::getInstance()->reset();
    }
}

TEST_F(NovelSceneScreenTest, ASlotWithoutSceneOpensSceneTwoAndScene723HasNoHeaderOrMenu) {
    writeScene(2, {{"talk", {"", "two"}}});
    // Scene number 0 stands for a slot that has no scene. Scene 2 has to be written first, because
    // that is the script the story falls back to.
    EXPECT_EQ(start(0)->getSceneNo(), 2);
    vq::Director::getInstance()->reset();
    writeScene(723, {{"talk", {"", "quiet"}}});
    NovelScene* quiet = start(723);
    EXPECT_FALSE(node(quiet, "PanelHeader")->isVisible());
    EXPECT_FALSE(node(quiet, "PanelMenu")->isVisible());
    // Hiding and showing the window again does not bring the menu back.
    untilShown(quiet);
    tapNamed(quiet->getMainNode(), "ButtonHide");
    tap();
    EXPECT_TRUE(node(quiet, "PanelMessage")->isVisible());
    EXPECT_FALSE(node(quiet, "PanelMenu")->isVisible());
}

TEST_F(NovelSceneScreenTest, AHiddenWindowComesBackOnTheNextTapWithoutSteppingOn) {
    // Two talk events let the event number tell the taps apart: it stays 0 after the tap that
    // restores the window and becomes 1 after the following one.
    writeScene(981, {{"talk", {"", "one"}}, {"talk", {"", "two"}}});
    NovelScene* novel = start(981);
    untilShown(novel);
    tapNode(novel, "ButtonHide");
    EXPECT_TRUE(novel->getIsHideWindow());
    for (const char* name : {"PanelMenu", "PanelMessage", "PanelCenter"}) {
        EXPECT_FALSE(node(novel, name)->isVisible()) << name;
    }
    tap();
    EXPECT_FALSE(novel->getIsHideWindow());
    EXPECT_EQ(novel->getEventNum(), 0);
    for (const char* name : {"PanelMenu", "PanelMessage", "PanelCenter"}) {
        EXPECT_TRUE(node(novel, name)->isVisible()) << name;
    }
    tap();
    EXPECT_EQ(novel->getEventNum(), 1);
}

TEST_F(NovelSceneScreenTest, TheBackKeyClosesTheHistoryFirstThenAsksToReturnOnlyWhenAllowed) {
    writeScene(982, {{"talk", {"", "one"}}});
    ChapterData* chapter = game()->getChapterData();
    slot()->setEndSceneType(SaveData::SCENE_NOVEL_FIRST);
    NovelScene* novel = start(982);
    EXPECT_FALSE(enabled(novel, "ButtonChapter")); // the first half is not cleared yet
    backKey();
    EXPECT_EQ(runningNovel(), novel);

    vq::Director::getInstance()->reset();
    // The unlock entry is written before the scene is started again, and the new scene then has
    // ButtonChapter enabled. With it the back key may ask to return, which it did not do in the
    // first round.
    game()->_chapterUnlockedList[chapter->firstNo] = 9;
    novel = start(982);
    EXPECT_TRUE(enabled(novel, "ButtonChapter"));
    // A bare node carrying the history layer's name is enough here, because the back key
    // recognises the open history by that child name. The parent keeps the node alive, so after
    // the key press the check goes by name and not through this pointer.
    vq::Node* history = vq::Node::create();
    history->setName("BackLogLayer");
    novel->addChild(history);
    backKey();
    EXPECT_EQ(novel->getChildByName("BackLogLayer"), nullptr);
    EXPECT_EQ(runningNovel(), novel);
    backKey(); // now the question whether to return
    EXPECT_NE(novel->getChildByName("DialogLayer"), nullptr);
    backKey(); // a confirmation is answered with its own buttons only
    ASSERT_NE(novel->getChildByName("DialogLayer"), nullptr);
    answerDialog(novel, "ButtonOK");
    // Leaves time for the change of scene; afterwards the running scene must no longer be a story.
    run(2.0f);
    EXPECT_EQ(runningNovel(), nullptr);
    EXPECT_EQ(slot()->getPlayingNovelPoint(), "");
}

TEST_F(NovelSceneScreenTest, ChoicesFollowTheirArgumentRowsWithTakenAndLockedOptions) {
    // Number 11 is recorded as chosen before the scene starts, which makes the first option below,
    // whose third field is 11, a taken one.
    game()->addSelectedNum(11);
    writeScene(983, {{"select", {"taken:a:11", "two:fields", "locked:b:50320", "open:c:13", "fifth:d:14"}},
                     {"label", {"a"}},
                     {"label", {"b"}},
                     {"label", {"c"}},
                     {"label", {"d"}}});
    NovelScene* novel = start(983);
    run(0.4f);
    vq::Node* panel = node(novel, "PanelCenter");
    EXPECT_TRUE(panel->isVisible());
    std::vector<vq::ui::MenuItemSprite*> items;
    std::vector<float> rows;
    // Each option sits in a Menu of its own, and it is the Menu that carries the row position, so
    // y is read from the child and not from the item inside it. Other children of the panel are
    // passed over.
    for (vq::Node* child : panel->getChildren()) {
        if (dynamic_cast<vq::ui::Menu*>(child)) {
            items.push_back(dynamic_cast<vq::ui::MenuItemSprite*>(child->getChildren().front()));
            rows.push_back(child->getPositionY());
        }
    }
    ASSERT_EQ(items.size(), 3u); // the two-field option is left out, the fifth is past the bound
    const float height = panel->getContentSize().height;
    // A row comes from the option's place in the argument list, 110 further down for each place:
    // places 0, 2 and 3 give 110, 330 and 440 below the top. The malformed option at place 1
    // leaves its row at 220 empty instead of pulling the later ones up.
    EXPECT_EQ(rows, (std::vector<float>{height - 110, height - 330, height - 440}));
    // Taken and locked options share this colour, so only isEnabled() tells them apart: a taken
    // one can be chosen again, a locked one cannot.
    const vq::Color3B muted(0xa5, 0x61, 0x00);
    EXPECT_EQ(items[0]->getNormalImage()->getColor(), muted);
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_EQ(items[1]->getNormalImage()->getColor(), muted);
    EXPECT_FALSE(items[1]->isEnabled());
    EXPECT_EQ(items[2]->getNormalImage()->getColor(), vq::Color3B(0xf3, 0x98, 0x00));

    // Once the variable is set the locked option opens.
    vq::Director::getInstance()->reset();
    // The variable is set between the two scenes. In the second one every option shown must be
    // enabled, the taken one included.
    game()->_vertsList["novel001"] = 1;
    novel = start(983);
    run(0.4f);
    for (vq::Node* child : node(novel, "PanelCenter")->getChildren()) {
        if (auto* menu = dynamic_cast<vq::ui::Menu*>(child)) {
            EXPECT_TRUE(dynamic_cast<vq::ui::MenuItemSprite*>(menu->getChildren().front())->isEnabled());
        }
    }
}

TEST_F(NovelSceneScreenTest, StageCommandsShowWhatTheScriptAsks) {
    writeScene(984, {{"bgset", {"park_morning.png"}},
                     {"picset", {"memo", "memo.png", "", "10,20,0.5"}},
                     {"charset", {"3", "2", "", "false,30,0,1"}},
                     {"talk", {"", "no speaker"}},
                     {"talk", {"[c no=2]", "with a speaker", "-"}},
                     {"fadeout", {"1"}},
                     {"fadein", {"0.5"}},
                     {"picend", {"memo"}},
                     {"charend", {""}},
                     {"talk", {"", "empty stage"}}});
    NovelScene* novel = start(984);
    // The node's name is "Picture_" followed by the first picset argument, and picend later
    // removes the picture by that same argument. The 0.5 that ends the fourth argument is the
    // scale.
    vq::Node* picture = node(novel, "Picture_memo");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_EQ(picture->getScale(), 0.5f);
    vq::Node* chara = node(novel, "CharMain");
    ASSERT_NE(chara, nullptr);
    // The 30 and 0 in the charset argument are offsets from a base position of 320 and -20, which
    // puts the character at 350 and -20.
    EXPECT_EQ(chara->getPositionX(), 320 + 30);
    EXPECT_EQ(chara->getPositionY(), -20);
    untilShown(novel);
    // The three stage commands are events 0 to 2 and do not wait for a tap, so the story stands on
    // the first talk, event 3.
    EXPECT_EQ(novel->getEventNum(), 3);
    EXPECT_FALSE(node(novel, "SpriteCharNameBg")->isVisible());
    tap();
    EXPECT_TRUE(node(novel, "SpriteCharNameBg")->isVisible());
    // The talk gives only character number 2; the name and the tint of the name plate are both
    // looked up from it.
    EXPECT_EQ(text(novel, "TextCharName"), "ミオ");
    EXPECT_EQ(node(novel, "SpriteCharNameBg")->getColor(), vq::Color3B(0xe0, 0x60, 0x7a));
    untilShown(novel);
    tap(); // fadeout: 1 s to opaque black, taps off meanwhile
    vq::Sprite* fade = novel->getFadeSprite();
    run(0.5f);
    // Halfway through the one-second fade the opacity is near 127, so the bounds of 100 and 160
    // leave room for frame rounding. At 0.95 s it is near 242, hence the check above 230 further
    // down.
    EXPECT_GT(fade->getOpacity(), 100);
    EXPECT_LT(fade->getOpacity(), 160);
    EXPECT_FALSE(novel->getIsTouchEnable());
    run(0.45f);
    EXPECT_GT(fade->getOpacity(), 230);
    // About 0.05 s of the fadeout is left, and the fadein takes 0.5 s, so 0.6 s covers both.
    run(0.6f); // then fadein to transparent keeping the colour
    EXPECT_EQ(fade->getOpacity(), 0);
    EXPECT_EQ(fade->getColor(), vq::Color3B::BLACK);
    run(0.2f);
    // After the fades, picend and charend run as events 7 and 8 without a tap, and the story rests
    // on the last talk, event 9.
    EXPECT_EQ(novel->getEventNum(), 9);
    EXPECT_EQ(node(novel, "Picture_memo"), nullptr);
    EXPECT_EQ(node(novel, "CharMain"), nullptr);
}

// The content checker measures messages with these metrics, so a message the
// checker passes is one the window shows in full.
TEST_F(NovelSceneScreenTest, TheMessageIsLaidOutWithTheSharedWindowMetrics) {
    struct Case {
        const char* windowType;
        float textTop;
    } cases[] = {{"0", MessageWindowMetrics::kTextTopWithWindowPicture},
                 {"2", MessageWindowMetrics::kTextTopWithoutWindowPicture}};
    for (const Case& c : cases) {
        // Both rounds write the same scene number, so the second script replaces the first. The
        // second talkwin argument selects the window type, which decides how far below the panel's
        // top the text begins.
        writeScene(985, {{"talkwin", {"true", c.windowType, "0", "true"}}, {"talk", {"", "message"}}});
        NovelScene* novel = start(985);
        vq::Label* label = novel->getLabelMessage();
        ASSERT_NE(label, nullptr) << c.windowType;
        EXPECT_EQ(label->getFontSize(), MessageWindowMetrics::kFontSize) << c.windowType;
        EXPECT_EQ(label->getLineHeight(), MessageWindowMetrics::kLineHeight) << c.windowType;
        EXPECT_EQ(label->getMaxLineWidth(), MessageWindowMetrics::kWrapWidth) << c.windowType;
        // Positions count up from the bottom of the panel while the metric is measured from its
        // top, so it is subtracted from the panel height.
        EXPECT_EQ(label->getPositionY(), node(novel, "PanelText")->getContentSize().height - c.textTop)
            << c.windowType;
        vq::Director::getInstance()->reset();
    }
}

// The player's log stays free of missing-file lines when nothing is missing:
// the shared sprite sheet is optional and not sought when it is not there.
TEST_F(NovelSceneScreenTest, APlainStoryStartLogsNoMissingFile) {
    writeScene(988, {{"talkwin", {"true", "0", "0", "false"}}, {"talk", {"", "message"}}});
    start(988);
    run(0.5f);
    // Every logged line is checked and not just known file names, so a newly added lookup of an
    // absent file fails here too.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    }
}

TEST_F(NovelSceneScreenTest, MissingLayoutsAndPicturesAreLoggedAndTheStoryStepsOn) {
    writeScene(985, {{"charset", {"42", "1", "0.5"}},
                     {"emotion", {"no_such_mark"}},
                     {"picset", {"x", "no_such_picture.png", "0.5"}},
                     {"bgeffect_set", {"no_such_particle.plist"}},
                     {"talk", {"", "still here"}}});
    NovelScene* novel = start(985);
    // The four commands with missing assets are events 0 to 3. Standing on event 4 shows that none
    // of them held the story up.
    EXPECT_EQ(novel->getEventNum(), 4);
    // The file name is built from both arguments, the second padded to two digits: 42 and 1 give
    // char42_01.csb.
    EXPECT_TRUE(log.contains("char42_01.csb"));
    EXPECT_TRUE(log.contains("emo_no_such_mark.csb"));
    EXPECT_TRUE(log.contains("no_such_picture.png"));
    EXPECT_TRUE(novel->getIsTouchEnable());
}

TEST_F(NovelSceneScreenTest, ALayoutWithoutItsPanelsStillPlaysTheScript) {
    root.write("NovelScene.csb", R"({ "format": "velquor-layout", "version": 1,
        "root": { "type": "Node", "name": "NovelScene", "size": [640, 1136],
                  "children": [ { "type": "Panel", "name": "PanelMain", "size": [640, 1136] } ] } })");
    // Lookups made before the layout was written may be cached, so the cache is emptied before
    // start() to make the scene load the new file.
    files->purgeCachedEntries();
    writeScene(986, {{"bgset", {"office_day.png"}},
                     {"charset", {"2", "1"}},
                     {"emotion", {"surprise"}},
                     {"picset", {"p", "memo.png"}},
                     {"fadeout", {"0"}},
                     {"talkwin", {"true", "2", "1"}},
                     {"select", {"a:a:1"}},
                     {"label", {"a"}},
                     {"talk", {"", "still playing"}}});
    NovelScene* novel = start(986);
    run(0.5f);
    EXPECT_TRUE(log.contains("PanelMessage is not found."));
    // The select is event 6, so reaching it shows that the six commands before it each got past
    // the nodes they lacked.
    EXPECT_TRUE(novel->getIsSelectView()); // the choice has nowhere to show: logged, the story waits
}

// The content checker holds NovelScene.csb to the layout contract; a layout
// with none of the nodes makes the scene name the nodes it looks up, and
// every one of them must be in the contract, or the checker would pass a
// layout the scene cannot play.
TEST_F(NovelSceneScreenTest, TheNodesTheSceneLooksUpAreTheLayoutContracts) {
    // The root has no children at all, so each node the scene looks up in this layout fails and
    // leaves its name in the log.
    root.write("NovelScene.csb", R"({ "format": "velquor-layout", "version": 1,
        "root": { "type": "Node", "name": "NovelScene", "size": [640, 1136] } })");
    files->purgeCachedEntries();
    writeScene(987, {{"talk", {"", "no layout"}}});
    start(987);
    run(0.5f);
    const std::string prefix = std::string(NovelScene::LAYOUT_FILE) + ": ";
    const std::string suffix = " is not found.";
    std::set<std::string> sought;
    for (const std::string& line : log.lines()) {
        const size_t at = line.find(prefix);
        // The prefix may stand anywhere in the line, but the suffix must end it; the length check
        // keeps the subtraction from wrapping on short lines. A line ending in "PanelMessage is
        // not found." after the prefix yields "PanelMessage".
        if (at != std::string::npos && line.size() > suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const size_t from = at + prefix.size();
            sought.insert(line.substr(from, line.size() - suffix.size() - from));
        }
    }
    std::set<std::string> contract;
    for (const LayoutNodeRequirement& node : getLayoutContract()) {
        // The contract lists nodes of several layout files, so only the entries for this scene's
        // file are kept.
        if (std::string(node.file) == NovelScene::LAYOUT_FILE) {
            contract.insert(node.node);
        }
    }
    // If the wording of the log line changed, nothing would be collected and the loop below would
    // pass without checking anything. The comparison runs one way only: the contract may hold
    // nodes that were not looked up in this run.
    EXPECT_FALSE(sought.empty());
    for (const std::string& name : sought) {
        EXPECT_TRUE(contract.count(name)) << name << " is sought in " << NovelScene::LAYOUT_FILE
                                          << " but the layout contract (src/foundation/LayoutContract.cpp) lacks it";
    }
}

TEST_F(NovelSceneScreenTest, CreditsTakeTwelveSecondsAPanelAndThenStepOn) {
    // The panel numbers skip 3 on purpose of the count: three panels at 12 s each make 36 s.
    // Stopping at the gap would end after 24 s, and counting up to the highest number would take
    // 48 s.
    root.write("layers/EndingLayer.csb", R"({ "format": "velquor-layout", "version": 1,
        "root": { "type": "Node", "name": "EndingLayer", "size": [560, 520], "children": [
          { "type": "Panel", "name": "PanelContent", "size": [560, 520], "children": [
            { "type": "Panel", "name": "PanelCredit1" }, { "type": "Panel", "name": "PanelCredit2" },
            { "type": "Panel", "name": "PanelCredit4" } ] } ] } })");
    files->purgeCachedEntries();
    writeScene(987, {{"ending", {}}, {"talk", {"", "after the credits"}}});
    NovelScene* novel = start(987);
    vq::Node* ending = node(novel, "EndingLayer");
    ASSERT_NE(ending, nullptr);
    EXPECT_FALSE(novel->getIsTouchEnable());
    // Stops half a second short of the 36 s; the next run passes that mark by the same amount.
    run(35.5f);
    EXPECT_EQ(novel->getEventNum(), 0);
    run(1.0f);
    EXPECT_EQ(novel->getEventNum(), 1);
    EXPECT_EQ(node(novel, "EndingLayer"), nullptr);
    EXPECT_TRUE(novel->getIsTouchEnable());
}

TEST_F(NovelSceneScreenTest, GoingToTheBackgroundSavesTheStoryStatus) {
    writeScene(988, {{"talk", {"", "x"}}});
    NovelScene* novel = start(988);
    const std::string file = data.path() + "save/save001.sav";
    // Entering the scene already saves this file, so it is removed first; finding it again then
    // proves that going to the background wrote it.
    std::filesystem::remove(file);
    // Only the game's scene type is changed here, not the slot's, so the slot shows the second
    // half only if the save copies it over.
    game()->setSceneType(3);
    AppLifecycleListener* listener = AppLifecycleListener::findIn(novel->getParent());
    // The search starts at the novel's parent and must come back with the novel itself. The test
    // stops here otherwise, because the next line calls through the pointer.
    ASSERT_EQ(listener, novel);
    listener->applicationDidEnterBackground();
    EXPECT_EQ(slot()->getEndSceneType(), SaveData::SCENE_NOVEL_SECOND);
    EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace

namespace {

// The loading scene prepares the story on its own thread; the nodes, taps and
// sounds are wired on the main thread, where the next frame finds them.
TEST_F(NovelSceneScreenTest, PreparedOnAnotherThreadTheSceneIsWiredOnTheMainOne) {
    writeScene(989, {{"talk", {"", "ready"}}});
    // This test does not go through start(), so it puts the scene number in the slot itself,
    // before the scene is created.
    slot()->setPlayingNovelSceneNo(989);
    // The Director does not hold the scene until runWithScene(), so this reference keeps it alive
    // through the preparation, and with it the novel, its child.
    vq::RefPtr<vq::Scene> scene(NovelScene::createScene());
    auto* novel = scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME);
    std::thread preparation([novel] { novel->asyncLoadScenes(); });
    // The worker is joined before the main thread looks at the novel again, so the two threads do
    // not use it at the same time.
    preparation.join();
    EXPECT_EQ(novel->getNextSprite(), nullptr); // nothing of the main thread's was touched
    vq::Director::getInstance()->runWithScene(scene.get());
    frame();
    EXPECT_NE(novel->getNextSprite(), nullptr);
    untilShown(novel);
    tap();
    // The script has a single event, so 1 is the position just past its end; getting there shows
    // that taps were connected.
    EXPECT_EQ(novel->getEventNum(), 1);
}

} // namespace

/*
 * Opens the story's history viewer with hand-made "name:message" entries and checks its rows, its
 * scrolling and how it takes touches. The fixture points the shared file lookup at the sample
 * game's assets and sets a portrait design size; both are process-wide, so they are put back after
 * the test. A test opens the viewer over the stage's root node, lets a frame pass, then finds
 * widgets by name and measures them or sends taps and wheel turns through the input router. The
 * viewer must be closed and a frame run before it is opened again in the same test.
 */
#include "ScriptActionsFixture.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/InputRouter.h"
#include "engine/text/Translation.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "foundation/AppDelegate.h"
#include "story/BackLogLayer.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace {

using vq::Vec2;

// The viewer built from the sample game's layouts over the stage of the effect tests.
class BackLogViewerTest : public effecttest::StageTest {
protected:
    // The old root and design size are kept before they are overwritten, since TearDown has no
    // other source for them.
    void SetUp() override {
        StageTest::SetUp();
        files = vq::FileUtils::getInstance();
        savedRoot = files->getDefaultResourceRootPath();
        useRoot(VELQUOR_ASSETS_DIR);
        savedDesign = AppDelegate::_designResolutionSize;
        AppDelegate::_designResolutionSize = vq::Size(640, 1136);
    }
    // The stage goes down while the sample assets are still the root; only then are the cached
    // layouts dropped and the old root restored.
    void TearDown() override {
        AppDelegate::_designResolutionSize = savedDesign;
        StageTest::TearDown();
        vq::ui::LayoutLoader::purgeCache();
        useRoot(savedRoot);
    }
    // Both caches go with the root. Otherwise a path or layout found under the previous root could
    // still answer, and the missing-layout test would open a viewer from the sample assets.
    void useRoot(const std::string& path) {
        files->setDefaultResourceRootPath(path);
        files->purgeCachedEntries();
        vq::ui::LayoutLoader::purgeCache();
    }

    // The frame after opening lets the viewer go through one update before anything is measured or
    // tapped. The result is passed on unchecked, so callers assert that it is not null.
    vq::Node* open(const std::vector<std::string>& entries) {
        vq::Node* layer = BackLogLayer::open(root, entries, 4);
        frame();
        return layer;
    }
    // Searches from the root on every call, so after a close and reopen it gives the new list
    // where a kept pointer would be stale.
    vq::ui::ListView* list() const { return vq::ui::seekByName<vq::ui::ListView>(root, "ListViewLog"); }
    // The texts of one row of the list.
    std::string rowText(size_t index, const char* name) const {
        auto* text = vq::ui::seekByName<vq::ui::Text>(list()->getItem(index), name);
        return text ? text->getString() : "<none>";
    }
    // The result is in world space, which is what the input router's taps and wheel turns are
    // given here.
    static Vec2 centreOf(vq::Node* node) {
        return node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    // Entries run from oldest to newest and count from 0: numbered(3) ends with message 2.
    static std::vector<std::string> numbered(int count) {
        std::vector<std::string> entries;
        for (int i = 0; i < count; ++i) {
            entries.push_back("ユウ:" + std::to_string(i) + "番目のメッセージ");
        }
        return entries;
    }

    vq::FileUtils* files = nullptr;
    std::string savedRoot;
    vq::Size savedDesign;
};

TEST_F(BackLogViewerTest, ListsEachEntryAsNameAndMessageSplitAtTheFirstColon) {
    struct Row {
        const char* entry;
        const char* name;    // as shown
        const char* message; // as shown
    };
    // Only the first colon splits, so the times and places in the second entry keep theirs. The
    // space after the leading colon belongs to the message, and a lone ":" still makes a row with
    // both texts empty.
    const Row rows[] = {
        {"ユウ:おはよう。", "【ユウ】", "おはよう。"},
        {"ユウ:時刻は 10:30、場所は A:3 です。", "【ユウ】", "時刻は 10:30、場所は A:3 です。"},
        {": ＞ 会議室へ行く", "", " ＞ 会議室へ行く"},
        {":", "", ""},
        {"ナレーション:", "【ナレーション】", ""},
    };
    std::vector<std::string> entries;
    for (const Row& row : rows) {
        entries.push_back(row.entry);
    }
    // Placed in the middle so that, if it were listed, the count would be 6 and not 5 and the
    // later rows would be shifted.
    entries.insert(entries.begin() + 2, "コロンのない記録"); // not listed
    ASSERT_NE(open(entries), nullptr);
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(list()->getItems().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].entry);
        EXPECT_EQ(rowText(i, "TextName"), rows[i].name);
        EXPECT_EQ(rowText(i, "TextMessage"), rows[i].message);
    }
    // A row without a name is as much lower as the name line takes, and its message stays inside it.
    vq::ui::Widget* named = list()->getItem(0);
    // Index 2 is the choice without a name, because the entry without a colon before it takes no
    // row.
    vq::ui::Widget* choice = list()->getItem(2);
    EXPECT_LT(choice->getContentSize().height, named->getContentSize().height - 20);
    auto* message = vq::ui::seekByName<vq::ui::Text>(choice, "TextMessage");
    const float top =
        choice->convertToNodeSpace(message->convertToWorldSpace(Vec2(0, message->getContentSize().height))).y;
    EXPECT_LE(top, choice->getContentSize().height);
    // The rendered height is measured down from the label's top, so this is the bottom edge of the
    // text itself in the row's space.
    EXPECT_GE(top - message->getAutoRenderSize().height, 0);
    EXPECT_EQ(log.count("not found"), 0) << (log.lines().empty() ? "" : log.lines().front());
}

// The name's brackets are the player's language's: square ones among Latin letters.
TEST_F(BackLogViewerTest, TheNameIsBracketedInThePlayersLanguage) {
    vq::TranslationCatalog catalog;
    catalog.addPoText("msgid \"【\"\nmsgstr \"[\"\nmsgid \"】\"\nmsgstr \"]\"\n", "fixture.po");
    vq::Translation::install("en", std::move(catalog));
    ASSERT_NE(open({"Mio:Welcome!"}), nullptr);
    // The original language is back before the texts are read, so the checks also show that the
    // brackets were put in while the viewer was opened.
    vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog());
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(rowText(0, "TextName"), "[Mio]");
    EXPECT_EQ(rowText(0, "TextMessage"), "Welcome!");
}

TEST_F(BackLogViewerTest, ALongMessageGrowsItsRowAndStaysInsideIt) {
    const std::string longMessage =
        "長いメッセージは行を増やし、その分だけ項目が高くなります。次の項目と重なることも、切れることもありません。"
        "最後まで読めることを確かめるために、もう少し続けます。";
    ASSERT_NE(open({"ユウ:短い。", "ユウ:" + longMessage}), nullptr);
    ASSERT_EQ(list()->getItems().size(), 2u);
    vq::ui::Widget* shortRow = list()->getItem(0);
    vq::ui::Widget* longRow = list()->getItem(1);
    // The margin of 60 asks for clearly more height, not a rounding difference.
    EXPECT_GT(longRow->getContentSize().height, shortRow->getContentSize().height + 60);
    for (vq::ui::Widget* row : {shortRow, longRow}) {
        auto* message = vq::ui::seekByName<vq::ui::Text>(row, "TextMessage");
        auto* name = vq::ui::seekByName<vq::ui::Text>(row, "TextName");
        ASSERT_NE(message, nullptr);
        // The text's lines, from the label's top down, in the row's space.
        const float top =
            row->convertToNodeSpace(message->convertToWorldSpace(Vec2(0, message->getContentSize().height))).y;
        const float bottom = top - message->getAutoRenderSize().height;
        EXPECT_GE(bottom, 0) << "the message runs out of its row";
        EXPECT_LE(top, row->getContentSize().height);
        const float nameBottom = row->convertToNodeSpace(name->convertToWorldSpace(Vec2(0, 0))).y;
        // One unit of slack allows for rounding where the name line meets the message.
        EXPECT_GE(nameBottom, top - 1) << "the name overlaps the message";
        // The card behind the row covers it whole.
        auto* card = vq::ui::seekByName<vq::Node>(row, "ImageCard");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getContentSize(), row->getContentSize());
    }
}

TEST_F(BackLogViewerTest, OpensOnTheNewestEntryWithAFixedScrollBar) {
    ASSERT_NE(open(numbered(50)), nullptr);
    vq::ui::ListView* view = list();
    ASSERT_EQ(view->getItems().size(), 50u);
    // The content must overflow the view, or the position check below would prove nothing about
    // where the list opens.
    EXPECT_GT(view->getInnerContainerSize().height, view->getContentSize().height);
    // The inner container's bottom is at the view's bottom: the newest entry shows.
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
    vq::ui::Widget* newest = view->getItems().back();
    const Vec2 bottomOfNewest = view->convertToNodeSpace(newest->convertToWorldSpace(Vec2(0, 0)));
    EXPECT_GE(bottomOfNewest.y, 0);
    EXPECT_LE(bottomOfNewest.y + newest->getContentSize().height, view->getContentSize().height);
    EXPECT_TRUE(view->isScrollBarEnabled());
    EXPECT_FALSE(view->isScrollBarAutoHideEnabled());
    EXPECT_EQ(view->getScrollBarWidth(), 8);
    EXPECT_EQ(view->getScrollBarPositionFromCornerForVertical(), Vec2(10, 10));
    // Gives an auto-hiding bar 120 frames to disappear before its height is checked.
    frames(120);
    EXPECT_FALSE(view->getVerticalScrollBarRect().size.height <= 0) << "the bar hid itself";
}

TEST_F(BackLogViewerTest, TheMouseWheelScrollsWithinTheEnds) {
    ASSERT_NE(open(numbered(30)), nullptr);
    vq::ui::ListView* view = list();
    // The inner container's lowest position, a negative number: there its top meets the view's top
    // and the oldest entry shows. Position 0 is the other end.
    const float top = view->getContentSize().height - view->getInnerContainerSize().height;
    // Room for more than two steps keeps the first two turns below clear of the ends, so they
    // measure the step itself.
    ASSERT_LT(top, -2 * BackLogLayer::WHEEL_STEP);
    const Vec2 over = centreOf(view);
    vq::InputRouter::scroll(over, 1); // away from the player: earlier entries
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -BackLogLayer::WHEEL_STEP);
    vq::InputRouter::scroll(over, -0.5f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -BackLogLayer::WHEEL_STEP / 2);
    // From half a step below 0, three steps down would reach plus two and a half; the list stops
    // at 0.
    vq::InputRouter::scroll(over, -3);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0);
    vq::InputRouter::scroll(over, 1000);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, top);

    // A short history does not move at all.
    BackLogLayer::close(root);
    frame();
    ASSERT_NE(open(numbered(2)), nullptr);
    // The tops of the content and the view must still line up after three notches.
    vq::InputRouter::scroll(centreOf(list()), 3);
    EXPECT_FLOAT_EQ(list()->getInnerContainerPosition().y,
                    list()->getContentSize().height - list()->getInnerContainerSize().height);
}

TEST_F(BackLogViewerTest, TheCloseButtonClosesItAndTapsNeverReachTheStoryBelow) {
    int storyTaps = 0;
    auto* story = vq::EventListenerTouchOneByOne::create();
    // Returning true claims the touch; without that the end of the tap would not be reported and
    // the counter would stay at 0 for the wrong reason.
    story->onTouchBegan = [](vq::Touch*, vq::Event*) { return true; };
    story->onTouchEnded = [&storyTaps](vq::Touch*, vq::Event*) { ++storyTaps; };
    vq::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(story, root);

    ASSERT_NE(open(numbered(3)), nullptr);
    vq::InputRouter::tap(Vec2(320, 568)); // on the list
    vq::InputRouter::tap(Vec2(20, 20));   // on the dimmed story around the frame
    frame();
    EXPECT_EQ(storyTaps, 0);
    EXPECT_NE(root->getChildByName(BackLogLayer::LAYER_NAME), nullptr);

    vq::Node* close = vq::ui::seekNodeByName(root, "ButtonClose");
    ASSERT_NE(close, nullptr);
    const int soundsBefore = soundsPlayed();
    vq::InputRouter::tap(centreOf(close));
    frame();
    EXPECT_EQ(root->getChildByName(BackLogLayer::LAYER_NAME), nullptr);
    EXPECT_EQ(soundsPlayed(), soundsBefore + 1); // "ui_cancel"
    EXPECT_EQ(storyTaps, 0);
    // With no viewer left to close, the call reports false.
    EXPECT_FALSE(BackLogLayer::close(root));

    // The same point that the viewer held back earlier now counts, which proves the listener was
    // working all along.
    vq::InputRouter::tap(Vec2(320, 568));
    EXPECT_EQ(storyTaps, 1);
}

// On either screen shape the viewer sits in the middle and no tap reaches the story around it.
TEST_F(BackLogViewerTest, CoversTheWholeScreenOfEitherShape) {
    int storyTaps = 0;
    auto* story = vq::EventListenerTouchOneByOne::create();
    story->onTouchBegan = [](vq::Touch*, vq::Event*) { return true; };
    story->onTouchEnded = [&storyTaps](vq::Touch*, vq::Event*) { ++storyTaps; };
    vq::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(story, root);
    for (const vq::Size design : {vq::Size(640, 1136), vq::Size(768, 1024)}) {
        SCOPED_TRACE(design.width);
        // Set before opening, so the viewer is laid out for this shape: its frame's centre is
        // expected at (320, 568), then at (384, 512).
        AppDelegate::_designResolutionSize = design;
        vq::Node* layer = open(numbered(3));
        ASSERT_NE(layer, nullptr);
        const Vec2 frameCentre = centreOf(vq::ui::seekNodeByName(layer, "PanelFrame"));
        EXPECT_EQ(frameCentre, Vec2(design.width / 2, design.height / 2));
        // One unit inside each corner, the points farthest from the centred frame. The tap count
        // carries over between shapes and must stay 0.
        for (const Vec2 corner : {Vec2(1, 1), Vec2(design.width - 1, 1), Vec2(1, design.height - 1),
                                  Vec2(design.width - 1, design.height - 1)}) {
            vq::InputRouter::tap(corner);
        }
        EXPECT_EQ(storyTaps, 0);
        BackLogLayer::close(root);
        frame();
    }
}

TEST_F(BackLogViewerTest, AMissingLayoutIsLoggedAndOpensNothing) {
    // An empty directory as root leaves no layout to find.
    vqtest::TempDir empty;
    useRoot(empty.path());
    EXPECT_EQ(BackLogLayer::open(root, numbered(3), 4), nullptr);
    // The text must match the logged message letter for letter, its spelling included.
    EXPECT_TRUE(log.contains("layers/BackLogLayer.csb is not found or read faild."));
    EXPECT_EQ(root->getChildByName(BackLogLayer::LAYER_NAME), nullptr);
}

} // namespace

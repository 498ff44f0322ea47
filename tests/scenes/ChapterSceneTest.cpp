// The chapter select on the game's own data: what entering it saves and
// opens, choosing each kind of part, the announcements, the back key, the
// 4:3 shift, the background save, and a row whose picture is missing.

#include "SceneFlowFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "scenes/ChapterScene.h"
#include "scenes/TitleScene.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <ostream>

namespace {

using scenetest::SceneFlow;

// Every part and ending of the sample chapters, played through.
const std::map<int, int> kEverything = {{101, 9}, {102, 9}, {103, 9}, {191, 9}, {201, 9}, {202, 9},
                                        {203, 9}, {221, 9}, {222, 9}, {223, 9}, {291, 9}, {292, 9},
                                        {301, 9}, {302, 9}, {303, 9}, {391, 9}, {392, 9}, {401, 9}, {491, 9}};

// Tests call prepare first, then enter, and then look at the scene through the static helpers. The
// helpers return null or an empty text when something is not there, so a test asserts on the scene
// before it goes on.
class ChapterFlow : public SceneFlow {
protected:
    // Writes both records before launch(), so the game starts from them.
    void prepare(const std::map<int, int>& opened, const std::map<std::string, int>& verts = {}) {
        prepareSaves([&](SaveCommonData& common, SaveData& slot) {
            common.ChapterUnlockedList = opened;
            // Not what entering the chapter select leaves behind. That lets a test tell a slot
            // saved on entry from one that was never touched.
            slot.setEndSceneType(SaveData::SCENE_NOVEL_FIRST);
            // A marker that matches no scene number in the part table, so a slot still holding 7
            // shows that no part was started.
            slot.setPlayingNovelSceneNo(7);
            slot.VertsList = verts;
        });
        launch();
    }
    // Lets one frame pass so that the new scene is the running one before its layer is looked up.
    ChapterScene* enter() {
        run(ChapterScene::createScene());
        frame();
        return runningLayer<ChapterScene>(ChapterScene::LAYER_NAME);
    }
    // Finds the row first, because the button names repeat from row to row: Chapter1 and Chapter2
    // both have a ButtonFirst. Returns null when the row or the button is missing.
    static vq::ui::Button* partButton(ChapterScene* scene, const std::string& row, const std::string& button) {
        vq::Node* item = vq::ui::seekNodeByName(scene->getMainNode(), row);
        return item ? vq::ui::seekByName<vq::ui::Button>(item, button) : nullptr;
    }
    // Gives an empty text when no dialog is open, so comparing with "" also checks that nothing
    // was asked.
    static std::string dialogText(vq::Node* scene) {
        vq::Node* dialog = scene->getChildByName(DialogManager::DIALOG_LAYER);
        auto* text = dialog ? vq::ui::seekByName<vq::ui::Text>(dialog, "TextMessage") : nullptr;
        return text ? text->getString() : "";
    }
    // The ASSERT ends this helper only; the calling test carries on after a missing dialog.
    static void answer(vq::Node* scene, const char* button) {
        vq::Node* dialog = scene->getChildByName(DialogManager::DIALOG_LAYER);
        ASSERT_NE(dialog, nullptr);
        tap(vq::ui::seekNodeByName(dialog, button));
    }
};

// Uses one chapter of each kind: 103 goes from 6 to 7 and 203 from 1 to 4, and their development
// parts 102 and 202 become 9. Both the file and the running game must show it.
TEST_F(ChapterFlow, EntryOpensHeldBackSecondHalvesAndSavesBothRecords) {
    prepare({{101, 9}, {102, 3}, {103, 6}, {201, 9}, {202, 2}, {203, 1}});
    // A lower bound in whole seconds. The entry may fall in the same second, so the saved time is
    // compared with greater-or-equal.
    const int before = static_cast<int>(std::time(nullptr));
    ChapterScene* scene = enter();
    ASSERT_NE(scene, nullptr);

    const OnDisk disk = readBack();
    const std::map<int, int> raised = {{101, 9}, {102, 9}, {103, 7}, {201, 9}, {202, 9}, {203, 4}};
    EXPECT_EQ(disk.common->ChapterUnlockedList, raised);
    // The list in memory is compared as well, since a correct file would not show that the game
    // goes on with the raised states.
    EXPECT_EQ(GameManager::getInstance()->_chapterUnlockedList, raised);
    EXPECT_GE(disk.common->getLastDateTime(), before);
    EXPECT_EQ(disk.slot->getEndSceneType(), SaveData::SCENE_CHAPTER);
    EXPECT_EQ(disk.slot->getEndTime(), 0);
    EXPECT_EQ(GameManager::getInstance()->getSceneType(), SaveData::SCENE_CHAPTER);

    // The second half opened at 4 carries the pointer, and the question names the chapter.
    vq::ui::Button* second = partButton(scene, "Chapter2", "ButtonSecond");
    ASSERT_NE(second, nullptr);
    // The pointer sprite hangs beside the button under the same parent, not inside the button.
    EXPECT_NE(vq::ui::seekNodeByName(second->getParent(), "SpriteNext"), nullptr);
    // Calls the handler directly with the end of a touch, so the button's place in the scrolling
    // list does not matter.
    scene->onTouchButtonMove(second, vq::ui::TouchEventType::ENDED);
    EXPECT_EQ(dialogText(scene), "【第2章  後編】\nこのパートをプレイしますか？");
    EXPECT_EQ(AudioManager::getInstance()->getBgmName(), "chapter_select");
}

// One button and what choosing it leads to. Route is 0 for the plain parts and 1 for the B route,
// sceneNo and sceneType are what the slot must hold afterwards, and opens is the scene that runs
// after loading.
struct PartCase {
    const char* row;
    const char* button;
    const char* question;
    int chapter, route, sceneNo, sceneType;
    const char* opens;
};

void PrintTo(const PartCase& c, std::ostream* os) { *os << c.row << "/" << c.button; }

// ChapterFlow already is a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second testing::Test base.
class ChoosingAPart : public ChapterFlow, public testing::WithParamInterface<PartCase> {};

TEST_P(ChoosingAPart, AsksThenSavesTheSlotAndStartsItThroughTheLoadingScene) {
    const PartCase& c = GetParam();
    prepare(kEverything);
    ChapterScene* scene = enter();
    ASSERT_NE(scene, nullptr);
    vq::ui::Button* button = partButton(scene, c.row, c.button);
    ASSERT_NE(button, nullptr);
    // A part that is not open may still have its button in the row, so finding the button is not
    // enough.
    ASSERT_TRUE(button->isVisible());
    scene->onTouchButtonMove(button, vq::ui::TouchEventType::BEGAN);
    EXPECT_EQ(scene->getChildByName(DialogManager::DIALOG_LAYER), nullptr) << "acts on touch end only";
    scene->onTouchButtonMove(button, vq::ui::TouchEventType::ENDED);
    EXPECT_EQ(dialogText(scene), c.question);

    answer(scene, "ButtonOK");
    // Read before waiting for the loading scene: the choice has to be on disk by the time the
    // question is answered.
    const OnDisk disk = readBack();
    EXPECT_EQ(disk.slot->getPlayingChapter(), c.chapter);
    EXPECT_EQ(disk.slot->getPlayingChapterPart(), c.route);
    EXPECT_EQ(disk.slot->getPlayingNovelSceneNo(), c.sceneNo);
    EXPECT_EQ(disk.slot->getEndSceneType(), c.sceneType);
    GameManager* gm = GameManager::getInstance();
    // The running game must agree with the slot, as the next scene is started in this same
    // process.
    EXPECT_EQ(gm->getChapterNo(), c.chapter);
    EXPECT_EQ(gm->getChapterPartNo(), c.route);
    EXPECT_EQ(gm->getSceneType(), c.sceneType);

    // Has to be an ASSERT, because the loading layer is used right after it.
    ASSERT_TRUE(runUntil([] { return runningName() == "LoadingScene"; }));
    LoadingScene* loading = runningLayer<LoadingScene>(LoadingScene::LAYER_NAME);
    EXPECT_EQ(loading->getAdType(), LoadingAd::Wait);
    EXPECT_TRUE(loading->getIsSaved());
    // The desktop host shows no ad, so nothing waits for the player's OK.
    EXPECT_TRUE(runUntil([&] { return runningName() == c.opens; })) << runningName();
}

// The first half and the development part of a route share a scene number, 101 in chapter 1 and
// 251 on chapter 2's B route, so only the scene type tells them apart: 2 for a first half, 1 for a
// development part, 3 for a second half. Chapter 4 is a single part and its question names no
// half.
INSTANTIATE_TEST_SUITE_P(
    PartButtons, ChoosingAPart,
    testing::Values(
        PartCase{"Chapter1", "ButtonFirst", "【第1章  前編】\nこのパートをプレイしますか？", 1, 0, 101, 2,
                 "NovelScene"},
        PartCase{"Chapter1", "ButtonGame", "【第1章  開発パート】\nこのパートをプレイしますか？", 1, 0, 101, 1,
                 "GameScene"},
        PartCase{"Chapter1", "ButtonSecond", "【第1章  後編】\nこのパートをプレイしますか？", 1, 0, 131, 3,
                 "NovelScene"},
        PartCase{"Chapter2", "ButtonFirst2", "【第2章 Bルート 前編】\nこのパートをプレイしますか？", 2, 1, 251, 2,
                 "NovelScene"},
        PartCase{"Chapter2", "ButtonGame2", "【第2章 Bルート 開発パート】\nこのパートをプレイしますか？", 2, 1, 251, 1,
                 "GameScene"},
        PartCase{"Chapter2", "ButtonSecond2", "【第2章 Bルート 後編】\nこのパートをプレイしますか？", 2, 1, 271, 3,
                 "NovelScene"},
        PartCase{"Chapter4", "ButtonFirst", "【終章】\nこのパートをプレイしますか？", 4, 0, 401, 2,
                 "NovelScene"}));

TEST_F(ChapterFlow, CancellingTheQuestionChangesNothing) {
    prepare(kEverything);
    ChapterScene* scene = enter();
    ASSERT_NE(scene, nullptr);
    scene->onTouchButtonMove(partButton(scene, "Chapter3", "ButtonSecond"), vq::ui::TouchEventType::ENDED);
    answer(scene, "ButtonCancel");
    // Gives the dialog time to go away before the scene is searched for it.
    frames(0.5f);
    EXPECT_EQ(scene->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
    // Still the 7 written by prepare(). Entering the scene saves the slot too, so this also shows
    // that the entry leaves the scene number alone.
    EXPECT_EQ(readBack().slot->getPlayingNovelSceneNo(), 7);
    EXPECT_EQ(runningName(), "ChapterScene");
}

// Story flags before, the messages of two entries in a row, and the flags afterwards. A flag at 1
// is waiting to be announced and 2 means it has been dealt with.
struct Announcement {
    std::map<std::string, int> verts;
    const char* first;   // the message of the first entry ("" none)
    const char* second;  // and of the next one
    std::map<std::string, int> after;
};

// Lists the flags, so a failing row can be recognised by its input.
void PrintTo(const Announcement& a, std::ostream* os) {
    *os << "flags";
    for (const auto& [name, value] : a.verts) {
        *os << " " << name << "=" << value;
    }
}

class Announcements : public ChapterFlow, public testing::WithParamInterface<Announcement> {};

TEST_P(Announcements, AtMostOnePerEntryAndEachFlagTakenDown) {
    const Announcement& a = GetParam();
    prepare({{101, 2}}, a.verts);
    // The second entry runs in the same game and starts from the flags the first one left, which
    // is how a second waiting message gets its turn.
    for (const char* expected : {a.first, a.second}) {
        ChapterScene* scene = enter();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(dialogText(scene), expected);
        // With an empty expectation there is no dialog to answer, and answer() would fail looking
        // for one.
        if (*expected) {
            answer(scene, "ButtonOK");
            EXPECT_EQ(scene->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
        }
    }
    // Compares the whole map on disk and then in memory, so an extra flag or one raised in only
    // one of the two places fails.
    EXPECT_EQ(readBack().slot->VertsList, a.after);
    EXPECT_EQ(GameManager::getInstance()->_vertsList, a.after);
}

// With novel503 and novel601 both at 1, the first entry announces novel601 and the second
// novel503. With novel601 and novel001 both at 1, the first entry is silent and the second speaks
// for novel001, so novel601 ends at 2 without its message. Flags at 2 or 0 say nothing and keep
// their value.
INSTANTIATE_TEST_SUITE_P(
    StoryFlags, Announcements,
    testing::Values(
        Announcement{{}, "", "", {}},
        Announcement{{{"novel601", 1}}, "第０章が解放されました！", "", {{"novel601", 2}}},
        Announcement{{{"novel601", 1}, {"novel001", 1}},
                     "",
                     "第５章後編の鍵付き選択肢が解放されました！",
                     {{"novel601", 2}, {"novel001", 2}}},
        Announcement{{{"novel503", 1}, {"novel601", 1}},
                     "第０章が解放されました！",
                     "第６章Bルートが解放されました！",
                     {{"novel503", 2}, {"novel601", 2}}},
        Announcement{{{"novel503", 2}, {"novel001", 0}}, "", "", {{"novel503", 2}, {"novel001", 0}}}));

TEST_F(ChapterFlow, BackKeyAsksToReturnToTheTitleOnceAndOkGoesThere) {
    prepare({{101, 2}});
    ChapterScene* scene = enter();
    ASSERT_NE(scene, nullptr);
    pressBack();
    EXPECT_EQ(dialogText(scene), "タイトルに戻りますか？");
    vq::Node* confirm = scene->getChildByName(DialogManager::DIALOG_LAYER);
    pressBack(); // a confirmation is answered with its buttons only
    // The same node as before the second press, so the dialog was neither closed nor replaced.
    EXPECT_EQ(scene->getChildByName(DialogManager::DIALOG_LAYER), confirm);
    // The pointer check alone would miss a second dialog laid on top of the first.
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    answer(scene, "ButtonOK");
    EXPECT_TRUE(runUntil([] { return runningName() == "TitleScene"; }));
}

TEST_F(ChapterFlow, MenuButtonsOpenTheirDialogs) {
    prepare({{101, 2}});
    const std::pair<const char*, const char*> buttons[] = {{"ButtonAwards", DialogManager::AWARD_LAYER},
                                                           {"ButtonHelp", DialogManager::HELP_LAYER},
                                                           {"ButtonConfig", DialogManager::CONFIG_LAYER},
                                                           {"ButtonTitle", DialogManager::DIALOG_LAYER}};
    for (const auto& [button, layer] : buttons) {
        // A fresh scene for each button, so the dialog opened by the last one does not lie over
        // the next.
        ChapterScene* scene = enter();
        ASSERT_NE(scene, nullptr);
        tap(vq::ui::seekNodeByName(scene->getMainNode(), button));
        EXPECT_NE(scene->getChildByName(layer), nullptr) << button;
    }
}

TEST_F(ChapterFlow, BackKeyClosesTheAwardListFirst) {
    prepare({{101, 2}});
    ChapterScene* scene = enter();
    ASSERT_NE(scene, nullptr);
    tap(vq::ui::seekNodeByName(scene->getMainNode(), "ButtonAwards"));
    ASSERT_NE(scene->getChildByName(DialogManager::AWARD_LAYER), nullptr);
    pressBack();
    frames(0.5f);
    EXPECT_EQ(scene->getChildByName(DialogManager::AWARD_LAYER), nullptr);
    // The press that closes the list must be used up by it and not go on to ask about the title.
    EXPECT_EQ(scene->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
}

// Opens what the three measured nodes need: 101 at 2 puts the pointer on the first half, and 103
// opened with 191 at 9 shows the enabled ending sprite.
TEST_F(ChapterFlow, On43ScreensTheRowContentMovesRight) {
    prepare({{101, 2}, {102, 2}, {103, 4}, {191, 9}});
    // Indexed first by is43, 0 for wide and 1 for 4:3, then by button, pointer and ending.
    float x[2][3] = {};
    for (const bool is43 : {false, true}) {
        // Must be set before createScene(), since the positions are measured as soon as the scene
        // is made.
        AppDelegate::_is43 = is43;
        // Before any frame: the pointer swings once the scene runs.
        vq::Scene* made = ChapterScene::createScene();
        // The scene is never run here, so its layer is taken from the scene itself and not through
        // the running one.
        auto* scene = made->getChildByName<ChapterScene>(ChapterScene::LAYER_NAME);
        ASSERT_NE(scene, nullptr);
        vq::ui::Button* first = partButton(scene, "Chapter1", "ButtonFirst");
        vq::Node* pointer = vq::ui::seekNodeByName(first->getParent(), "SpriteNext");
        vq::Node* ending = vq::ui::seekNodeByName(partButton(scene, "Chapter1", "ButtonSecond")->getParent(),
                                                  "SpriteEndEnabled");
        ASSERT_NE(pointer, nullptr);
        ASSERT_NE(ending, nullptr);
        x[is43][0] = first->getPositionX();
        x[is43][1] = pointer->getPositionX();
        x[is43][2] = ending->getPositionX();
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(x[1][i] - x[0][i], 70.0f) << i;
    }
    // Pins one place on the wide screen as well. The differences alone would still hold if both
    // layouts had moved by the same amount.
    EXPECT_FLOAT_EQ(x[0][1], 475.0f);
}

TEST_F(ChapterFlow, GoingToTheBackgroundSavesThePlayTime) {
    prepare({{101, 2}});
    ASSERT_NE(enter(), nullptr);
    frames(1.0f);
    // Set after the last frame, so that time counted by a running frame cannot blur the exact
    // value expected on disk.
    GameManager::getInstance()->setPlayTime(4321.5);
    scenetest::LaunchSteps().applicationDidEnterBackground();
    EXPECT_DOUBLE_EQ(readBack().common->getPlayTime(), 4321.5);
    // The director is shared with the tests that follow, so its animation is started again before
    // this one ends.
    vq::Director::getInstance()->startAnimation();
}

TEST_F(ChapterFlow, RowWhosePictureIsMissingGetsAPlainButton) {
    prepare({{101, 9}, {102, 2}});
    // Changed after launch(), when the chapter data is there, and before enter(), which builds the
    // rows from it.
    GameManager::getInstance()->getChapterData(1)->gameImage = "chapter01_missing.png";
    // Begins before the scene is made, because the message is written while the row is being
    // built.
    vqtest::LogCapture log;
    ChapterScene* scene = enter();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(log.contains("picture images/parts/chapter/chapter01_missing.png of chapter 1 is missing"));
    vq::ui::Button* game = partButton(scene, "Chapter1", "ButtonGame");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(game->getTitleText(), "第1章 開発パート");
    // A button without a picture has no size to take from it, and with a width of 0 nobody could
    // tap it.
    EXPECT_GT(game->getContentSize().width, 0.0f);
    // It still starts its part.
    scene->onTouchButtonMove(game, vq::ui::TouchEventType::ENDED);
    EXPECT_EQ(dialogText(scene), "【第1章  開発パート】\nこのパートをプレイしますか？");
}

} // namespace

// The title: the start tap (taken once, not before the music), where the
// save sends the player (and the word on resuming at a save point), and the back key.

#include "SceneFlowFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/ChapterScene.h"
#include "scenes/TitleScene.h"
#include "story/NovelScene.h"
#include "ui/ScreenNotice.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using scenetest::SceneFlow;

class TitleFlow : public SceneFlow {
protected:
    TitleScene* startTitle() {
        launch();
        run(TitleScene::createScene());
        frame();
        return runningLayer<TitleScene>(TitleScene::LAYER_NAME);
    }
    // The loading scene's next-scene type, seen while it is on screen.
    int watchLoading() {
        int next = -1;
        runUntil([&] {
            if (LoadingScene* loading = runningLayer<LoadingScene>(LoadingScene::LAYER_NAME)) {
                next = static_cast<int>(loading->getNextSceneType());
            }
            return next != -1;
        });
        return next;
    }
};

TEST_F(TitleFlow, NewPlayerTapOpensTheFirstStorySceneThroughOneLoadingScene) {
    TitleScene* title = startTitle();
    ASSERT_NE(title, nullptr);

    // Before the music starts (0.25 s after the entry) a tap does nothing.
    frames(0.1f);
    tap(vq::Vec2(320, 568));
    frames(0.1f);
    EXPECT_TRUE(title->getIsStarted());
    frames(0.2f);
    ASSERT_FALSE(title->getIsStarted());
    EXPECT_EQ(AudioManager::getInstance()->getBgmName(), "title");

    tap(vq::Vec2(320, 568));
    frames(0.3f);
    tap(vq::Vec2(320, 568)); // a second tap changes nothing
    EXPECT_EQ(watchLoading(), static_cast<int>(SceneKind::Novel));
    ASSERT_TRUE(runUntil([] { return runningName() == "NovelScene"; }));
    frames(1.0f);
    EXPECT_EQ(_shown, (std::vector<std::string>{"TitleScene", "LoadingScene", "NovelScene"}));

    const OnDisk disk = readBack();
    EXPECT_EQ(disk.slot->getPlayingNovelSceneNo(), 101);
    EXPECT_EQ(disk.slot->getPlayingChapter(), 1);
    EXPECT_EQ(disk.slot->getEndSceneType(), SaveData::SCENE_NOVEL_FIRST);
    EXPECT_EQ(disk.slot->getEndTime(), 0);
    EXPECT_EQ(GameManager::getInstance()->getChapterNo(), 1);
    EXPECT_EQ(GameManager::getInstance()->getSceneType(), SaveData::SCENE_NOVEL_FIRST);
}

struct SavedPlace {
    SaveData::SceneType saved;
    // The loading scene's type as a plain number, to compare with watchLoading(): both novel types
    // expect 2.
    int next;
    const char* shown; // the scene the loading scene opens
};

void PrintTo(const SavedPlace& p, std::ostream* os) { *os << "saved type " << p.saved << " opens " << p.shown; }

class TitleResumes : public TitleFlow, public testing::WithParamInterface<SavedPlace> {};

TEST_P(TitleResumes, WhereTheSlotWasLeft) {
    const SavedPlace& place = GetParam();
    prepareSaves([&](SaveCommonData&, SaveData& slot) {
        slot.setPlayingChapter(1);
        // 131 differs from the 101 a new game writes, so a slot set up afresh would show in the
        // last check.
        slot.setPlayingNovelSceneNo(131);
        slot.setEndSceneType(place.saved);
    });
    ASSERT_NE(startTitle(), nullptr);
    frames(0.5f);
    tap(vq::Vec2(320, 568));
    EXPECT_EQ(watchLoading(), place.next);
    EXPECT_TRUE(runUntil([&] { return runningName() == place.shown; })) << runningName();
    // Resuming leaves the slot as it was: only a new game sets it up.
    EXPECT_EQ(readBack().slot->getPlayingNovelSceneNo(), 131);
}

INSTANTIATE_TEST_SUITE_P(SavedSceneTypes, TitleResumes,
                         testing::Values(SavedPlace{SaveData::SCENE_CHAPTER, 1, "ChapterScene"},
                                         SavedPlace{SaveData::SCENE_NOVEL_FIRST, 2, "NovelScene"},
                                         SavedPlace{SaveData::SCENE_NOVEL_SECOND, 2, "NovelScene"},
                                         SavedPlace{SaveData::SCENE_GAME, 9, "GameScene"}));

TEST_F(TitleFlow, BackKeyClosesAnOpenInformationDialogAndNothingElse) {
    TitleScene* title = startTitle();
    ASSERT_NE(title, nullptr);
    frames(0.5f);
    tap(vq::ui::seekNodeByName(title->getMainNode(), "ButtonInfo"));
    frame();
    ASSERT_NE(title->getChildByName(DialogManager::GAME_INFO_LAYER), nullptr);
    pressBack();
    frames(0.5f);
    EXPECT_EQ(title->getChildByName(DialogManager::GAME_INFO_LAYER), nullptr);
    // The key press that closed the information must not also have opened the quit question.
    EXPECT_EQ(title->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
}

TEST_F(TitleFlow, BackKeyAsksToQuitOnceAndOkQuitsAfterSaving) {
    TitleScene* title = startTitle();
    ASSERT_NE(title, nullptr);
    frames(0.5f);
    // Set in memory only, so finding 321 on disk at the end proves that quitting saved it.
    GameManager::getInstance()->setPlayTime(321.0);
    pressBack();
    frame();
    vq::Node* confirm = title->getChildByName(DialogManager::DIALOG_LAYER);
    ASSERT_NE(confirm, nullptr);
    auto* message = vq::ui::seekByName<vq::ui::Text>(confirm, "TextMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "ゲームを終了しますか？");
    // Another back key leaves the question standing, alone.
    pressBack();
    frame();
    // Comparing pointers shows that the first dialog is still there, not a new one in its place; a
    // second dialog beside it would raise the child count to three.
    EXPECT_EQ(title->getChildByName(DialogManager::DIALOG_LAYER), confirm);
    EXPECT_EQ(title->getChildrenCount(), 2u);
    EXPECT_FALSE(vq::Director::getInstance()->isEnding());

    tap(vq::ui::seekNodeByName(confirm, "ButtonOK"));
    // No frame runs after the tap, so the save and the request to end both have to happen while
    // the touch is dispatched.
    EXPECT_TRUE(vq::Director::getInstance()->isEnding());
    EXPECT_DOUBLE_EQ(readBack().common->getPlayTime(), 321.0);
}

} // namespace

// A story left after a save point resumes there, and says so once the replay
// has brought it back; a story started from its beginning says nothing.
TEST_F(TitleFlow, ResumingAtASavePointSaysSo) {
    const std::string kNotice = "前回のセーブポイントから再開します";
    for (const char* point : {"ch1_before_choice", ""}) {
        prepareSaves([&](SaveCommonData&, SaveData& slot) {
            slot.setPlayingChapter(1);
            slot.setPlayingNovelSceneNo(101);
            slot.setPlayingNovelPoint(point);
            slot.setEndSceneType(SaveData::SCENE_NOVEL_FIRST);
        });
        ASSERT_NE(startTitle(), nullptr);
        frames(0.5f);
        tap(vq::Vec2(320, 568));
        ASSERT_TRUE(runUntil([] {
            auto* novel = runningLayer<NovelScene>(NovelScene::LAYER_NAME);
            return novel && !novel->getIsLoadSkip() && novel->getIsTouchEnable();
        })) << point;
        const std::vector<std::string> notices = ScreenNotice::getTexts();
        const bool said = std::find(notices.begin(), notices.end(), kNotice) != notices.end();
        EXPECT_EQ(said, *point != '\0') << "save point \"" << point << "\"";
        vq::Director::getInstance()->reset();
        SaveManager::deleteInstance();
        GameManager::deleteInstance();
    }
}

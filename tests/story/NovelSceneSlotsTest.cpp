// The story's side of the save slots: what a slot is handed (the part, the
// line on screen, a position), that none is taken once the part is being left
// for the development part, and that loading one starts the story at its
// position with the player's progress and team left as they stand.

#include "NovelSceneTestSupport.h"

#include "engine/ui/Text.h"
#include "foundation/GameLanguage.h"
#include "persistence/SaveSlots.h"
#include "scenes/LoadingScene.h"
#include "ui/SaveLoadLayer.h"

namespace {

using storytest::Ev;
using storytest::NovelSceneTest;

class NovelSceneSlotsTest : public NovelSceneTest {
protected:
    void SetUp() override {
        NovelSceneTest::SetUp();
        writeScene(980, {{"talk", {"", "はじめの行"}},
                         {"verts_set", {"mood", "3"}},
                         {"save", {"point1"}},
                         {"talk", {"ミカ", "セーブの後の行"}},
                         {"verts_set", {"mood", "7"}},
                         {"talk", {"", "開発パートの前の行"}},
                         {"end", {"1"}}});
        slot()->setPlayingChapter(1);
        slot()->setEndSceneType(SaveData::SCENE_NOVEL_FIRST);
        game()->setChapterNo(1);
        game()->setSceneType(SaveData::SCENE_NOVEL_FIRST);
    }
};

TEST_F(NovelSceneSlotsTest, ASlotHoldsThePartTheLineAndAPositionThatStartsThere) {
    NovelScene* novel = start(980);
    untilShown(novel);
    tap(); // through the save point to the line after it
    untilShown(novel);
    ASSERT_TRUE(novel->canUseSlots());
    const SaveSlotInfo info = novel->captureSlotInfo();
    EXPECT_FALSE(info.position.empty());
    EXPECT_EQ(info.chapterNo, 1);
    EXPECT_EQ(info.sceneType, SaveData::SCENE_NOVEL_FIRST);
    EXPECT_NE(info.chapterLabel.find("前編"), std::string::npos) << info.chapterLabel;
    EXPECT_EQ(info.line, "ミカ「セーブの後の行」");

    // Progress made since then stays; the team too.
    tap();
    untilShown(novel);
    EXPECT_EQ(game()->_vertsList.at("mood"), 7);
    game()->setDrinkCount(5);
    slot()->setPlayingNovelSceneNo(42);

    ASSERT_TRUE(NovelScene::startFromPositionBlob(info.position));
    EXPECT_EQ(slot()->getPlayingNovelSceneNo(), 980);
    EXPECT_EQ(slot()->StoryPosition, info.position) << "the play slot resumes at the slot's exact line";
    EXPECT_EQ(slot()->getEndSceneType(), SaveData::SCENE_NOVEL_FIRST);
    EXPECT_EQ(game()->_vertsList.at("mood"), 3) << "the variables of the position";
    EXPECT_EQ(game()->getDrinkCount(), 5) << "progress is not a position";
    // The loading scene takes over toward the story part.
    run(0.8f);
    LoadingScene* loading = LoadingScene::findLayer(vq::Director::getInstance()->getRunningScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getNextSceneType(), SceneKind::Novel);
    vq::Director::getInstance()->reset();
}

// The game's own catalog: the header on screen follows a switch at once, and
// a slot taken then is labelled in the language it was taken in.
TEST_F(NovelSceneSlotsTest, TheHeaderAndTheSlotsLabelFollowTheLanguage) {
    game()->setChapterPartNo(1);
    NovelScene* novel = start(980);
    untilShown(novel);
    tap();
    untilShown(novel);
    auto header = [novel](const char* name) {
        auto* text = dynamic_cast<vq::ui::Text*>(node(novel, name));
        return text ? text->getString() : std::string("<none>");
    };
    const struct {
        const char* language;
        const char* chapter;
        const char* part;
        const char* label;
        const char* line;
    } cases[] = {
        {"en", "Chapter 1", "First Half", "Chapter 1 Route B First Half", "ミカ: “セーブの後の行”"},
        {"ja", "第1章", "前編", "第1章 Bルート 前編", "ミカ「セーブの後の行」"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        GameLanguage::apply(c.language);
        EXPECT_EQ(header("TextChapter"), c.chapter);
        EXPECT_EQ(header("TextPart"), c.part);
        const SaveSlotInfo info = novel->captureSlotInfo();
        EXPECT_EQ(info.chapterLabel, c.label);
        EXPECT_EQ(info.line, c.line);
    }
}

TEST_F(NovelSceneSlotsTest, NoSlotIsTakenOnceThePartIsLeftForTheDevelopmentPart) {
    NovelScene* novel = start(980);
    for (int i = 0; i < 3; ++i) {
        untilShown(novel);
        tap();
    }
    // The "end" toward the development part has begun: the slot names no story part any more.
    EXPECT_NE(slot()->getEndSceneType(), SaveData::SCENE_NOVEL_FIRST);
    EXPECT_FALSE(novel->canUseSlots());
    EXPECT_TRUE(novel->captureSlotInfo().position.empty());
    novel->quickSave();
    run(0.1f);
    EXPECT_EQ(SaveSlots::forGame().read(SaveSlots::QUICK_SLOT).state, SaveSlots::State::EMPTY);
}

TEST_F(NovelSceneSlotsTest, APositionNotWrittenByTheStoryStartsNothing) {
    NovelScene* novel = start(980);
    untilShown(novel);
    for (const std::string& hostile : {std::string(), std::string("garbage"),
                                       std::string("velquor-position-stand-in 1\n<plist><dict><key>EndSceneType</key>"
                                                   "<integer>9</integer></dict></plist>")}) {
        SCOPED_TRACE(hostile);
        EXPECT_FALSE(NovelScene::startFromPositionBlob(hostile));
        EXPECT_EQ(slot()->getPlayingNovelSceneNo(), 980) << "the play slot is left as it was";
    }
    EXPECT_EQ(runningNovel(), novel);
}

} // namespace

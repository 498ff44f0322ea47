// The story's dialogs and its ways out: the name input, the bonus and review
// dialogs, "goto_scene" with its three transitions and "end" through the
// loading scene.

#include "NovelSceneTestSupport.h"

#include "engine/scene/TransitionCrossFade.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionTileFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "foundation/GameSettings.h"
#include "scenes/LoadingScene.h"
#include "services/NativeBridge.h"

namespace {

using storytest::Ev;
using storytest::NovelSceneTest;

class NovelSceneDialogsTest : public NovelSceneTest {
protected:
    // Looks among the direct children of the scene only, and null stands for "no dialog open",
    // which the tests use to tell that a dialog has closed.
    static vq::Node* dialog(NovelScene* novel) { return novel->getChildByName("DialogLayer"); }
};

// Stands in for the host application and keeps the store pages asked for.
class StoreHost : public PlatformEx::BridgeHost {
public:
    // Installing a host gives back the one before it, and the destructor puts that one back. A
    // StoreHost on the stack is therefore in force for its own scope only.
    StoreHost() : _previous(PlatformEx::NativeBridge::setHost(this)) {}
    ~StoreHost() override { PlatformEx::NativeBridge::setHost(_previous); }
    // A copy would restore the previous host a second time when it dies, possibly while the
    // original is still in use.
    StoreHost(const StoreHost&) = delete;
    StoreHost& operator=(const StoreHost&) = delete;
    void setEnableAd(bool) override {}
    void setEnableRectangleAd(bool) override {}
    void showRewardedVideoAds() override {}
    // The link is copied into a string of its own, so the list stays valid after the caller's
    // pointer is gone.
    void openStorePage(const char* link) override { links.emplace_back(link); }
    void openShareDialog(const char*, const char*) override {}
    std::vector<std::string> links;

private:
    PlatformEx::BridgeHost* _previous;
};

// Skip started while a message types: the message finishes at once and the
// story steps on one event at a time, so a dialog further on still holds it.
TEST_F(NovelSceneDialogsTest, SkipStartedWhileTypingStopsAtTheNameInput) {
    // The events count from 0: the message is 0, the wait 1, the name input 2 and the closing
    // message 3. Standing at 2 with a dialog open means that skip stopped at the input.
    writeScene(1002, {{"talk", {"", "長いメッセージが一文字ずつ表示されている途中でスキップが始まります。"}},
                      {"wait", {"1"}},
                      {"input_name", {}},
                      {"talk", {"", "名前のあと。"}}});
    NovelScene* novel = start(1002);
    // The message is long on purpose: after 0.2 seconds it must still be typing, or the case under
    // test never arises. The assertion below checks this before skip is tapped.
    run(0.2f);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);
    tapNamed(novel->getMainNode(), "ButtonSkip");
    answerDialog(novel, "ButtonOK");
    run(1.0f);
    EXPECT_EQ(novel->getEventNum(), 2) << "the name input is passed over";
    EXPECT_NE(dialog(novel), nullptr);
}

// A hero still under the stand-in name 僕 meets an empty field with 僕 as its
// placeholder; a name chosen before is offered again.
TEST_F(NovelSceneDialogsTest, TheNameInputStartsEmptyUntilTheHeroHasAChosenName) {
    const struct {
        const char* hero;
        const char* field;
    } cases[] = {{"僕", ""}, {"ハル", "ハル"}};
    for (const auto& c : cases) {
        // The name has to be set before the scene starts, since the name input is event 0 and its
        // dialog is open as soon as start() returns.
        game()->getCharacter(1)->setName(c.hero);
        writeScene(1001, {{"input_name", {}}, {"talk", {"", "あと。"}}});
        NovelScene* novel = start(1001);
        ASSERT_NE(dialog(novel), nullptr);
        auto* box = vq::ui::seekByName<vq::ui::EditBox>(dialog(novel), "InputNameBox");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getText(), c.field) << c.hero;
        EXPECT_EQ(box->getPlaceHolder(), "僕");
        vq::Director::getInstance()->reset();
    }
}

// Answers the same dialog twice: first with an empty field, which must change nothing but the
// hint, then with a name, which must reach the character, the common save data and the slot.
TEST_F(NovelSceneDialogsTest, TheNameInputRenamesTheHeroAndStepsOnOnlyForANonEmptyName) {
    writeScene(1001, {{"input_name", {}}, {"talk", {"[c no=1]", "[c no=1]です。"}}});
    NovelScene* novel = start(1001);
    ASSERT_NE(dialog(novel), nullptr);
    auto* box = vq::ui::seekByName<vq::ui::EditBox>(dialog(novel), "InputNameBox");
    ASSERT_NE(box, nullptr);
    auto* hint = vq::ui::seekByName<vq::ui::Text>(dialog(novel), "TextHint");
    ASSERT_NE(hint, nullptr);
    // The refusal is shown in this same label, so its usual text is kept here to compare with
    // afterwards.
    const std::string usualHint = hint->getString();
    box->setText("");
    answerDialog(novel, "ButtonOK");
    ASSERT_NE(dialog(novel), nullptr); // nothing to take: the dialog stays
    EXPECT_EQ(novel->getEventNum(), 0);
    EXPECT_NE(hint->getString(), usualHint) << "the dialog says why the name was refused";
    EXPECT_NE(hint->getString().find("空"), std::string::npos);

    box->setText("ユウ");
    // A plain tap with the run kept apart lets the checks look in between: the name is stored at
    // once, while the story stays at event 0 until the dialog has gone.
    tapNamed(dialog(novel), "ButtonOK");
    EXPECT_EQ(game()->getCharacter(1)->getName(), "ユウ");
    EXPECT_EQ(SaveManager::getInstance()->getSaveCommonData()->getHeroName(), "ユウ");
    // Compares pointers, not names: the slot must hold the very character object the game uses, so
    // that a later rename shows in both.
    EXPECT_EQ(slot()->CharacterList.at(1).get(), game()->getCharacter(1));
    EXPECT_EQ(novel->getEventNum(), 0);
    run(1.1f);
    EXPECT_EQ(dialog(novel), nullptr);
    EXPECT_EQ(novel->getEventNum(), 1);
    untilShown(novel);
    // The message was written as "[c no=1]です。", so this also shows that the tag takes the new name
    // when the message is shown.
    EXPECT_EQ(novel->getLabelMessage()->getString(), "ユウです。");
}

TEST_F(NovelSceneDialogsTest, TheBonusDialogGrowsWithItsLinesAndItsButtonStepsOn) {
    struct Case {
        std::vector<std::string> lines;
        // One line gives 360 and each further line adds 60, so three lines give 360 + 2 * 60 =
        // 480.
        float height;
    } cases[] = {{{"一行"}, 360}, {{"一行", "二行"}, 420}, {{"一行", "二行", "三行"}, 480}};
    for (const Case& c : cases) {
        writeScene(1002, {{"bonus_view", c.lines}, {"talk", {"", "after"}}});
        NovelScene* novel = start(1002);
        ASSERT_NE(dialog(novel), nullptr);
        vq::Node* panel = vq::ui::seekNodeByName(dialog(novel), "PanelDialog");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getContentSize().height, c.height);
        auto* text = vq::ui::seekByName<vq::ui::Text>(dialog(novel), "TextMessage");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString().substr(0, 2), "\n\n");
        // The last line is the one looked for, as it would be the first to go missing if the text
        // were cut short.
        EXPECT_NE(text->getString().find(c.lines.back()), std::string::npos);
        answerDialog(novel, "ButtonOK");
        EXPECT_EQ(dialog(novel), nullptr);
        EXPECT_EQ(novel->getEventNum(), 1);
        vq::Director::getInstance()->reset();
    }
}

TEST_F(NovelSceneDialogsTest, TheReviewRequestOffersItsTwoAnswersAndEitherStepsOn) {
    const std::string ownPage = GameSettings::getOtherAppStoreURL(GameSettings::GAMEAPP_SELF);
    struct Case {
        const char* answer;
        // The whole list is compared, so a page opened twice fails as much as one not opened; the
        // cancel button must open none.
        std::vector<std::string> pages;
    } cases[] = {{"ButtonOK", {ownPage}}, {"ButtonCancel", {}}};
    for (const Case& c : cases) {
        const char* answer = c.answer;
        // Made anew for each case, so its list starts empty, and before the scene, so it is in
        // place when the button is tapped.
        StoreHost host;
        writeScene(1003, {{"review_view", {}}, {"talk", {"", "after"}}});
        NovelScene* novel = start(1003);
        ASSERT_NE(dialog(novel), nullptr);
        auto* ok = vq::ui::seekByName<vq::ui::Button>(dialog(novel), "ButtonOK");
        auto* cancel = vq::ui::seekByName<vq::ui::Button>(dialog(novel), "ButtonCancel");
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(ok->getTitleText(), "いいよ");
        EXPECT_EQ(cancel->getTitleText(), "結構です");
        answerDialog(novel, answer);
        EXPECT_EQ(dialog(novel), nullptr) << answer;
        EXPECT_EQ(novel->getEventNum(), 1) << answer;
        EXPECT_EQ(host.links, c.pages) << answer;
        vq::Director::getInstance()->reset();
    }
}

TEST_F(NovelSceneDialogsTest, GotoSceneOpensTheNextSceneBehindItsTransition) {
    writeScene(1005, {{"talk", {"", "next scene"}}});
    struct Case {
        const char* type;
        const char* color;
    } cases[] = {{"1", ""}, {"2", ""}, {"0", "0xff336699"}};
    for (const Case& c : cases) {
        // A leftover entry, so that the check for an empty list below proves that goto_scene
        // cleared it.
        slot()->SceneSelectedList = {"old"};
        writeScene(1004, {{"goto_scene", {"1005", c.type, "0.5", c.color}}});
        start(1004);
        vq::Scene* running = vq::Director::getInstance()->getRunningScene();
        // The transition is looked up after one frame, and well before its 0.5 seconds are over,
        // while it is still the running scene.
        frame();
        running = vq::Director::getInstance()->getRunningScene();
        const std::string type = c.type;
        if (type == "1") {
            EXPECT_NE(dynamic_cast<vq::TransitionTileFade*>(running), nullptr);
        } else if (type == "2") {
            EXPECT_NE(dynamic_cast<vq::TransitionCrossFade*>(running), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<vq::TransitionFade*>(running), nullptr);
        }
        EXPECT_EQ(slot()->getPlayingNovelSceneNo(), 1005);
        EXPECT_EQ(slot()->getPlayingNovelPoint(), "");
        EXPECT_TRUE(slot()->SceneSelectedList.empty());
        // Outlasts the 0.5 seconds of the transition, after which the running scene is the next
        // novel itself.
        run(0.6f);
        NovelScene* next = runningNovel();
        ASSERT_NE(next, nullptr) << c.type;
        EXPECT_EQ(next->getSceneNo(), 1005);
        if (type == "0") {
            // Of "0xff336699" the last three bytes are red, green and blue; the leading ff has no
            // place in a Color3B.
            EXPECT_EQ(next->getLoadingColor(), vq::Color3B(0x33, 0x66, 0x99));
        }
        vq::Director::getInstance()->reset();
    }
}

// The history goes on into the next scene of the same part.
TEST_F(NovelSceneDialogsTest, GotoSceneCarriesTheBacklogIntoTheNextScene) {
    writeScene(1008, {{"talk", {"", "次の場面"}}});
    writeScene(1009, {{"talk", {"[c no=2]", "前の場面"}}, {"goto_scene", {"1008", "2", "0.2"}}});
    NovelScene* first = start(1009);
    untilShown(first);
    tap();
    run(0.5f);
    NovelScene* next = runningNovel();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, first);
    EXPECT_EQ(next->getSceneNo(), 1008);
    // The slot holds the history as the first scene left it, while the new scene's own list
    // already has its first message too. An entry is the speaker's name, a colon and the text, so
    // a message without a speaker starts with the colon.
    EXPECT_EQ(slot()->BackLogList, std::vector<std::string>{"ミオ:前の場面"});
    EXPECT_EQ(next->getBackLogList(), (std::vector<std::string>{"ミオ:前の場面", ":次の場面"}));
}

TEST_F(NovelSceneDialogsTest, EndHandsOverToTheLoadingSceneWithItsNextScene) {
    struct Case {
        const char* target;
        LoadingScene::NextSceneType next;
        const char* adType;
        const char* infoType;
    } cases[] = {{"1", SceneKind::Game, "0", "0"},
                 {"0", SceneKind::Chapter, "1", "3"},
                 {"", SceneKind::Chapter, "0", "2"}};
    for (const Case& c : cases) {
        // The save event gives the slot the point "p" first; without it the empty point checked
        // below would prove nothing. None of the three events waits for a tap, so "end" is reached
        // within start().
        writeScene(1006, {{"playbgm", {"title"}}, {"save", {"p"}}, {"end", {c.target, "0.5", c.adType, c.infoType}}});
        start(1006);
        // The slot leaves the point at once, at the chapter select where a
        // close before the next scene saves brings the player back.
        EXPECT_EQ(slot()->getPlayingNovelPoint(), "");
        EXPECT_EQ(slot()->getEndSceneType(), SaveData::SCENE_CHAPTER);
        run(0.2f);
        EXPECT_NE(runningNovel(), nullptr); // a quarter second passes first
        run(0.1f);
        EXPECT_EQ(AudioManager::getInstance()->getBgmName(), "");
        // By now 0.2 + 0.1 + 0.6 = 0.9 seconds have passed, more than the quarter second and the
        // 0.5 given to "end" together (0.75).
        run(0.6f);
        LoadingScene* loading = LoadingScene::findLayer(vq::Director::getInstance()->getRunningScene());
        ASSERT_NE(loading, nullptr) << c.target;
        EXPECT_EQ(loading->getNextSceneType(), c.next) << c.target;
        EXPECT_EQ(static_cast<int>(loading->getAdType()), std::atoi(c.adType)) << c.target;
        EXPECT_EQ(loading->getInfoType(), std::atoi(c.infoType)) << c.target;
        EXPECT_TRUE(loading->getIsSaved());
        vq::Director::getInstance()->reset();
    }
}

} // namespace

namespace {

class NovelSceneMissingScriptTest : public storytest::NovelSceneTest {};

TEST_F(NovelSceneMissingScriptTest, ASceneWithoutItsScriptGoesBackToTheChapterSelect) {
    // The file exists but breaks off inside its Events array, so it is the parsing that fails, not
    // the search for the file.
    root.write("scenes/scene1007.json", "{ \"SceneNo\": 1007, \"Events\": [ ");
    // Comes after the write and before the start, so that the scene's file is looked up afresh.
    files->purgeCachedEntries();
    start(1007);
    EXPECT_TRUE(log.contains("JSON解析エラー"));
    // The loading scene's preparation runs on a thread of its own: by the time
    // the fades are over it may have ended, and the chapter select is up already.
    LoadingScene* loading = nullptr;
    // Looks after every frame and stops at the first sight of the loading scene, since a single
    // look after a fixed time could come too late. If 90 frames pass without it, the pointer stays
    // null and the assertion below fails.
    for (int i = 0; i < 90 && !loading; ++i) {
        frame();
        loading = LoadingScene::findLayer(vq::Director::getInstance()->getRunningScene());
    }
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getNextSceneType(), SceneKind::Chapter);
}

} // namespace

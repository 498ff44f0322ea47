// A resumed game comes back as it was left: the replay under the loading
// cover rebuilds the stage of the save point, reaches the point with the
// state the scene had there, lets no tap through, and, when it cannot reach
// the point (a script changed since), lifts the cover with a notice instead of
// leaving the player under it.

#include "NovelSceneTestSupport.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "ui/ScreenNotice.h"

#include <algorithm>
#include <functional>

namespace {

using storytest::Ev;
using storytest::NovelSceneTest;

class NovelSceneReplayTest : public NovelSceneTest {
protected:
    // Plays the scene from its start, tapping through each message, until the
    // message text is on screen (the first one after the save point).
    NovelScene* playTo(int sceneNo, const std::string& text) {
        NovelScene* novel = start(sceneNo);
        for (int i = 0; i < 40 && novel->getLabelMessage() && novel->getLabelMessage()->getString() != text; ++i) {
            untilShown(novel);
            tap();
            run(1.0f);
        }
        EXPECT_EQ(shown(novel), text);
        return novel;
    }
    // A later launch: the registry comes back from the slot read from disk.
    NovelScene* relaunch(int sceneNo, const std::string& point) {
        vq::Director::getInstance()->reset();
        AudioManager::getInstance()->stopBgm(0, true);
        SaveManager* saves = SaveManager::getInstance();
        saves->setSaveData(SaveData::create());
        EXPECT_TRUE(saves->readSaveData());
        EXPECT_EQ(slot()->getPlayingNovelPoint(), point);
        game()->_vertsList = slot()->VertsList;
        return start(sceneNo, point);
    }
    static std::string shown(NovelScene* novel) {
        return novel->getLabelMessage() ? novel->getLabelMessage()->getString() : std::string();
    }
    static bool noticeShown() {
        const auto texts = ScreenNotice::getTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("戻れなかった") != std::string::npos; });
    }
};

// What a player sees of the stage, for comparing a resumed stage with the one
// left at the save point.
struct Stage {
    std::string background;
    std::string character;
    float characterOpacity = 0;
    std::vector<std::string> pictures;
    unsigned screen = 0; // colour and opacity of the screen colour, 0xRRGGBBAA
    unsigned fade = 0;
    std::string music;

    static unsigned rgba(vq::Sprite* sprite) {
        if (!sprite) {
            return 0;
        }
        const vq::Color3B c = sprite->getColor();
        return static_cast<unsigned>(c.r) << 24 | static_cast<unsigned>(c.g) << 16 | static_cast<unsigned>(c.b) << 8 |
               sprite->getOpacity();
    }
    static Stage of(NovelScene* novel) {
        Stage stage;
        for (vq::Node* bg : vq::ui::seekNodeByName(novel->getMainNode(), "PanelBg")->getChildren()) {
            if (auto* sprite = dynamic_cast<vq::Sprite*>(bg); sprite && sprite->getTexture()) {
                stage.background = sprite->getTexture()->getPath();
            }
        }
        if (vq::Node* chara = vq::ui::seekNodeByName(novel->getMainNode(), "PanelCharacter")->getChildByName("CharMain")) {
            char place[96];
            std::snprintf(place, sizeof place, "at %.0f,%.0f scale %.2f", static_cast<double>(chara->getPositionX()),
                          static_cast<double>(chara->getPositionY()), static_cast<double>(chara->getScale()));
            stage.character = place;
            stage.characterOpacity = chara->getOpacity();
        }
        for (vq::Node* picture : vq::ui::seekNodeByName(novel->getMainNode(), "PanelPicture")->getChildren()) {
            char place[128];
            std::snprintf(place, sizeof place, "%s at %.0f,%.0f scale %.2f opacity %d", picture->getName().c_str(),
                          static_cast<double>(picture->getPositionX()), static_cast<double>(picture->getPositionY()),
                          static_cast<double>(picture->getScale()), picture->getOpacity());
            stage.pictures.push_back(place);
        }
        stage.screen = rgba(novel->getScreenSprite());
        stage.fade = rgba(novel->getFadeSprite());
        stage.music = AudioManager::getInstance()->getBgmName();
        return stage;
    }
    bool operator==(const Stage& o) const {
        return background == o.background && character == o.character && characterOpacity == o.characterOpacity &&
               pictures == o.pictures && screen == o.screen && fade == o.fade && music == o.music;
    }
};

void PrintTo(const Stage& s, std::ostream* os) {
    *os << "bg " << s.background << ", char " << s.character << " (" << s.characterOpacity << "), pictures";
    for (const auto& p : s.pictures) {
        *os << " [" << p << "]";
    }
    *os << std::hex << ", screen " << s.screen << ", fade " << s.fade << std::dec << ", music " << s.music;
}

TEST_F(NovelSceneReplayTest, TheResumedStageIsTheStageOfTheSavePoint) {
    writeScene(1101, {{"playbgm", {"title", "0"}},
                      {"talk", {"", "はじめ"}},
                      {"bgset", {"station_morning.png"}},
                      {"charset", {"2", "12", "0.4", "true,40,10,0.9"}},
                      {"picset", {"memo", "memo.png", "0.4", "170,250,0.6"}},
                      {"picset", {"gone", "memo.png", "0"}},
                      {"picend", {"gone", "0.3"}},
                      {"screenset", {"0.4", "0x5030205a", "0x00000000", "true"}},
                      {"playbgm", {"game01", "1.0"}},
                      {"talk", {"", "舞台"}},
                      {"save", {"p"}},
                      {"talk", {"", "セーブの後"}}});
    NovelScene* first = playTo(1101, "セーブの後");
    run(1.0f);
    const Stage left = Stage::of(first);
    EXPECT_EQ(left.pictures.size(), 1u);
    EXPECT_EQ(left.music, "game01");

    NovelScene* resumed = relaunch(1101, "p");
    run(1.0f);
    ASSERT_FALSE(resumed->getIsLoadSkip());
    EXPECT_EQ(shown(resumed), "セーブの後");
    EXPECT_EQ(Stage::of(resumed), left);
}

// Timed stage commands turn taps back on when their effect ends; under a
// replay that let a tap in the first moments step past the messages after
// the point, unseen and missing from the history.
TEST_F(NovelSceneReplayTest, TapsWhileTheCoverLiftsLoseNoMessage) {
    const std::vector<std::vector<Ev>> timed = {
        {{"charset", {"2", "12", "0.4", "true,0,0,1"}}},
        {{"charset", {"2", "12", "0.4", "true,0,0,1"}}, {"charend", {"0.3"}}},
        {{"fadeout", {"0.5"}}, {"fadein", {"0.5"}}},
        {{"screenset", {"0.4", "0x5030205a", "0x00000000", "true"}}, {"screenend", {"0.4"}}},
        {{"picset", {"memo", "memo.png", "0.4", "0,0,1"}}, {"picend", {"memo", "0.3"}}},
    };
    for (const auto& commands : timed) {
        SCOPED_TRACE(commands.back().command);
        std::vector<Ev> events{{"talk", {"", "はじめ"}}};
        events.insert(events.end(), commands.begin(), commands.end());
        events.push_back({"save", {"p"}});
        events.push_back({"talk", {"", "一つ目"}});
        events.push_back({"talk", {"", "二つ目"}});
        writeScene(1102, events);
        slot()->BackLogList = {":はじめ"};
        NovelScene* novel = start(1102, "p");
        for (int i = 0; i < 60 && novel->getIsLoadSkip(); ++i) {
            tap();
        }
        run(0.5f);
        EXPECT_FALSE(novel->getIsLoadSkip());
        EXPECT_EQ(shown(novel), "一つ目");
        EXPECT_EQ(novel->getBackLogList(), (std::vector<std::string>{":はじめ", ":一つ目"}));
        vq::Director::getInstance()->reset();
    }
}

// The replay tests each condition with the variables as they stood when the
// scene first passed it, not as they were saved at the point.
TEST_F(NovelSceneReplayTest, ConditionsBeforeThePointSeeTheVariablesOfThatTime) {
    writeScene(1103, {{"if_verts", {"first", "=", "0", "other"}},
                      {"verts_set", {"first", "1"}},
                      {"verts_set", {"later", "7"}},
                      {"talk", {"", "一度目"}},
                      {"save", {"p"}},
                      {"talk", {"", "セーブの後"}},
                      {"label", {"other"}},
                      {"talk", {"", "別の道"}}});
    game()->_vertsList["kept"] = 3;
    playTo(1103, "セーブの後");
    EXPECT_EQ(slot()->EntryVertsList, (std::map<std::string, int>{{"kept", 3}}));
    EXPECT_EQ(slot()->PlayingNovelMessageCount, 1);

    NovelScene* resumed = relaunch(1103, "p");
    EXPECT_EQ(game()->_vertsList, (std::map<std::string, int>{{"first", 1}, {"kept", 3}, {"later", 7}}));
    run(0.5f);
    EXPECT_FALSE(resumed->getIsLoadSkip());
    EXPECT_EQ(resumed->getLoadingSprite()->getOpacity(), 0);
    EXPECT_EQ(shown(resumed), "セーブの後");
    EXPECT_EQ(game()->_vertsList, (std::map<std::string, int>{{"first", 1}, {"kept", 3}, {"later", 7}}));
    EXPECT_FALSE(noticeShown());
    // The next save point keeps the same entry state.
    EXPECT_EQ(slot()->EntryVertsList, (std::map<std::string, int>{{"kept", 3}}));
}

// Where the replay cannot reach its point, the cover lifts all the same, with
// a notice, and the player goes on from where the replay stands.
TEST_F(NovelSceneReplayTest, AReplayThatCannotReachItsPointLiftsTheCoverWithANotice) {
    struct Case {
        const char* name;
        std::vector<Ev> saved;   // the script the game was saved with
        std::vector<Ev> resumed; // the script it is resumed with
        bool oldSave;            // saved by a build that kept no entry state
        const char* shownAfter;  // the message on screen once the cover is gone ("" none)
    };
    const std::vector<Ev> plain{{"talk", {"", "一"}}, {"save", {"p"}}, {"talk", {"", "二"}}};
    const std::vector<Case> cases = {
        {"a message written before the point since", plain,
         {{"talk", {"", "一"}}, {"talk", {"", "書き足し"}}, {"save", {"p"}}, {"talk", {"", "二"}}}, false, "書き足し"},
        {"the path now jumps past the point", plain,
         {{"talk", {"", "一"}}, {"goto", {"past"}}, {"save", {"p"}}, {"label", {"past"}}, {"talk", {"", "先"}},
          {"talk", {"", "もっと先"}}},
         false, "先"},
        {"the path now runs off the end", plain, {{"talk", {"", "一"}}, {"goto", {"past"}}, {"save", {"p"}}, {"label", {"past"}}},
         false, "一"},
        {"an old save whose condition reads the point's variables",
         {{"if_verts", {"first", "=", "0", "other"}}, {"verts_set", {"first", "1"}}, {"talk", {"", "一"}},
          {"save", {"p"}}, {"talk", {"", "二"}}, {"label", {"other"}}},
         {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenNotice::getTexts(); // nothing from an earlier case counts
        game()->_vertsList.clear();
        writeScene(1104, c.saved);
        playTo(1104, "二");
        if (c.oldSave) {
            slot()->EntryVertsList.reset();
            slot()->PlayingNovelMessageCount = -1;
            SaveManager::getInstance()->writeSaveData();
        }
        if (!c.resumed.empty()) {
            writeScene(1104, c.resumed);
        }
        NovelScene* resumed = relaunch(1104, "p");
        run(3.0f);
        EXPECT_FALSE(resumed->getIsLoadSkip());
        EXPECT_EQ(resumed->getLoadingSprite()->getOpacity(), 0);
        EXPECT_TRUE(resumed->getIsTouchEnable());
        EXPECT_TRUE(noticeShown());
        EXPECT_EQ(shown(resumed), c.shownAfter);
        EXPECT_TRUE(log.contains("stops at event"));
        vq::Director::getInstance()->reset();
        run(5.0f); // the notice goes
    }
}

// What the commands marked "not during replay" did is in the saved state
// already; the replay must not do it again.
TEST_F(NovelSceneReplayTest, TheReplayDoesNotRepeatWhatIsSavedAlready) {
    struct Case {
        Ev command;
        std::function<void()> undo;   // takes the effect back after the first play
        std::function<bool()> redone; // the effect came back with the replay
    };
    const std::vector<Case> cases = {
        {{"chapter_state", {"501", "3"}}, [] { game()->_chapterUnlockedList.erase(501); },
         [] { return game()->_chapterUnlockedList.count(501) != 0; }},
        {{"save_selected", {"77"}}, [] { game()->removeSelectedNum(77); }, [] { return game()->isExistSelectedNum(77); }},
        {{"save_selected", {"78", "false"}}, [] { game()->addSelectedNum(78); },
         [] { return !game()->isExistSelectedNum(78); }},
        {{"award_get", {"121"}},
         [] {
             game()->_awardStateList.erase(121);
             if (const auto it = game()->_awardList.find(121); it != game()->_awardList.end()) {
                 it->second->state = AwardData::AWARD_STATE_LOCKED;
             }
         },
         [] { return game()->_awardStateList.count(121) != 0; }},
        {{"drink_get", {"2"}}, [] { game()->setDrinkCount(0); }, [] { return game()->getDrinkCount() != 0; }},
        {{"analytics", {"カテゴリ", "再生", "ラベル", "1"}}, [this] { log.clear(); },
         [this] { return log.contains("analytics: event カテゴリ / 再生 / ラベル / 1"); }},
    };
    game()->readAwardsFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.command + " " + c.command.args[0]);
        writeScene(1105, {c.command, {"talk", {"", "一"}}, {"save", {"p"}}, {"talk", {"", "二"}}});
        playTo(1105, "二");
        EXPECT_TRUE(c.redone());
        c.undo();
        ASSERT_FALSE(c.redone());
        relaunch(1105, "p");
        run(0.5f);
        EXPECT_EQ(shown(runningNovel()), "二");
        EXPECT_FALSE(c.redone());
        vq::Director::getInstance()->reset();
    }
    // The name input is not asked again either; the replay passes it.
    writeScene(1106, {{"input_name", {}}, {"talk", {"", "一"}}, {"save", {"p"}}, {"talk", {"", "二"}}});
    NovelScene* resumed = start(1106, "p");
    run(0.5f);
    EXPECT_EQ(resumed->getChildByName("DialogLayer"), nullptr);
    EXPECT_EQ(shown(resumed), "二");
}

// "save_clear" writes where play goes next together with the clear: a close
// in the fade and the loading scene that follow does not bring the part back
// from its first line.
TEST_F(NovelSceneReplayTest, ClearingAPartNamesTheNextPartAtOnce) {
    struct Case {
        Ev leave;
        SaveData::SceneType sceneType; // where a continue then goes
        int sceneNo;
    };
    const std::vector<Case> cases = {
        {{"end", {"1", "1.0", "0", "0"}}, SaveData::SCENE_CHAPTER, 1108},
        {{"end", {"0", "1.5", "0", "0"}}, SaveData::SCENE_CHAPTER, 1108},
        {{"goto_scene", {"1109", "0", "1.0"}}, SaveData::SCENE_NOVEL_FIRST, 1109},
    };
    writeScene(1109, {{"talk", {"", "次の場面"}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave.command + " " + c.leave.args[0]);
        writeScene(1108, {{"talk", {"", "一"}},
                          {"save", {"p"}},
                          {"talk", {"", "二"}},
                          {"chapter_state", {"1108", "9"}},
                          {"save_clear", {}},
                          {"wait", {"1"}}, // a moment between the clear and the leaving, to look at the save
                          c.leave});
        game()->setSceneType(SaveData::SCENE_NOVEL_FIRST);
        slot()->setEndSceneType(SaveData::SCENE_NOVEL_FIRST);
        NovelScene* novel = playTo(1108, "二");
        tap();
        EXPECT_EQ(novel->getEventNum(), 5);
        SaveManager::getInstance()->setSaveData(SaveData::create());
        ASSERT_TRUE(SaveManager::getInstance()->readSaveData());
        EXPECT_EQ(slot()->getPlayingNovelPoint(), "");
        EXPECT_EQ(slot()->getEndSceneType(), c.sceneType);
        EXPECT_EQ(slot()->getPlayingNovelSceneNo(), c.sceneNo);
        vq::Director::getInstance()->reset();
    }
}

// A non-blocking effect script leaves taps on; a tap steps on to the next
// message, and the end of the effects must not step on once more.
TEST_F(NovelSceneReplayTest, TheEndOfANonBlockingScriptStepsOnOnlyFromItsOwnEvent) {
    writeScene(1107, {{"talk", {"", "一"}},
                      {"script", {"[w time=1]", "false"}},
                      {"talk", {"", "二"}},
                      {"talk", {"", "三"}}});
    NovelScene* novel = start(1107);
    untilShown(novel);
    tap();
    EXPECT_EQ(novel->getEventNum(), 1);
    tap();
    EXPECT_EQ(shown(novel), "二");
    run(1.5f);
    EXPECT_EQ(shown(novel), "二");
    EXPECT_EQ(novel->getEventNum(), 2);

    // Left alone, the script steps on by itself when its effects end.
    vq::Director::getInstance()->reset();
    novel = start(1107);
    untilShown(novel);
    tap();
    run(1.5f);
    EXPECT_EQ(shown(novel), "二");
}

} // namespace

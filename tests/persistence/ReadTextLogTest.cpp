// The messages already read and the story play options of the common save:
// compact runs, their limits, hostile stored forms, and the new keys that
// older saves lack.
#include "SaveTestSupport.h"

#include "persistence/ReadTextLog.h"

using savetest::SaveTest;

namespace {

using Runs = std::vector<ReadTextLog::Run>;

// Checks how read messages are kept for each scene as sorted runs of event numbers, both ends
// included, with neighbours joined. Marks and stored text are two ways into the same runs:
// markRead adds one event, parseScene reads a text such as "0-12,15", and formatRuns writes it
// back. The limits on events, runs and scenes are tested on the log alone. The last test then
// takes the log and the play options through SaveManager, by file and by altered dictionaries.
TEST(ReadTextLog, MarkedEventsMeltIntoRuns) {
    struct Case {
        std::vector<int> marked;
        Runs runs;
    } cases[] = {
        {{0, 1, 2, 3}, {{0, 3}}},
        {{3, 2, 1, 0}, {{0, 3}}},
        {{0, 2, 4}, {{0, 0}, {2, 2}, {4, 4}}},
        {{0, 2, 4, 1, 3}, {{0, 4}}},
        {{10, 5, 5, 10}, {{5, 5}, {10, 10}}},
        {{-1, ReadTextLog::MAX_EVENT_INDEX, 7}, {{7, 7}}},
    };
    for (const Case& c : cases) {
        ReadTextLog log;
        for (int index : c.marked) {
            // Marks 0, 2, 4 give three single runs; 1 then joins the first two into 0-2, and 3
            // joins that with 4 into 0-4. Marking an event twice changes nothing.
            log.markRead(101, index);
        }
        // Each case has at least one valid mark, so the scene must exist even where other marks
        // were refused.
        ASSERT_NE(log.runsOf(101), nullptr);
        EXPECT_EQ(*log.runsOf(101), c.runs);
        for (int index : c.marked) {
            // MAX_EVENT_INDEX itself is already out of range; the last valid event is one below
            // it.
            EXPECT_EQ(log.isRead(101, index), index >= 0 && index < ReadTextLog::MAX_EVENT_INDEX);
        }
        EXPECT_FALSE(log.isRead(102, c.marked.front()));
    }
}

TEST(ReadTextLog, StoredFormsReadBackAndHostileOnesAreLeftOut) {
    struct Case {
        const char* text;
        bool clean;
        Runs runs;
    } cases[] = {
        {"0-12,15,20-31", true, {{0, 12}, {15, 15}, {20, 31}}},
        {"", true, {}},
        {"5-3,7", false, {{7, 7}}},
        {"x,2-,4", false, {{4, 4}}},
        {"-5,9999999999,3", false, {{3, 3}}},
        {"1-1000000000", false, {}},
        {"4-6,5-9", true, {{4, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReadTextLog log;
        // Clean means that no piece was dropped. "5-3,7" loses its reversed piece and keeps 7,
        // while the overlap in "4-6,5-9" counts as clean and melts into 4-9. A range that ends
        // past the limit is dropped whole, not shortened.
        EXPECT_EQ(log.parseScene(1, c.text), c.clean);
        const Runs* runs = log.runsOf(1);
        // A scene without a single valid run may have no list at all, which counts as empty here.
        EXPECT_EQ(runs ? *runs : Runs{}, c.runs);
        if (runs) {
            // What is written reads back the same.
            ReadTextLog again;
            EXPECT_TRUE(again.parseScene(1, ReadTextLog::formatRuns(*runs)));
            EXPECT_EQ(*again.runsOf(1), *runs);
        }
    }
}

TEST(ReadTextLog, StaysWithinItsLimits) {
    ReadTextLog log;
    for (int i = 0; i < ReadTextLog::MAX_RUNS_PER_SCENE; ++i) {
        // Even numbers never touch, so each mark opens a run of its own until the limit is
        // reached.
        ASSERT_TRUE(log.markRead(1, i * 2));
    }
    EXPECT_FALSE(log.markRead(1, ReadTextLog::MAX_RUNS_PER_SCENE * 2 + 10)); // a new run past the limit
    // Event 1 joins 0 and 2 into one run, so the number of runs falls and the limit does not stand
    // in the way.
    EXPECT_TRUE(log.markRead(1, 1));                                         // closing a gap still works
    // Scene 1 is already in use, so starting at 2 fills the log to exactly MAX_SCENES.
    for (int scene = 2; scene <= ReadTextLog::MAX_SCENES; ++scene) {
        ASSERT_TRUE(log.markRead(scene, 0));
    }
    EXPECT_FALSE(log.markRead(ReadTextLog::MAX_SCENES + 1, 0));
    EXPECT_EQ(log.sceneCount(), static_cast<size_t>(ReadTextLog::MAX_SCENES));
}

class PlayOptionsSave : public SaveTest {};

TEST_F(PlayOptionsSave, NewKeysRoundTripAndOlderSavesReadAsDefaults) {
    SaveManager* saves = SaveManager::getInstance();
    saves->setSaveCommonData(SaveCommonData::create());
    SaveCommonData* record = saves->getSaveCommonData();
    // The values are given by position, so adding or moving a field in PlayOptions shifts them.
    record->PlayOptionList = PlayOptions{0.9f, 0.1f, 0.4f, false, false, PlayOptions::TEXT_SIZE_LARGE, "en"};
    // The end of the range is included: 40 must read as read below, and 41 must not.
    record->ReadTextList.markRange(101, 0, 40);
    record->ReadTextList.markRead(205, 3);
    ASSERT_TRUE(saves->writeCommonData());

    SaveManager::deleteInstance();
    ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
    const SaveCommonData* back = SaveManager::getInstance()->getSaveCommonData();
    EXPECT_FLOAT_EQ(back->PlayOptionList.textSpeed, 0.9f);
    EXPECT_FLOAT_EQ(back->PlayOptionList.autoSpeed, 0.1f);
    EXPECT_FLOAT_EQ(back->PlayOptionList.windowOpacity, 0.4f);
    EXPECT_FALSE(back->PlayOptionList.skipUnread);
    EXPECT_EQ(back->PlayOptionList.textSize, PlayOptions::TEXT_SIZE_LARGE);
    EXPECT_EQ(back->PlayOptionList.language, "en");
    EXPECT_FALSE(back->PlayOptionList.rollback);
    EXPECT_TRUE(back->ReadTextList.isRead(101, 40));
    EXPECT_FALSE(back->ReadTextList.isRead(101, 41));
    EXPECT_TRUE(back->ReadTextList.isRead(205, 3));

    // A save of the first format has none of the keys; a hostile one has odd values.
    vq::ValueMap old = SaveManager::getInstance()->buildCommonDictionary(0);
    for (const char* key : {"ConfigTextSpeed", "ConfigAutoSpeed", "ConfigWindowOpacity", "ConfigSkipUnread",
                            "ConfigLanguage", "ConfigRollback", "ReadTextList"}) {
        old.erase(key);
    }
    // The large text and the read marks would otherwise still be in the record when the old
    // dictionary is applied.
    SaveManager::deleteInstance();
    SaveManager::getInstance()->setSaveCommonData(SaveCommonData::create());
    EXPECT_TRUE(SaveManager::getInstance()->applyCommonDictionary(old));
    // Compared with a default PlayOptions rather than with fixed numbers, so a changed default
    // needs no change here.
    const PlayOptions defaults;
    const SaveCommonData* fresh = SaveManager::getInstance()->getSaveCommonData();
    EXPECT_EQ(fresh->PlayOptionList.skipUnread, defaults.skipUnread);
    EXPECT_EQ(fresh->PlayOptionList.rollback, defaults.rollback);
    EXPECT_FLOAT_EQ(fresh->PlayOptionList.windowOpacity, defaults.windowOpacity);
    EXPECT_TRUE(fresh->ReadTextList.empty());
    EXPECT_EQ(fresh->PlayOptionList.language, ""); // no choice made: the system's locale decides

    vq::ValueMap hostile = old;
    // Numbers out of range are brought to the nearest end: 40 becomes 1, and -3 becomes 0.
    hostile["ConfigTextSpeed"] = vq::Value(40.0f);
    hostile["ConfigWindowOpacity"] = vq::Value(-3.0f);
    hostile["ConfigLanguage"] = vq::Value("../../etc");
    // Scene 101 keeps its good run 0-3 and has the rest logged under its own key; scene 7 holds a
    // list where a text belongs.
    hostile["ReadTextList"] = vq::Value(vq::ValueMap{{"101", vq::Value("0-3,zz")}, {"7", vq::Value(vq::ValueVector{})}});
    vqtest::LogCapture log;
    // Goes into the same record that fresh points to, so the checks below see the result directly.
    SaveManager::getInstance()->applyCommonDictionary(hostile);
    EXPECT_FLOAT_EQ(fresh->PlayOptionList.textSpeed, 1.0f);
    EXPECT_FLOAT_EQ(fresh->PlayOptionList.windowOpacity, 0.0f);
    EXPECT_TRUE(fresh->ReadTextList.isRead(101, 3));
    EXPECT_TRUE(log.contains("ReadTextList/101"));
    // A refused language falls back to the empty text, the same as no choice made.
    EXPECT_EQ(fresh->PlayOptionList.language, "");
    EXPECT_TRUE(log.contains("ConfigLanguage"));
}

} // namespace

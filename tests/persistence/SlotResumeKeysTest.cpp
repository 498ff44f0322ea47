// The slot keys a resume replays by: the variables the scene was entered
// with and the messages before the save point. Saves from before them load
// and read them as unknown; a value of the wrong kind is unknown too.

#include "SaveTestSupport.h"

namespace {

using savetest::SaveTest;
using vq::Value;
using vq::ValueMap;

class SlotResumeKeys : public SaveTest {};

TEST_F(SlotResumeKeys, RoundTripAndAbsentInOlderSaves) {
    SaveManager* saves = SaveManager::getInstance();
    SaveData* record = SaveData::create();
    record->setPlayingNovelPoint("p");
    record->VertsList = {{"first", 1}};
    record->EntryVertsList = std::map<std::string, int>{{"kept", 3}, {"名前", -2}};
    record->PlayingNovelMessageCount = 12;
    saves->setSaveData(record);
    ASSERT_TRUE(saves->writeSaveData());
    const ValueMap stored = readArchive(1);
    ASSERT_TRUE(stored.count("EntryVertsList"));
    EXPECT_EQ(stored.at("PlayingNovelMessageCount").asInt(), 12);

    SaveManager::deleteInstance();
    saves = SaveManager::getInstance();
    ASSERT_TRUE(saves->readSaveData());
    EXPECT_EQ(saves->getSaveData()->EntryVertsList, (std::map<std::string, int>{{"kept", 3}, {"名前", -2}}));
    EXPECT_EQ(saves->getSaveData()->PlayingNovelMessageCount, 12);

    // Unknown values are not written, so an older build reads the slot as it always did.
    saves->getSaveData()->EntryVertsList.reset();
    saves->getSaveData()->PlayingNovelMessageCount = -1;
    ASSERT_TRUE(saves->writeSaveData());
    EXPECT_EQ(readArchive(1).count("EntryVertsList"), 0u);
    EXPECT_EQ(readArchive(1).count("PlayingNovelMessageCount"), 0u);
}

TEST_F(SlotResumeKeys, OlderAndDamagedValuesReadAsUnknown) {
    struct Case {
        const char* name;
        ValueMap extra;
        bool entryKnown;
        int count;
    };
    const Case cases[] = {
        {"a save from before the keys", {}, false, -1},
        {"both present", {{"EntryVertsList", ValueMap{{"a", Value(1)}}}, {"PlayingNovelMessageCount", Value(4)}}, true, 4},
        {"a negative count", {{"PlayingNovelMessageCount", Value(-7)}}, false, -1},
        {"a list for the entry variables", {{"EntryVertsList", vq::ValueVector{Value(1)}}}, false, -1},
        {"a dictionary for the count", {{"PlayingNovelMessageCount", ValueMap{}}}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap dict{{"PlayingNovelSceneNo", Value(101)}, {"PlayingNovelPoint", Value("p")},
                      {"VertsList", ValueMap{{"a", Value(2)}}}};
        dict.insert(c.extra.begin(), c.extra.end());
        startOver();
        putArchive(1, dict);
        SaveManager* saves = SaveManager::getInstance();
        ASSERT_TRUE(saves->readSaveData());
        const SaveData* slot = saves->getSaveData();
        EXPECT_EQ(slot->getPlayingNovelPoint(), "p");
        EXPECT_EQ(slot->VertsList, (std::map<std::string, int>{{"a", 2}}));
        EXPECT_EQ(slot->EntryVertsList.has_value(), c.entryKnown);
        EXPECT_EQ(slot->PlayingNovelMessageCount, c.count);
    }
}

// The exact position kept on closing: written only when there is one, read
// as it stands (the story judges it); anything but a text is none.
TEST_F(SlotResumeKeys, TheClosingPositionRoundTripsAndIsAbsentOtherwise) {
    SaveManager* saves = SaveManager::getInstance();
    SaveData* record = SaveData::create();
    record->StoryPosition = "vqpos 1\nscene 101\nlog 100%25\n";
    saves->setSaveData(record);
    ASSERT_TRUE(saves->writeSaveData());
    SaveManager::deleteInstance();
    saves = SaveManager::getInstance();
    ASSERT_TRUE(saves->readSaveData());
    EXPECT_EQ(saves->getSaveData()->StoryPosition, "vqpos 1\nscene 101\nlog 100%25\n");

    saves->getSaveData()->StoryPosition.clear();
    ASSERT_TRUE(saves->writeSaveData());
    EXPECT_EQ(readArchive(1).count("StoryPosition"), 0u);

    for (const Value& odd : {Value(12), Value(ValueMap{})}) {
        startOver();
        putArchive(1, ValueMap{{"PlayingNovelSceneNo", Value(101)}, {"StoryPosition", odd}});
        ASSERT_TRUE(SaveManager::getInstance()->readSaveData());
        EXPECT_EQ(SaveManager::getInstance()->getSaveData()->StoryPosition, "");
    }
}

} // namespace

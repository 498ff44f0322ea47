/*
 * Runs SaveManager against real archives in the test save folder, with number 0 holding the common
 * save and the higher numbers holding slot saves. A test either puts a prepared dictionary on disk
 * or lets the manager write one, then checks the record in memory, the archive read back, the
 * folder's file names or the log. The manager is a singleton that keeps its records between calls,
 * so a test deletes the instance when the values it checks must come from disk. Slot saves also
 * reach into GameManager's members, which therefore have to be registered before a slot is read or
 * written.
 */
#include "SaveTestSupport.h"

#include <ctime>

using savetest::SaveTest;
using savetest::addMembers;
using vq::Value;
using vq::ValueMap;
using vq::ValueVector;

namespace {

// A common dictionary in which every key holds something other than its default.
ValueMap fullCommonDictionary() {
    // NovelSelectedList is unsorted and holds 7 twice, so a reader that sorted it or dropped
    // duplicates would fail the comparisons. Development "21" leaves out ClearCount, which has to
    // come back as 0. The fractions, such as 0.25 and 12345.25, are exact in binary, which lets
    // the tests compare them with plain equality. GameVersion is 2 here, while a write stores 3.
    return ValueMap{
        {"GameVersion", Value(2)},
        {"StartDateTime", Value(1700000000)},
        {"LastDateTime", Value(1700003600)},
        {"PlayTime", Value(12345.25)},
        {"HeroName", Value("たろう & <b>")},
        {"DrinkCount", Value(4)},
        {"KataCount", Value(1001)},
        {"TanCount", Value(999)},
        {"CriticalCount", Value(151)},
        {"VideoEndTime", Value(1700001000)},
        {"ConfigBgmVolume", Value(0.25)},
        {"ConfigSeVolume", Value(1.0)},
        {"ConfigVoiceVolume", Value(0.0)},
        {"ConfigFlashDisabled", Value(true)},
        {"ConfigHighPerformance", Value(true)},
        {"NovelSelectedList", ValueVector{Value(7), Value(3), Value(7)}},
        {"ChapterUnlockedList", ValueMap{{"101", Value(9)}, {"102", Value(4)}, {"1101", Value(2)}}},
        {"GameClearList", ValueMap{{"1", ValueMap{{"ChallengeCount", Value(3)}, {"ClearCount", Value(1)}}},
                                   {"21", ValueMap{{"ChallengeCount", Value(1)}}}}},
        {"AwardStateList", ValueMap{{"101", Value(9)}, {"171", Value(7)}}},
    };
}

} // namespace

TEST_F(SaveTest, FirstLaunchWritesTheDefaultCommonSave) {
    // The test mode decides which chapter part is open at first launch: mode 0 opens "101" and
    // mode 1 opens "901", each with state 2.
    const struct {
        int testMode;
        const char* firstPart;
    } cases[] = {{0, "101"}, {1, "901"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testMode);
        // Both leftovers of the previous pass have to go. An old instance would still hold its
        // record, and the old file would let the read below succeed.
        SaveManager::deleteInstance();
        vq::FileUtils::removeFile(archivePath(0));
        // TEST_MODE is shared by the whole program, so it is put back as soon as the write is
        // done. Only EXPECT checks stand in between, because a failing ASSERT would return from
        // the test before the old value is restored.
        const int savedMode = GameSettings::TEST_MODE;
        GameSettings::TEST_MODE = c.testMode;
        SaveManager* saves = SaveManager::getInstance();
        {
            vqtest::LogCapture log;
            EXPECT_FALSE(saves->readCommonData());
            // The text has to match the manager's message letter for letter, including the
            // spelling of its last word.
            EXPECT_TRUE(log.contains(archivePath(0) + " is not found or read faild."));
            // A failed common read leaves no record at all, whereas a failed slot read leaves a
            // fresh empty one.
            EXPECT_EQ(saves->getSaveCommonData(), nullptr);
        }
        // StartDateTime holds whole seconds taken during the write. Reading the clock on both
        // sides gives inclusive bounds, so the check holds even if the second changes in between.
        const int before = static_cast<int>(std::time(nullptr));
        // With no record set, the write itself makes the first-launch values. They differ from a
        // plain SaveCommonData::create(), whose hero name is empty and whose chapter list has no
        // entries.
        EXPECT_TRUE(saves->writeCommonData());
        GameSettings::TEST_MODE = savedMode;
        const int after = static_cast<int>(std::time(nullptr));

        const ValueMap dict = readArchive(0);
        EXPECT_EQ(dict.at("HeroName"), Value("僕"));
        EXPECT_EQ(dict.at("GameVersion"), Value(3));
        EXPECT_GE(dict.at("StartDateTime").asInt(), before);
        EXPECT_LE(dict.at("StartDateTime").asInt(), after);
        EXPECT_EQ(dict.at("ConfigBgmVolume").asFloat(), 0.5f);
        // 0.6 has no exact binary form, so both sides are compared as float; a double read from
        // the file would not equal 0.6f.
        EXPECT_EQ(dict.at("ConfigSeVolume").asFloat(), 0.6f);
        EXPECT_EQ(dict.at("ConfigVoiceVolume").asFloat(), 0.6f);
        // Comparing the whole map also proves that no second part was opened.
        EXPECT_EQ(dict.at("ChapterUnlockedList"), Value(ValueMap{{c.firstPart, Value(2)}}));
        // The exact list shows that the write leaves no temporary or plain file beside the
        // archive.
        EXPECT_EQ(saveFiles(), std::vector<std::string>{"save000.sav"});
    }
}

TEST_F(SaveTest, CommonSaveRoundTripsEveryField) {
    // The data goes from file to record, back to a file, and then into a second manager's record.
    // A field that either the reader or the writer loses is therefore caught.
    putArchive(0, fullCommonDictionary());
    SaveManager* saves = SaveManager::getInstance();
    ASSERT_TRUE(saves->readCommonData());
    ASSERT_TRUE(saves->writeCommonData());
    // Without a new instance, the second read could pass on values still in memory from the first
    // one.
    SaveManager::deleteInstance();
    saves = SaveManager::getInstance();
    ASSERT_TRUE(saves->readCommonData());

    const SaveCommonData* record = saves->getSaveCommonData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(saves->getGameVersion(), 3); // written anew by this version
    EXPECT_EQ(record->getStartDateTime(), 1700000000);
    EXPECT_EQ(record->getLastDateTime(), 1700003600);
    EXPECT_EQ(record->getPlayTime(), 12345.25);
    EXPECT_EQ(record->getHeroName(), "たろう & <b>");
    EXPECT_EQ(record->getDrinkCount(), 4);
    EXPECT_EQ(record->getKataCount(), 1001);
    EXPECT_EQ(record->getTanCount(), 999);
    EXPECT_EQ(record->getCriticalCount(), 151);
    EXPECT_EQ(record->getVideoEndTime(), 1700001000);
    EXPECT_EQ(record->getConfigBgmVolume(), 0.25f);
    EXPECT_EQ(record->getConfigSeVolume(), 1.0f);
    EXPECT_EQ(record->getConfigVoiceVolume(), 0.0f);
    EXPECT_TRUE(record->getConfigFlashDisabled());
    EXPECT_TRUE(record->getConfigHighPerformance());
    EXPECT_EQ(record->NovelSelectedList, (std::vector<int>{7, 3, 7}));
    EXPECT_EQ(record->ChapterUnlockedList, (std::map<int, int>{{101, 9}, {102, 4}, {1101, 2}}));
    // The file has no ClearCount for development 21, yet the record holds both counts, the absent
    // one as 0.
    const SaveCommonData::GameClearMap clears{{1, {{"ChallengeCount", 3}, {"ClearCount", 1}}},
                                              {21, {{"ChallengeCount", 1}, {"ClearCount", 0}}}};
    EXPECT_EQ(record->GameClearList, clears);
    // The stored numbers become enum values: 9 reads as AWARD_STATE_OBTAINED and 7 as
    // AWARD_STATE_UNLOCKED.
    EXPECT_EQ(record->AwardStateList, (SaveCommonData::AwardStateMap{{101, AwardData::AWARD_STATE_OBTAINED},
                                                                     {171, AwardData::AWARD_STATE_UNLOCKED}}));
}

TEST_F(SaveTest, ListKeysAreWrittenAsDecimalTextAndReadOnlyWhenWhollyDecimal) {
    SaveManager* saves = SaveManager::getInstance();
    // A record has to be set first, since a write without one would store the first-launch
    // defaults.
    saves->setSaveCommonData(SaveCommonData::create());
    saves->getSaveCommonData()->ChapterUnlockedList = {{101, 2}, {-5, 9}};
    saves->getSaveCommonData()->AwardStateList = {{161, AwardData::AWARD_STATE_LOCKED}};
    ASSERT_TRUE(saves->writeCommonData());
    const ValueMap dict = readArchive(0);
    // The integer keys turn into decimal text, with a minus sign for negative ones, because the
    // keys of a ValueMap are strings.
    EXPECT_EQ(dict.at("ChapterUnlockedList"), Value(ValueMap{{"101", Value(2)}, {"-5", Value(9)}}));
    EXPECT_EQ(dict.at("AwardStateList"), Value(ValueMap{{"161", Value(3)}}));

    // Read as their leading integer, " 12ab" and "x7" would come back as "12" and "0"; "0102" is 102.
    putArchive(0, ValueMap{{"ChapterUnlockedList", ValueMap{{"101", Value(2)},
                                                            {" 12ab", Value(3)},
                                                            {"x7", Value(4)},
                                                            {"0102", Value(5)},
                                                            {"102", Value(3)},
                                                            {"-5", Value(9)}}}});
    vqtest::LogCapture log;
    ASSERT_TRUE(saves->readCommonData());
    // Keys "0102" and "102" both mean part 102, with states 5 and 3, and the result is 5. Taking
    // the greater state makes the outcome independent of which key is visited first. The key "-5"
    // counts as wholly decimal, so it is read back too.
    EXPECT_EQ(saves->getSaveCommonData()->ChapterUnlockedList, (std::map<int, int>{{-5, 9}, {101, 2}, {102, 5}}))
        << "of two keys for one part the greater state is kept";
    for (const char* key : {" 12ab", "x7"}) {
        EXPECT_TRUE(log.contains(std::string("\"ChapterUnlockedList/") + key +
                                 "\" is not a decimal number; the entry is left out"))
            << key;
    }
    // Unlike the two keys above, one with leading zeros is still used; the log only notes how it
    // was read.
    EXPECT_TRUE(
        log.contains("\"ChapterUnlockedList/0102\" holds \"0102\", a key with leading zeros; it is read as 102"));
}

TEST_F(SaveTest, AbsentListsAreKeptAndPresentOnesReplaced) {
    // Each case pairs a file with the lists expected after reading it. A key that is absent keeps
    // the list already in the record, while a key that is present but empty clears it. In "text
    // values" the state is the string "7", which has to convert to the same state as the number 7.
    const struct {
        const char* what;
        ValueMap dict;
        SaveCommonData::AwardStateMap awards;
        std::vector<int> selected;
    } cases[] = {
        {"no award list", ValueMap{{"HeroName", Value("a")}}, {{5, AwardData::AWARD_STATE_SECRET}}, {1, 2}},
        {"empty award list", ValueMap{{"AwardStateList", ValueMap{}}}, {}, {1, 2}},
        {"empty selected list", ValueMap{{"NovelSelectedList", ValueVector{}}}, {{5, AwardData::AWARD_STATE_SECRET}}, {}},
        {"text values", ValueMap{{"AwardStateList", ValueMap{{"8", Value("7")}}}},
         {{8, AwardData::AWARD_STATE_UNLOCKED}}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveManager* saves = SaveManager::getInstance();
        // The manager lives through all the passes, so each pass sets a new record. Otherwise the
        // lists read in one case would be the starting point of the next.
        saves->setSaveCommonData(SaveCommonData::create());
        saves->getSaveCommonData()->AwardStateList = {{5, AwardData::AWARD_STATE_SECRET}};
        saves->getSaveCommonData()->NovelSelectedList = {1, 2};
        putArchive(0, c.dict);
        // The read starts from what the manager already holds, which is how the award 5 and the
        // selection {1, 2} can outlive a file that does not mention them.
        ASSERT_TRUE(saves->readCommonData());
        EXPECT_EQ(saves->getSaveCommonData()->AwardStateList, c.awards);
        EXPECT_EQ(saves->getSaveCommonData()->NovelSelectedList, c.selected);
    }
}

TEST_F(SaveTest, EmptyDevelopmentResultsAreSkipped) {
    // Entry "1" is an empty map and "2" an empty string, and neither produces a result, not even
    // one with zero counts. Entry "3" has one of its two counts, which is enough to keep it, with
    // ChallengeCount filled in as 0.
    putArchive(0, ValueMap{{"GameClearList", ValueMap{{"1", ValueMap{}},
                                                      {"2", Value("")},
                                                      {"3", ValueMap{{"ClearCount", Value(2)}}}}}});
    SaveManager* saves = SaveManager::getInstance();
    ASSERT_TRUE(saves->readCommonData());
    EXPECT_EQ(saves->getSaveCommonData()->GameClearList,
              (SaveCommonData::GameClearMap{{3, {{"ChallengeCount", 0}, {"ClearCount", 2}}}}));
}

TEST_F(SaveTest, AnotherPasswordCountsAsMissingAndIsKeptAside) {
    putArchive(0, fullCommonDictionary(), "AnotherPassword12345");
    // The bytes are taken before the manager touches the file, so that the copy kept aside can be
    // compared with them exactly.
    const std::string original = bytesOf(archivePath(0));
    SaveManager* saves = SaveManager::getInstance();
    vqtest::LogCapture log;
    EXPECT_FALSE(saves->readCommonData());
    // To the caller, an archive under another password looks just like a missing one: the same
    // message, a false result and no record.
    EXPECT_TRUE(log.contains(archivePath(0) + " is not found or read faild."));
    EXPECT_EQ(saves->getSaveCommonData(), nullptr);

    // The write finds an archive it cannot read under the name it needs. It moves that file aside
    // and then stores the defaults, so the old contents are not overwritten.
    ASSERT_TRUE(saves->writeCommonData());
    EXPECT_TRUE(log.contains("kept as " + archivePath(0) + ".unreadable-"));
    const std::vector<std::string> files = saveFiles();
    ASSERT_EQ(files.size(), 2u);
    // In name order the new archive comes first, since "save000.sav" is the beginning of the other
    // file's name. The second entry is thus the one kept aside.
    EXPECT_EQ(files[0], "save000.sav");
    EXPECT_EQ(bytesOf(saveFolder() + files[1]), original);
    EXPECT_EQ(readArchive(0).at("HeroName"), Value("僕"));
}

TEST_F(SaveTest, SlotSaveRoundTripsEveryField) {
    // The write below fills CharacterList from the registered members, and the read puts values
    // back into those same objects, so they have to exist first.
    addMembers();
    SaveManager* saves = SaveManager::getInstance();
    SaveData* record = SaveData::create();
    record->setPlayingChapter(3);
    record->setPlayingChapterPart(1);
    record->setEndSceneType(SaveData::SCENE_GAME);
    record->setEndTime(1700000500);
    record->setPlayingNovelSceneNo(302);
    record->setPlayingNovelPoint("label_2");
    record->SceneSelectedList = {"1", "選択2"};
    // The markup characters and the empty string have to survive being turned into property-list
    // text; an empty entry must not vanish from the list.
    record->BackLogList = {"【僕】「ただいま」", "<&>", ""};
    record->VertsList = {{"love", 3}, {"フラグ", -1}};
    saves->setSaveData(record);
    CharacterData* second = GameManager::getInstance()->getCharacter(2);
    second->setClearedTask(11);
    second->setNowTaskProcess(37.5f);
    second->setUseDrinkCount(2);
    second->setSumClearedTask(120);
    second->setCondition(CharacterData::CONDITION_SLUMP);
    second->setConditionTime(4.25f);
    ASSERT_TRUE(saves->writeSaveData()); // fills the empty member list from the registry
    // The write filled the list of the very record that was handed over, not of a private copy.
    EXPECT_EQ(record->CharacterList.size(), 6u);

    // Change the registry's members, then read the slot back into them.
    for (auto& [no, member] : GameManager::getInstance()->_characterList) {
        // Both values differ from what was saved, so the checks on level and condition further
        // down pass only if the read really restores them.
        member->setLv(50);
        member->setCondition(CharacterData::CONDITION_NORMAL);
    }
    // The record made above is still used in comparisons after this. The manager drops its own
    // reference here, but the one that create() left with the pool keeps the object alive.
    SaveManager::deleteInstance();
    saves = SaveManager::getInstance();
    ASSERT_TRUE(saves->readSaveData());
    const SaveData* back = saves->getSaveData();
    EXPECT_EQ(back->getPlayingChapter(), 3);
    EXPECT_EQ(back->getPlayingChapterPart(), 1);
    EXPECT_EQ(back->getEndSceneType(), SaveData::SCENE_GAME);
    EXPECT_EQ(back->getEndTime(), 1700000500);
    EXPECT_EQ(back->getPlayingNovelSceneNo(), 302);
    EXPECT_EQ(back->getPlayingNovelPoint(), "label_2");
    EXPECT_EQ(back->SceneSelectedList, record->SceneSelectedList);
    EXPECT_EQ(back->BackLogList, record->BackLogList);
    EXPECT_EQ(back->VertsList, record->VertsList);
    ASSERT_EQ(back->CharacterList.size(), 6u);
    EXPECT_EQ(back->CharacterList.at(2).get(), second); // the registry's own object
    // This test never sets the saved level: the 2 is what addMembers gave member 2. It was stored
    // before the loop above raised the level to 50.
    EXPECT_EQ(second->getLv(), 2);
    EXPECT_EQ(second->getTask(), 2);
    EXPECT_EQ(second->getClearedTask(), 11);
    EXPECT_EQ(second->getNowTaskProcess(), 37.5f);
    EXPECT_EQ(second->getUseDrinkCount(), 2);
    EXPECT_EQ(second->getSumClearedTask(), 120);
    EXPECT_EQ(second->getCondition(), CharacterData::CONDITION_SLUMP);
    EXPECT_EQ(second->getConditionTime(), 4.25f);
    EXPECT_EQ(GameManager::getInstance()->getCharacter(6)->getLv(), 6);
}

TEST_F(SaveTest, SlotWithSomeMembersRestoresOnlyThose) {
    addMembers();
    const ValueMap first{{"Lv", Value(9)}, {"Task", Value(1)}, {"ClearedTask", Value(2)},
                         {"NowTaskProcess", Value(50.0)}, {"UseDrinkCount", Value(5)},
                         {"SumClearedTask", Value(70)}, {"ConditionTime", Value(1.5)}}; // no "Condition"
    // The number 99 has to come back as CONDITION_SPECIAL, and the missing "Task" as 0.
    const ValueMap third{{"Lv", Value(4)}, {"Condition", Value(99)}};
    // Members 1 and 3 are registered, but 9 is not, so its entry has to be dropped without failing
    // the read.
    putArchive(1, ValueMap{{"PlayingChapter", Value(2)},
                           {"CharacterList", ValueMap{{"1", first}, {"3", third}, {"9", ValueMap{}}}}});
    SaveManager* saves = SaveManager::getInstance();
    SaveData* record = SaveData::create();
    // Member 5 is in the record but not in the file. After the read it has to be gone from the
    // list, which shows that a present CharacterList replaces the old one instead of adding to it.
    record->CharacterList[5] = GameManager::getInstance()->getCharacter(5);
    saves->setSaveData(record);
    ASSERT_TRUE(saves->readSaveData());

    GameManager* game = GameManager::getInstance();
    EXPECT_EQ(record->getPlayingChapter(), 2);
    EXPECT_EQ(record->CharacterList.size(), 2u);
    EXPECT_TRUE(record->CharacterList.count(1) && record->CharacterList.count(3));
    EXPECT_EQ(game->getCharacter(1)->getLv(), 9);
    // A field missing from a member's entry is reset, not kept: member 1 had CONDITION_TOP from
    // addMembers before the read.
    EXPECT_EQ(game->getCharacter(1)->getCondition(), CharacterData::CONDITION_NORMAL); // absent -> 0
    EXPECT_EQ(game->getCharacter(1)->getUseDrinkCount(), 5);
    EXPECT_EQ(game->getCharacter(3)->getCondition(), CharacterData::CONDITION_SPECIAL);
    EXPECT_EQ(game->getCharacter(3)->getTask(), 0); // absent -> 0
    // Members the file does not name keep what addMembers gave them: a level equal to their number
    // and CONDITION_TOP. That includes member 5, which left the record's list but was not changed
    // itself.
    for (int untouched : {2, 4, 5, 6}) {
        EXPECT_EQ(game->getCharacter(untouched)->getLv(), untouched);
        EXPECT_EQ(game->getCharacter(untouched)->getCondition(), CharacterData::CONDITION_TOP);
    }
}

TEST_F(SaveTest, SlotMemberMissingFromTheRegistryIsSkipped) {
    // No members are registered in this test, so member 4 has no object to read into. The entry is
    // passed over and the read still counts as a success.
    putArchive(1, ValueMap{{"CharacterList", ValueMap{{"4", ValueMap{{"Lv", Value(3)}}}}}});
    SaveManager* saves = SaveManager::getInstance();
    ASSERT_TRUE(saves->readSaveData());
    EXPECT_TRUE(saves->getSaveData()->CharacterList.empty());
}

TEST_F(SaveTest, MissingSlotLeavesAFreshEmptyRecord) {
    SaveManager* saves = SaveManager::getInstance();
    SaveData* old = SaveData::create();
    old->setPlayingChapter(4);
    old->VertsList["x"] = 1;
    saves->setSaveData(old);
    vqtest::LogCapture log;
    EXPECT_FALSE(saves->readSaveData());
    EXPECT_TRUE(log.contains(archivePath(1) + " is not found or read faild."));
    const SaveData* fresh = saves->getSaveData();
    ASSERT_NE(fresh, nullptr);
    // The pool still holds a reference to the old record, so its memory cannot have been reused
    // for the new one. Different addresses therefore really mean different objects.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->getPlayingChapter(), 0);
    EXPECT_EQ(fresh->getEndSceneType(), SaveData::SCENE_NONE);
    EXPECT_TRUE(fresh->VertsList.empty());
}

TEST_F(SaveTest, SaveDataNoSelectsTheSlotFiles) {
    SaveManager* saves = SaveManager::getInstance();
    // The number set here picks the file for slot reads and writes, padded to three digits: 2
    // becomes save002.sav.
    saves->setSaveDataNo(2);
    saves->setSaveData(SaveData::create());
    saves->getSaveData()->setPlayingChapter(7);
    ASSERT_TRUE(saves->writeSaveData());
    // Writing a slot does not create the common save as a side effect.
    EXPECT_EQ(saveFiles(), std::vector<std::string>{"save002.sav"});
    EXPECT_EQ(readArchive(2).at("PlayingChapter"), Value(7));
    EXPECT_EQ(saves->getCryptSavePath(2), archivePath(2));
    // getSavePath names the plain property list, while getCryptSavePath names the archive that is
    // actually written.
    EXPECT_EQ(saves->getSavePath(2), saveFolder() + "save002.plist");
}

TEST_F(SaveTest, PlainAndTemporaryFilesAreNeverTakenForASave) {
    // The two files below are written directly, without the manager, so the folder has to be there
    // already.
    vq::FileUtils::createDirectory(saveFolder());
    vq::FileUtils::getInstance()->writeStringToFile(vq::Plist::getStringFromValueMap({{"HeroName", Value("plain")}}),
                                                    saveFolder() + "save000.plist");
    std::string temporary;
    ASSERT_TRUE(SaveArchive::buildArchive(
        {{"save000.plist", vq::Plist::getStringFromValueMap({{"HeroName", Value("temporary")}})}}, key(), temporary));
    // This archive is complete and built with the right key, so nothing but its temporary name
    // keeps it from being read as a save.
    vq::FileUtils::getInstance()->writeStringToFile(temporary, SaveArchive::temporaryPathFor(archivePath(0)));
    SaveManager* saves = SaveManager::getInstance();
    vqtest::LogCapture log;
    EXPECT_FALSE(saves->readCommonData());

    putArchive(0, {{"HeroName", Value("archive")}});
    // The plain and temporary files have not been removed by the test, so this also shows that the
    // archive's contents are the ones taken.
    ASSERT_TRUE(saves->readCommonData());
    EXPECT_EQ(saves->getSaveCommonData()->getHeroName(), "archive");
    // The next save leaves only the archive: the plain list held the save in the clear.
    ASSERT_TRUE(saves->writeCommonData());
    EXPECT_EQ(saveFiles(), std::vector<std::string>{"save000.sav"});
}

TEST_F(SaveTest, RecordSettersRetainAndRelease) {
    SaveManager* saves = SaveManager::getInstance();
    SaveCommonData* first = SaveCommonData::create();
    // This extra reference keeps the record alive after the manager lets go of it, so its count
    // can still be read below.
    first->retain();
    saves->setSaveCommonData(first);
    EXPECT_EQ(first->getReferenceCount(), 3u); // ours, the pool's, the manager's
    // Setting the record that is already held must leave the count unchanged: a retain without a
    // matching release would give 4.
    saves->setSaveCommonData(first);
    EXPECT_EQ(first->getReferenceCount(), 3u);
    // Replacing the record gives up only the manager's reference, which takes the count from 3 to
    // 2.
    saves->setSaveCommonData(SaveCommonData::create());
    EXPECT_EQ(first->getReferenceCount(), 2u);
    first->release();
}

TEST_F(SaveTest, NewRecordsHoldTheirDefaults) {
    const SaveCommonData* common = SaveCommonData::create();
    EXPECT_EQ(common->getConfigBgmVolume(), 0.5f);
    EXPECT_EQ(common->getConfigSeVolume(), 0.6f);
    EXPECT_EQ(common->getConfigVoiceVolume(), 0.6f);
    EXPECT_FALSE(common->getConfigFlashDisabled() || common->getConfigHighPerformance());
    // The hero name of a new record is empty; the name seen after a first launch is supplied by
    // the write.
    EXPECT_EQ(common->getHeroName(), "");
    EXPECT_TRUE(common->NovelSelectedList.empty() && common->ChapterUnlockedList.empty() &&
                common->GameClearList.empty() && common->AwardStateList.empty());
    const SaveData* slot = SaveData::create();
    // The five values are added up, with the scene type cast to int so that it can join the sum. A
    // single default of, say, 1 would make the total 1 instead of 0.
    EXPECT_EQ(slot->getPlayingChapter() + slot->getPlayingChapterPart() + slot->getEndTime() +
                  slot->getPlayingNovelSceneNo() + static_cast<int>(slot->getEndSceneType()),
              0);
    EXPECT_EQ(slot->getPlayingNovelPoint(), "");
    EXPECT_TRUE(slot->CharacterList.empty() && slot->SceneSelectedList.empty() && slot->BackLogList.empty() &&
                slot->VertsList.empty());
}

TEST_F(SaveTest, CommonRecordIsCopiedIntoTheRegistry) {
    SaveManager* saves = SaveManager::getInstance();
    // Nothing has been read or set yet, so there is no common record to copy from and the call
    // reports false.
    EXPECT_FALSE(saves->setInstanceFromCommonData());

    addMembers();
    GameManager* game = GameManager::getInstance();
    // Both awards start as LOCKED, a state that the dictionary gives to neither of them, so the
    // states checked at the end must have come from the copy.
    for (int no : {101, 171}) {
        AwardData* award = AwardData::create();
        award->no = no;
        award->state = AwardData::AWARD_STATE_LOCKED;
        game->_awardList[no] = award;
    }
    putArchive(0, fullCommonDictionary());
    ASSERT_TRUE(saves->readCommonData());
    saves->getSaveCommonData()->AwardStateList[555] = AwardData::AWARD_STATE_UNLOCKED; // no such award
    ASSERT_TRUE(saves->setInstanceFromCommonData());

    // The hero name goes to member 1, which is why the members are registered before the copy.
    EXPECT_EQ(game->getCharacter(1)->getName(), "たろう & <b>");
    EXPECT_EQ(game->getStartDateTime(), 1700000000);
    EXPECT_EQ(game->getLastDateTime(), 1700003600);
    EXPECT_EQ(game->getPlayTime(), 12345.25);
    EXPECT_EQ(game->getDrinkCount(), 4);
    EXPECT_EQ(game->getKataCount(), 1001);
    EXPECT_EQ(game->getTanCount(), 999);
    EXPECT_EQ(game->getCriticalCount(), 151);
    EXPECT_EQ(game->getVideoEndTime(), 1700001000);
    EXPECT_EQ(game->getConfigBgmVolume(), 0.25f);
    EXPECT_EQ(game->getConfigSeVolume(), 1.0f);
    EXPECT_EQ(game->getConfigVoiceVolume(), 0.0f);
    EXPECT_TRUE(game->getConfigFlashDisabled());
    EXPECT_TRUE(game->getConfigHighPerformance());
    // The copy also passes the volumes on to AudioManager, so they take effect without a separate
    // call.
    EXPECT_EQ(AudioManager::getInstance()->getBgmVolume(), 0.25f);
    EXPECT_EQ(AudioManager::getInstance()->getSeVolume(), 1.0f);
    EXPECT_EQ(game->_novelSelectedList, (std::vector<int>{7, 3, 7}));
    EXPECT_EQ(game->_chapterUnlockedList, saves->getSaveCommonData()->ChapterUnlockedList);
    EXPECT_EQ(game->_gameClearList, saves->getSaveCommonData()->GameClearList);
    // The state for award 555 stays in the copied list although no such award exists. Only the
    // step that updates the award objects has to skip it.
    EXPECT_EQ(game->_awardStateList, saves->getSaveCommonData()->AwardStateList);
    EXPECT_EQ(game->_awardList[101]->state, AwardData::AWARD_STATE_OBTAINED);
    EXPECT_EQ(game->_awardList[171]->state, AwardData::AWARD_STATE_UNLOCKED);
}

/*
 * Checks that the sample data tables agree with one another and with the numbers the game code
 * relies on. Each test starts from a root set to VELQUOR_ASSETS_DIR, reads the character, settings
 * and award tables through loadAll, then inspects the lists the registry holds. Loading is left to
 * the test bodies, because the language test has to set the locale before anything is read.
 */
#include "RegistryFixture.h"

#include "services/Converter.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using foundationtest::DeviceApplication;
using foundationtest::ScopedEnv;

class SampleDataTest : public foundationtest::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        useRoot(VELQUOR_ASSETS_DIR);
    }
    // The reads use EXPECT, so one that fails is reported and the remaining tables are still
    // tried.
    void loadAll() {
        EXPECT_TRUE(registry()->readCharactersFile());
        EXPECT_TRUE(registry()->readSettingsFile());
        EXPECT_TRUE(registry()->readAwardsFile());
    }
    DeviceApplication _app;
};

TEST_F(SampleDataTest, LoadsWithoutASingleLogLineInEitherLanguage) {
    for (const char* lang : {"ja_JP.UTF-8", "en_GB.UTF-8"}) {
        ScopedEnv env("LC_ALL", lang);
        // The locale is set first, then the singleton is dropped, so what it held for one language
        // does not stand in for the next pass.
        GameManager::deleteInstance();
        vqtest::LogCapture log;
        loadAll();
        EXPECT_TRUE(log.lines().empty()) << lang << ": " << (log.lines().empty() ? "" : log.lines().front());
        for (const auto& [no, award] : registry()->_awardList) {
            EXPECT_FALSE(award->name.empty()) << lang << " award " << no;
            EXPECT_FALSE(award->description.empty()) << lang << " award " << no;
        }
    }
}

TEST_F(SampleDataTest, TeamIsTheHeroAndFiveMembersWithTablesAndColours) {
    loadAll();
    ASSERT_EQ(registry()->_characterList.size(), 6u);
    std::set<std::string> names;
    for (int no = 1; no <= 6; ++no) {
        CharacterData* member = registry()->getCharacter(no);
        ASSERT_NE(member, nullptr) << no;
        EXPECT_FALSE(member->getFullName().empty()) << no;
        EXPECT_FALSE(member->getVoice().empty()) << no;
        // The set collapses equal names, so its size of 6 after the loop proves that no two
        // characters share one.
        names.insert(member->getName());
        // A fresh capture for each member ties a line logged while parsing a colour to that
        // member.
        vqtest::LogCapture log;
        EXPECT_EQ(Converter::fromARGB(member->getBaseColor()).a, 255) << no;
        EXPECT_TRUE(log.lines().empty()) << member->getBaseColor();
        // Thresholds rise, so each level asks for more than the last.
        ASSERT_GE(member->ExpTable.size(), 31u) << no;
        // The comparison is strict, so two equal neighbours fail too. With 31 entries the last
        // index is 30, which gives level 30 a next entry to be compared with.
        for (size_t i = 1; i < member->ExpTable.size(); ++i) {
            EXPECT_LT(member->ExpTable[i - 1], member->ExpTable[i]) << no << " entry " << i;
        }
    }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_NE(registry()->getCharacter(1)->ExpTable, registry()->getCharacter(2)->ExpTable);
    EXPECT_FALSE(registry()->getShareContext().empty());
    EXPECT_FALSE(registry()->getShareFooter().empty());
}

TEST_F(SampleDataTest, ChaptersHaveThePartsTheFlowNeeds) {
    loadAll();
    ASSERT_GE(registry()->_chapterList.size(), 3u);
    // A new player starts with part 101 opened and story scene 101.
    ChapterData* first = registry()->getChapterData(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->firstNo, 101);
    EXPECT_EQ(first->firstSceneNo, 101);
    EXPECT_NE(first->gameNo, 0);
    EXPECT_NE(first->secondNo, 0);
    EXPECT_NE(first->secondSceneNo, 0);
    EXPECT_FALSE(first->_endNoList.empty());
    ChapterData* second = registry()->getChapterData(2);
    ASSERT_NE(second, nullptr);
    // The fields with a 2 in their names may be 0 in other chapters, where the loop below skips
    // them, but chapter 2 has to fill them.
    EXPECT_NE(second->first2No, 0);
    EXPECT_NE(second->game2No, 0);
    EXPECT_NE(second->second2No, 0);
    EXPECT_NE(second->second2SceneNo, 0);

    // One set serves all chapters, so a part number reused by another chapter is caught as well as
    // a repeat inside one.
    std::set<int> partNumbers;
    for (const auto& [key, chapter] : registry()->_chapterList) {
        EXPECT_EQ(chapter->chapterNo, key) << "Chapter" << key;
        EXPECT_FALSE(chapter->name.empty()) << key;
        EXPECT_FALSE(chapter->title.empty()) << key;
        EXPECT_FALSE(chapter->firstImage.empty()) << key;
        // A development part comes with its second half; every chapter has an ending.
        EXPECT_EQ(chapter->gameNo != 0, chapter->secondNo != 0) << key;
        EXPECT_FALSE(chapter->_endNoList.empty()) << key;
        std::vector<int> numbers = {chapter->firstNo, chapter->first2No, chapter->gameNo,
                                    chapter->game2No, chapter->secondNo, chapter->second2No};
        numbers.insert(numbers.end(), chapter->_endNoList.begin(), chapter->_endNoList.end());
        for (int n : numbers) {
            // Zero means the chapter lacks that part. Without this skip, two chapters with a
            // missing part would be reported as sharing number 0.
            if (n != 0) {
                EXPECT_TRUE(partNumbers.insert(n).second) << "part number " << n << " used twice";
            }
        }
        if (chapter->gameNo != 0) {
            // Quotas are stored by chapter number less one, so chapter 3 reads index 2 and needs
            // at least three entries.
            EXPECT_GE(registry()->_gameNormaList.size(), static_cast<size_t>(key)) << "no quota for chapter " << key;
        }
    }
}

TEST_F(SampleDataTest, EveryComputedAwardIsInTheTable) {
    loadAll();
    EXPECT_GE(registry()->_awardList.size(), 15u);
    for (int no : {101, 111, 161, 162, 163, 171, 172, 173, 181}) {
        // The presence check has to stop the test, since at() below throws for a missing key.
        ASSERT_TRUE(registry()->_awardList.count(no)) << no;
        EXPECT_LE(registry()->_awardList.at(no)->state, AwardData::AWARD_STATE_LOCKED_MAX) << no;
    }
}

} // namespace

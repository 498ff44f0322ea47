/*
 * Loads characters, settings and awards from JSON written for each test and checks what the
 * registry holds afterwards. A test writes its files, calls the read methods and looks at the
 * lists or at the captured log. The order of reading matters: experience tables go to characters
 * already read, and awards follow the languages named by settings read before them. A wrong value
 * costs only itself, while text that is no JSON at all fails the whole file. Loops that reload
 * records delete the GameManager first, so that old records cannot pass for new ones.
 */
#include "RegistryFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using foundationtest::DeviceApplication;
using foundationtest::ScopedEnv;

// Takes everything from RegistryTest and only gives these tests a group of their own.
class MasterDataTest : public foundationtest::RegistryTest {};

TEST_F(MasterDataTest, CharactersLaterDuplicateWinsAndAbsentKeysKeepDefaults) {
    // Four records become three entries: 1, 2 and, for the one without a number, 0.
    writeData("characters.json", R"({"Characters": [
        {"No": 1, "Name": "ユウ", "FullName": "柊 ユウ", "Voice": "yu", "BaseColor": "0xff3060c0"},
        {"No": 2, "Name": "first"},
        {"No": 2, "Name": "second", "Voice": "mio"},
        {"Name": "nobody"}
    ]})");
    ASSERT_TRUE(registry()->readCharactersFile());
    ASSERT_EQ(registry()->_characterList.size(), 3u);
    CharacterData* hero = registry()->getCharacter(1);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getFullName(), "柊 ユウ");
    EXPECT_EQ(hero->getBaseColor(), "0xff3060c0");
    // The third record took the place of the second, so name and voice both come from it.
    EXPECT_EQ(registry()->getCharacter(2)->getName(), "second");
    EXPECT_EQ(registry()->getCharacter(2)->getVoice(), "mio");
    // A record without "No" goes under the default number.
    EXPECT_EQ(registry()->getCharacter(0)->getName(), "nobody");
    EXPECT_EQ(registry()->getCharacter(0)->getLv(), 1);
    // The markup parser shares the very records, so a renamed hero shows at once.
    const auto& shared = ScriptManager::getInstance()->getCharacterData();
    ASSERT_EQ(shared.size(), 3u);
    // The same pointer, not an equal copy: a change made through the registry is seen by the
    // parser without handing the records over again.
    EXPECT_EQ(shared.at(1).get(), hero);
}

TEST_F(MasterDataTest, SettingsStoresChaptersUnderTheirKeyNumber) {
    // The two digits in the key decide where a chapter goes, not its ChapterNo: "Chapter07" says 5
    // inside but is stored under 7. "Chapter100" and "Chapter5" do not have exactly two digits and
    // are left out, so two of the four remain.
    writeData("settings.json", R"({"Settings": {
        "Chapter03": {"ChapterNo": 3, "Name": "第3章", "FirstNo": 301, "EndNo": [391, 392]},
        "Chapter07": {"ChapterNo": 5, "Title": "嵐の前", "Second2No": 722, "Second2SceneNo": 731},
        "Chapter100": {"ChapterNo": 100},
        "Chapter5": {"ChapterNo": 5}
    }})");
    ASSERT_TRUE(registry()->readSettingsFile());
    ASSERT_EQ(registry()->_chapterList.size(), 2u);
    ChapterData* third = registry()->getChapterData(3);
    ChapterData* seventh = registry()->getChapterData(7);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(third->firstNo, 301);
    EXPECT_EQ(third->_endNoList, (std::vector<int>{391, 392}));
    EXPECT_EQ(seventh->chapterNo, 5);
    EXPECT_EQ(seventh->title, "嵐の前");
    EXPECT_EQ(seventh->second2SceneNo, 731);
    EXPECT_EQ(seventh->gameNo, 0);
    // Neither the 5 inside "Chapter07" nor the key "Chapter5" made an entry.
    EXPECT_EQ(registry()->getChapterData(5), nullptr);
}

TEST_F(MasterDataTest, SettingsHandsExperienceTablesQuotaAndShareTexts) {
    // Four characters, the last numbered 9, which lies beyond the count of 4.
    writeData("characters.json", R"({"Characters": [{"No": 1}, {"No": 2}, {"No": 3}, {"No": 9}]})");
    writeData("settings.json", R"({"Settings": {
        "Share": {"Context": "遊んでいます", "Footer": " #velquor"},
        "HeroExpTable": [10, 20, 30],
        "MemberExpTable": [0, 5, 15, 40],
        "GameNormaCnt": [8, 12, 16]
    }})");
    // The characters must be there first, because reading the settings hands the tables to the
    // records that exist at that moment.
    ASSERT_TRUE(registry()->readCharactersFile());
    ASSERT_TRUE(registry()->readSettingsFile());
    EXPECT_EQ(registry()->getShareContext(), "遊んでいます");
    EXPECT_EQ(registry()->getShareFooter(), " #velquor");
    // Number 1 gets the hero's table, 2 and 3 the one for members.
    EXPECT_EQ(registry()->getCharacter(1)->ExpTable, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(registry()->getCharacter(2)->ExpTable, (std::vector<int32_t>{0, 5, 15, 40}));
    EXPECT_EQ(registry()->getCharacter(3)->ExpTable, (std::vector<int32_t>{0, 5, 15, 40}));
    // Members are expected to be numbered without gaps: one beyond the count gets no table.
    EXPECT_TRUE(registry()->getCharacter(9)->ExpTable.empty());
    EXPECT_EQ(registry()->_gameNormaList, (std::vector<int>{8, 12, 16}));
    // Settings without chapter keys are accepted and simply give no chapters.
    EXPECT_TRUE(registry()->_chapterList.empty());
}

TEST_F(MasterDataTest, AwardsTakeTheTextsOfTheDeviceLanguage) {
    // Award 130 is defined twice and has no English texts. The later definition wins, with state 4
    // and its own description, and on an English device the description is empty instead of
    // falling back to Japanese.
    writeData("awards.json", R"({"Awards": [
        {"No": 101, "State": 3, "ja": "はじめての結末", "ja-desc": "結末を見た", "en": "First ending", "en-desc": "Saw an ending"},
        {"No": 130, "State": 2, "ja": "夜明けの珈琲", "ja-desc": "徹夜明けに"},
        {"No": 130, "State": 4, "ja": "夜明けの珈琲", "ja-desc": "二度目の定義"}
    ]})");
    DeviceApplication app;
    // The plain "C" locale names no language and gives the English texts.
    struct Case {
        const char* lang;
        const char* name101;
        const char* desc130;
    } cases[] = {
        {"en_US.UTF-8", "First ending", ""},
        {"ja_JP.UTF-8", "はじめての結末", "二度目の定義"},
        {"C", "First ending", ""},
    };
    for (const Case& c : cases) {
        // Lives for one pass, so the variable is put back before the next case sets its own.
        ScopedEnv lang("LC_ALL", c.lang);
        GameManager::deleteInstance();
        ASSERT_TRUE(registry()->readAwardsFile());
        // Checked before the lookups below, since operator[] would add a missing award as an empty
        // entry.
        ASSERT_EQ(registry()->_awardList.size(), 2u) << c.lang;
        EXPECT_EQ(registry()->_awardList[101]->name, c.name101) << c.lang;
        EXPECT_EQ(registry()->_awardList[130]->description, c.desc130) << c.lang;
        EXPECT_EQ(AwardData::stored(registry()->_awardList[130]->state), 4) << c.lang;
    }
}

// A game whose texts exist in one language shows that one whatever the
// device's: the settings' "Languages" names what the game is complete in.
TEST_F(MasterDataTest, AwardsFollowTheDeviceOnlyWhereTheGameHasItsLanguage) {
    writeData("awards.json", R"({"Awards": [{"No": 101, "ja": "はじめての結末", "en": "First ending"}]})");
    DeviceApplication app;
    // The member carries its own trailing comma because it is spliced in front of "GameNormaCnt";
    // that way an empty string leaves valid JSON as well. A list with one language decides alone,
    // even against the device: ["en"] on a Japanese device gives English.
    const struct {
        const char* languages; // the settings' "Languages" member, or "" for none
        const char* lang;
        const char* name;
    } cases[] = {
        {"", "en_US.UTF-8", "First ending"},
        {R"("Languages": ["ja"],)", "en_US.UTF-8", "はじめての結末"},
        {R"("Languages": ["ja"],)", "ja_JP.UTF-8", "はじめての結末"},
        {R"("Languages": ["ja", "en"],)", "en_US.UTF-8", "First ending"},
        {R"("Languages": ["en"],)", "ja_JP.UTF-8", "First ending"},
        // Unknown codes are left out (and logged); nothing left means the device's.
        {R"("Languages": ["fr", 3],)", "en_US.UTF-8", "First ending"},
        {R"("Languages": "ja",)", "en_US.UTF-8", "First ending"},
    };
    for (const auto& c : cases) {
        ScopedEnv lang("LC_ALL", c.lang);
        GameManager::deleteInstance();
        writeData("settings.json", std::string(R"({"Settings": {)") + c.languages + R"( "GameNormaCnt": [1]}})");
        // The settings come before the awards, whose texts are picked by the language list while
        // they are read.
        ASSERT_TRUE(registry()->readSettingsFile());
        ASSERT_TRUE(registry()->readAwardsFile());
        EXPECT_EQ(registry()->_awardList[101]->name, c.name) << c.languages << " on " << c.lang;
    }
}

// The player's language in force (the options, --language) replaces the
// device's, at once and on awards already read, still only where the game has it.
TEST_F(MasterDataTest, AwardsSwitchToThePlayersLanguageWhereTheGameHasIt) {
    writeData("awards.json",
              R"({"Awards": [{"No": 101, "ja": "はじめての結末", "ja-desc": "結末", "en": "First ending", "en-desc": "An ending"}]})");
    // With both languages in the list the player's choice counts. With only "ja" there, asking for
    // "en" leaves the Japanese texts, and without a list both are taken as present.
    const struct {
        const char* languages;
        const char* language;
        const char* name;
        const char* description;
    } cases[] = {
        {R"("Languages": ["ja", "en"],)", "en", "First ending", "An ending"},
        {R"("Languages": ["ja", "en"],)", "ja", "はじめての結末", "結末"},
        {R"("Languages": ["ja"],)", "en", "はじめての結末", "結末"},
        {"", "en", "First ending", "An ending"},
    };
    for (const auto& c : cases) {
        GameManager::deleteInstance();
        writeData("settings.json", std::string(R"({"Settings": {)") + c.languages + R"( "GameNormaCnt": [1]}})");
        ASSERT_TRUE(registry()->readSettingsFile());
        ASSERT_TRUE(registry()->readAwardsFile());
        // Switches to the other language first, so the second call has something to change.
        // Without this step the test could pass on the texts chosen while reading. The comparison
        // goes through std::string to compare the letters and not the pointers.
        registry()->useTextLanguage(c.language == std::string("en") ? "ja" : "en");
        registry()->useTextLanguage(c.language);
        EXPECT_EQ(registry()->_awardList[101]->getName(), c.name) << c.languages << " in " << c.language;
        EXPECT_EQ(registry()->_awardList[101]->getDescription(), c.description) << c.languages;
    }
}

TEST_F(MasterDataTest, AwardTextsNameTheCharactersAsTheyAreNow) {
    writeData("characters.json", R"({"Characters": [{"No": 1, "Name": "アキ", "FullName": "新見 アキ"}]})");
    ASSERT_TRUE(registry()->readCharactersFile());
    // Only the short name changes after loading. So [c no=1] must show the new name, while [cf
    // no=1] still shows the full name from the file.
    registry()->getCharacter(1)->setName("ユウ");
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would be 1, a character that exists, and the
    // text would wrongly show that name.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"[c no=1]がエナジードリンクを5本飲んだ", "ユウがエナジードリンクを5本飲んだ"},
        {"[cf no=1]さん", "新見 アキさん"},
        {"名前なし", "名前なし"},
        // No such character, or no name command: the text stays as written.
        {"[c no=7]と[w time=1]", "[c no=7]と[w time=1]"},
        // A number past the int range reads as its bound, never wraps round to a character.
        {"[c no=4294967297]", "[c no=4294967297]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registry()->replaceCharacterNames(c.text), c.shown) << c.text;
    }
}

TEST_F(MasterDataTest, BrokenTextLoadsNothingAndOddRootsLoadNothingQuietly) {
    // Two kinds of input: text that does not parse, the empty file included, gives false and a log
    // line; valid JSON of another shape, such as an array or a string at the root, gives true
    // without a word.
    struct Case {
        const char* text;
        bool result;
        const char* logged; // nullptr: nothing logged
    } cases[] = {
        {R"({"Characters": [{"No": 1},)", false, "JSON解析エラー:"},
        {"", false, "JSON解析エラー:"},
        {R"([{"No": 1}])", true, nullptr},
        {R"("text")", true, nullptr},
        {R"({"Other": 1})", true, nullptr},
    };
    for (const Case& c : cases) {
        // The same texts go through both readers, which have to agree on the result and on the
        // log.
        for (const char* file : {"characters.json", "settings.json"}) {
            GameManager::deleteInstance();
            writeData(file, c.text);
            vqtest::LogCapture log;
            const bool result = std::string(file) == "characters.json" ? registry()->readCharactersFile()
                                                                         : registry()->readSettingsFile();
            EXPECT_EQ(result, c.result) << file << ": " << c.text;
            if (c.logged) {
                EXPECT_TRUE(log.contains(c.logged)) << file << ": " << c.text;
            } else {
                EXPECT_TRUE(log.lines().empty()) << file << ": " << c.text;
            }
            // Holds for both files. In the first case the record for number 1 is complete before
            // the text breaks off, and even that one must not be kept.
            EXPECT_TRUE(registry()->_characterList.empty());
        }
    }
}

TEST_F(MasterDataTest, AwardsWithoutAnArrayFail) {
    // Stricter than the other two files: here a missing "Awards" is a logged failure, where
    // characters and settings without their member load nothing and still succeed.
    for (const char* text : {R"({"Awards": {"No": 1}})", R"({"Awards": 3})", R"({})"}) {
        writeData("awards.json", text);
        vqtest::LogCapture log;
        EXPECT_FALSE(registry()->readAwardsFile()) << text;
        EXPECT_TRUE(log.contains("JSON解析エラー:Awardsが配列ではありません")) << text;
    }
}

TEST_F(MasterDataTest, MissingFilesAreLoggedAndLoadNothing) {
    // No file is written in this test, so each read fails at opening, before there is any JSON to
    // parse.
    vqtest::LogCapture log;
    EXPECT_FALSE(registry()->readCharactersFile());
    EXPECT_FALSE(registry()->readSettingsFile());
    EXPECT_FALSE(registry()->readAwardsFile());
    EXPECT_TRUE(log.contains("data/characters.json is not found or read faild."));
    EXPECT_TRUE(log.contains("data/awards.json is not found or read faild."));
}

// Each file with a value of the wrong type: it is logged with the file and the
// key, treated as absent, and the rest of the file still loads.
TEST_F(MasterDataTest, WrongTypedValuesAreLoggedAndTreatedAsAbsent) {
    // Positions in the log count from 0, so the bare string is Characters[2]. Three of the four
    // entries are objects and become records.
    writeData("characters.json", R"({"Characters": [
        {"No": "2", "Name": "string number"},
        {"No": 3, "Name": 7, "BaseColor": ["0xff000000"]},
        "not an object",
        {"No": 1, "Name": "ユウ"}
    ]})");
    // Wrong types at three depths: whole members, single elements of an array, and fields inside a
    // chapter. "Chapter01" keeps its good FirstNo, while "Chapter02" is no object and is dropped
    // entirely.
    writeData("settings.json", R"({"Settings": {
        "Share": "only text",
        "HeroExpTable": {"0": 10},
        "MemberExpTable": [1, "2", 3.5, 4],
        "GameNormaCnt": "8,12",
        "Chapter01": {"ChapterNo": "1", "Name": ["第1章"], "FirstNo": 101, "EndNo": {"a": 1}},
        "Chapter02": [1, 2]
    }})");
    // 102.5 is a number but not a whole one; it is refused and not rounded.
    writeData("awards.json", R"({"Awards": [
        {"No": 101, "State": "9", "en": {"text": "x"}},
        {"No": 102.5, "en": "half"}
    ]})");
    vqtest::LogCapture log;
    EXPECT_TRUE(registry()->readCharactersFile());
    EXPECT_TRUE(registry()->readSettingsFile());
    EXPECT_TRUE(registry()->readAwardsFile());

    const char* expectedLines[] = {
        "data/characters.json Characters[0]: \"No\" is not an integer",
        "data/characters.json Characters[1]: \"Name\" is not a string",
        "data/characters.json Characters[1]: \"BaseColor\" is not a string",
        "data/characters.json Characters[2] is not an object",
        "data/settings.json: \"Share\" is not an object",
        "data/settings.json: \"HeroExpTable\" is not an array",
        "data/settings.json: \"MemberExpTable\"[1] is not an integer",
        "data/settings.json: \"MemberExpTable\"[2] is not an integer",
        "data/settings.json: \"GameNormaCnt\" is not an array",
        "data/settings.json Chapter01: \"ChapterNo\" is not an integer",
        "data/settings.json Chapter01: \"Name\" is not a string",
        "data/settings.json Chapter01: \"EndNo\" is not an array",
        "data/settings.json: \"Chapter02\" is not an object",
        "data/awards.json Awards[0]: \"State\" is not an integer",
        "data/awards.json Awards[0]: \"en\" is not a string",
        "data/awards.json Awards[1]: \"No\" is not an integer",
    };
    // Every complaint is looked for by itself, so the order of the lines is free and further lines
    // would not fail the test.
    for (const char* line : expectedLines) {
        EXPECT_TRUE(log.contains(line)) << line;
    }

    // The string "2" is not converted. The number counts as absent, so the record goes under the
    // default 0 and keeps its name.
    EXPECT_EQ(registry()->getCharacter(0)->getName(), "string number");
    EXPECT_EQ(registry()->getCharacter(3)->getName(), "");
    EXPECT_EQ(registry()->getCharacter(1)->getName(), "ユウ");
    // Number 1 takes the hero's table, which was an object and so gives nothing.
    EXPECT_TRUE(registry()->getCharacter(1)->ExpTable.empty());
    // "2" and 3.5 are left out and the rest closes up: [1, "2", 3.5, 4] becomes {1, 4}. Number 3
    // gets the table because three characters were loaded, so it is not beyond the count.
    EXPECT_EQ(registry()->getCharacter(3)->ExpTable, (std::vector<int32_t>{1, 4}));
    EXPECT_TRUE(registry()->_gameNormaList.empty());
    // The key alone puts the chapter under 1, since its own ChapterNo was refused and stays 0. The
    // null check has to stop the test before the fields are read.
    ASSERT_NE(registry()->getChapterData(1), nullptr);
    EXPECT_EQ(registry()->getChapterData(1)->chapterNo, 0);
    EXPECT_EQ(registry()->getChapterData(1)->firstNo, 101);
    EXPECT_EQ(registry()->getChapterData(2), nullptr);
    EXPECT_EQ(AwardData::stored(registry()->_awardList.at(101)->state), 0);
    // The award whose number was refused is found under 0, just like the character above.
    EXPECT_EQ(registry()->_awardList.at(0)->name, "half");
}

TEST_F(MasterDataTest, DeepNestingAndLargeInputDoNotCrash) {
    // Deep enough to exhaust the stack of a parser, or of a cleanup, that calls itself once for
    // each level.
    const int depth = 200000;
    // The nest is one element of the array and no object, so it is skipped, and the record behind
    // it must still load.
    writeData("characters.json",
              R"({"Characters": [)" + std::string(depth, '[') + std::string(depth, ']') + R"(, {"No": 1}]})");
    std::string many = R"({"Awards": [)";
    // Puts a comma before every record but the first. The numbers 0 to 19999 are all different, so
    // no record replaces another and 20000 entries are expected.
    for (int i = 0; i < 20000; ++i) {
        many += (i ? "," : "") + std::string(R"({"No": )") + std::to_string(i) + R"(, "en": "award )" +
                std::to_string(i) + R"("})";
    }
    writeData("awards.json", many + "]}");
    // Here the nest is the value of a chapter key. The file reads successfully, but an array is no
    // chapter, so the list stays empty.
    writeData("settings.json", R"({"Settings": {"Chapter01": )" + std::string(depth, '[') + std::string(depth, ']') + "}}");
    vqtest::LogCapture log;
    EXPECT_TRUE(registry()->readCharactersFile());
    EXPECT_TRUE(registry()->readAwardsFile());
    EXPECT_TRUE(registry()->readSettingsFile());
    EXPECT_NE(registry()->getCharacter(1), nullptr);
    EXPECT_EQ(registry()->_awardList.size(), 20000u);
    EXPECT_TRUE(registry()->_chapterList.empty());
}

} // namespace

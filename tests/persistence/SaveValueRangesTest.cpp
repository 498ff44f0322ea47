// Every number a save holds is read into its range, with one log line naming
// the key when it had to change; what the game then writes back is in range
// and finite, and values that were in range read and write back unchanged.
#include "SaveTestSupport.h"

#include "foundation/ChapterData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

using savetest::SaveTest;
using vq::Value;
using vq::ValueMap;
using vq::ValueVector;

namespace {

// 2^62 as a property list integer: beyond any int, as a hand edit or a damaged file may hold it.
constexpr const char* kHuge = "@huge";
// NaN and infinity appear only as stored input. No row expects either back, and a NaN double does
// not even compare equal to itself.
const Value kNan(std::numeric_limits<double>::quiet_NaN());
const Value kInf(std::numeric_limits<double>::infinity());

struct Case {
    // 0 runs the common record's read and write, any other number the slot's. It also picks the
    // archive name, so 1 means save001.sav.
    int slot;
    const char* key; // a path: "CharacterList/2/Lv"
    Value stored;
    // An empty Value works for "left out" because lookUp returns the same thing for a path it
    // cannot find.
    Value expected; // as written back after the read; none: the entry is left out
    // Also decides the file count expected afterwards: 2 when something was mended, 1 when not.
    bool logged;
    // Plain top-level keys, not paths: they are set without split, and before the row's own key.
    ValueMap also = {}; // other keys of the same file
};

// Cuts a path at its slashes: "CharacterList/2/Lv" has them at 13 and 15 and gives
// "CharacterList", "2" and "Lv".
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
        parts.push_back(path.substr(start, slash - start));
    }
    // The piece after the last slash, or the whole path when there is none. The result therefore
    // holds at least one part, which put and lookUp rely on.
    parts.push_back(path.substr(start));
    return parts;
}

// Walks down to the map that holds the last part and overwrites the value there, whatever its type
// was. With a one-part path such as "PlayTime" the loop does not run and the value lands at the
// top level.
void put(ValueMap& dict, const std::string& path, const Value& value) {
    const std::vector<std::string> parts = split(path);
    ValueMap* at = &dict;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        at = &(*at)[parts[i]].asValueMap();
    }
    (*at)[parts.back()] = value;
}

// The counterpart of put for reading: gives an empty Value when a part is missing or when the path
// goes on below something that is not a map, so a dropped entry can be compared like any other
// result.
Value lookUp(const ValueMap& dict, const std::string& path) {
    const Value* at = nullptr;
    const ValueMap* map = &dict;
    for (const std::string& part : split(path)) {
        // The default iterator only gives the conditional its type. When map is null the next test
        // stops at !map and never compares it.
        const auto it = map ? map->find(part) : ValueMap::const_iterator();
        if (!map || it == map->end()) {
            return Value();
        }
        at = &it->second;
        // A null map is fine after the last part; it ends the search only if another part follows.
        map = at->getType() == Value::Type::MAP ? &at->asValueMap() : nullptr;
    }
    return *at;
}

// Each row changes one key of this record, and rows with logged false demand no mending line at
// all, so everything here has to be in range already. The unlocked value 2 for "102" is no
// fallback for the rows that store something else there: put has replaced it before the file is
// written.
ValueMap commonBase() {
    return ValueMap{
        {"HeroName", Value("たろう")},
        {"PlayTime", Value(10.5)},
        {"DrinkCount", Value(2)},
        {"NovelSelectedList", ValueVector{Value(3)}},
        {"ChapterUnlockedList", ValueMap{{"101", Value(9)}, {"102", Value(2)}}},
        {"GameClearList", ValueMap{{"1", ValueMap{{"ChallengeCount", Value(2)}, {"ClearCount", Value(1)}}}}},
        {"AwardStateList", ValueMap{{"171", Value(3)}}},
        {"ReadTextList", ValueMap{{"101", Value("0-3")}}},
    };
}

// A level 10 member whose values need no mending, even at the higher task 3 used below. The row
// for "CharacterList/7" stores one whole, so that entry is dropped for its number alone: only
// members 1 to 6 are registered.
ValueMap memberAt(int task) {
    return ValueMap{{"Lv", Value(10)},           {"Task", Value(task)},      {"ClearedTask", Value(1)},
                    {"NowTaskProcess", Value(50.0)}, {"UseDrinkCount", Value(1)}, {"SumClearedTask", Value(100)},
                    {"Condition", Value(1)},     {"ConditionTime", Value(30.0)}};
}

// The values depend on each other: EndSceneType 9 survives only with a chapter from the table and
// a valid part. Chapter 1 and part 0 provide that, and the rows with extra keys break one of these
// conditions at a time.
ValueMap slotBase() {
    return ValueMap{
        {"PlayingChapter", Value(1)},
        {"PlayingChapterPart", Value(0)},
        {"EndSceneType", Value(9)},
        {"EndTime", Value(1700000000)},
        {"PlayingNovelSceneNo", Value(101)},
        {"PlayingNovelPoint", Value("p")},
        {"VertsList", ValueMap{{"love", Value(3)}}},
        {"CharacterList", ValueMap{{"1", memberAt(2)}, {"2", memberAt(3)}}},
    };
}

class SaveValueRanges : public SaveTest {
protected:
    // The base SetUp has to come first, since it deletes GameManager and would take the members
    // and tables with it. startOver deletes only SaveManager, so what is built here serves all
    // rows of a test.
    void SetUp() override {
        SaveTest::SetUp();
        savetest::addMembers();
        GameManager* game = GameManager::getInstance();
        // 40 levels, as the sample game's tables have.
        std::vector<int32_t> table(40);
        // Rising squares, 0, 1, 4 up to 1521. The number of entries matters to the rows: a huge
        // level comes back as 40, the size of this table.
        for (size_t i = 0; i < table.size(); ++i) {
            table[i] = static_cast<int32_t>(i * i);
        }
        // Walks the registry, so addMembers must have filled it by now.
        for (auto& [no, member] : game->_characterList) {
            member->ExpTable = table;
        }
        // Only chapters 1 and 2 exist, with scenes 101 to 103 and 201 to 203. That is why a stored
        // PlayingChapter of 2 stays and 7 becomes 0.
        for (int no : {1, 2}) {
            ChapterData* chapter = ChapterData::create();
            chapter->chapterNo = no;
            chapter->firstNo = no * 100 + 1;
            chapter->gameNo = no * 100 + 2;
            chapter->secondNo = no * 100 + 3;
            game->_chapterList[no] = chapter;
        }
    }

    // The file as the game would find it, with kHuge turned into a real property list integer.
    void putText(int slot, const ValueMap& dict) const {
        std::string text = vq::Plist::getStringFromValueMap(dict);
        // The tags are part of the marker, so the replacement changes the stored type from string
        // to integer and not just the text.
        const std::string marker = std::string("<string>") + kHuge + "</string>";
        // Searches from the start each time and ends when no marker is left; the replacement does
        // not contain the marker, so the loop cannot go on forever.
        for (size_t at; (at = text.find(marker)) != std::string::npos;) {
            text.replace(at, marker.size(), "<integer>4611686018427387904</integer>");
        }
        vq::FileUtils::createDirectory(saveFolder());
        ASSERT_TRUE(SaveArchive::writeArchive({{entryName(slot), text}}, archivePath(slot), key()));
    }

    bool readAndWrite(int slot) const {
        SaveManager* saves = SaveManager::getInstance();
        // A failed read skips the write and gives false, so a caller that asserts on the result
        // never goes on to compare an archive that was not written back.
        return slot == 0 ? saves->readCommonData() && saves->writeCommonData()
                         : saves->readSaveData() && saves->writeSaveData();
    }

    // The entry of slot n as text, the way another tool would see it.
    std::string entryText(int slot) const {
        std::string text;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(SaveArchive::readEntry(archivePath(slot), entryName(slot), key(), true, text));
        return text;
    }
};

TEST_F(SaveValueRanges, EachStoredNumberIsReadIntoItsRange) {
    // Out of range and unreadable are treated differently. A volume of 1.5 is clamped to 1.0, but
    // an infinite one becomes the default 0.6. Text that is wholly a number is accepted silently
    // ("12" reads as 12), while "12abc" gives 0 and a log line. A fraction loses its decimals, 2.5
    // to 2, and is logged. In the lists keyed by number or name, an unreadable value such as "abc"
    // for "VertsList/love" removes the entry instead of turning it into 0.
    const Case cases[] = {
        // The common record.
        {0, "PlayTime", Value(12345.25), Value(12345.25), false},
        {0, "PlayTime", Value(1e308), Value(1e9), true},
        {0, "PlayTime", Value(-1.0), Value(0.0), true},
        {0, "PlayTime", kNan, Value(0.0), true},
        {0, "PlayTime", Value("abc"), Value(0.0), true},
        {0, "DrinkCount", Value(-3), Value(0), true},
        {0, "DrinkCount", Value("12"), Value(12), false},
        {0, "DrinkCount", Value("12abc"), Value(0), true},
        {0, "CriticalCount", Value(kHuge), Value(999999999), true},
        {0, "KataCount", Value(2.5), Value(2), true},
        {0, "LastDateTime", Value(-5), Value(0), true},
        {0, "VideoEndTime", Value(1700000000), Value(1700000000), false},
        {0, "ConfigBgmVolume", Value(0.25), Value(0.25), false},
        {0, "ConfigBgmVolume", Value(1.5), Value(1.0), true},
        {0, "ConfigSeVolume", Value(-0.5), Value(0.0), true},
        {0, "ConfigVoiceVolume", kInf, Value(0.6), true},
        {0, "ConfigTextSpeed", Value(2.0), Value(1.0), true},
        {0, "ConfigFlashDisabled", Value(1), Value(true), false},
        {0, "ConfigFlashDisabled", Value("yes"), Value(false), true},
        {0, "ChapterUnlockedList/102", Value(7), Value(7), false},
        {0, "ChapterUnlockedList/102", Value(kHuge), Value(9), true},
        {0, "ChapterUnlockedList/102", Value(-5), Value(2), true},
        {0, "ChapterUnlockedList/102", Value(4.5), Value(4), true},
        {0, "ChapterUnlockedList/102", Value("abc"), Value(), true},
        {0, "ChapterUnlockedList/abc", Value(2), Value(), true},
        {0, "AwardStateList/171", Value(7), Value(7), false},
        {0, "AwardStateList/171", Value(12), Value(9), true},
        {0, "AwardStateList/171", Value(-1), Value(), true},
        {0, "GameClearList/1/ClearCount", Value(-2), Value(0), true},
        {0, "GameClearList/1/ClearCount", Value("x"), Value(0), true},
        {0, "NovelSelectedList", ValueVector{Value(3), Value(2.5), Value("x")}, ValueVector{Value(3)}, true},
        {0, "ReadTextList/abc", Value("0-3"), Value(), true},
        // The slot: members 1 (the hero) and 2 stand at level 10.
        {1, "CharacterList/2/Lv", Value(12), Value(12), false},
        {1, "CharacterList/2/Lv", Value(kHuge), Value(40), true},
        {1, "CharacterList/2/Lv", Value(0), Value(1), true},
        {1, "CharacterList/2/Task", Value(-5), Value(0), true},
        {1, "CharacterList/2/Task", Value(99), Value(7), true}, // a member at level 10 holds 7
        {1, "CharacterList/1/Task", Value(99), Value(24), true}, // the hero at level 10 holds 24
        {1, "CharacterList/2/NowTaskProcess", Value(37.5), Value(37.5), false},
        {1, "CharacterList/2/NowTaskProcess", Value(1e308), Value(700.0), true},
        {1, "CharacterList/2/NowTaskProcess", kNan, Value(0.0), true},
        {1, "CharacterList/2/Condition", Value(99), Value(99), false},
        {1, "CharacterList/2/Condition", Value(-1), Value(-1), false},
        {1, "CharacterList/2/Condition", Value(5), Value(0), true},
        {1, "CharacterList/2/ConditionTime", Value(1e9), Value(420.0), true},
        {1, "CharacterList/2/ConditionTime", Value(-3.0), Value(0.0), true},
        {1, "CharacterList/2/SumClearedTask", Value("abc"), Value(0), true},
        {1, "CharacterList/7", memberAt(1), Value(), true},
        {1, "PlayingChapter", Value(2), Value(2), false},
        {1, "PlayingChapter", Value(-3), Value(0), true},
        {1, "PlayingChapter", Value(7), Value(0), true}, // not in the chapter table
        {1, "PlayingChapterPart", Value(1), Value(1), false},
        {1, "PlayingChapterPart", Value(2), Value(0), true},
        {1, "EndSceneType", Value(9), Value(1), true, {{"PlayingChapterPart", Value(2)}}},
        {1, "EndSceneType", Value(9), Value(9), false},
        {1, "EndSceneType", Value(5), Value(1), true},
        // A development part of a chapter that is not there would start with no background.
        {1, "EndSceneType", Value(9), Value(1), true, {{"PlayingChapter", Value(-3)}}},
        {1, "EndSceneType", Value(2), Value(1), true, {{"PlayingNovelSceneNo", Value(-5)}}},
        {1, "EndTime", Value(-1), Value(0), true},
        {1, "PlayingNovelSceneNo", Value(-5), Value(0), true},
        {1, "VertsList/love", Value(-7), Value(-7), false},
        {1, "VertsList/love", Value(kHuge), Value(INT_MAX), true},
        {1, "VertsList/love", Value(2.5), Value(2), true},
        {1, "VertsList/love", Value("abc"), Value(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.getDescription());
        // Each row needs an empty folder, because the file counts below would otherwise include
        // copies kept for earlier rows.
        startOver();
        ValueMap dict = c.slot == 0 ? commonBase() : slotBase();
        for (const auto& [key, value] : c.also) {
            dict[key] = value;
        }
        // Comes after the extra keys, so the value under test has the last word.
        put(dict, c.key, c.stored);
        putText(c.slot, dict);
        // Starts once the file is in place, so it holds only what reading and writing back log.
        vqtest::LogCapture log;
        ASSERT_TRUE(readAndWrite(c.slot));

        EXPECT_EQ(lookUp(readArchive(c.slot), c.key), c.expected) << lookUp(readArchive(c.slot), c.key).getDescription();
        const std::vector<std::string> lines = log.lines();
        const long mended = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("SaveManager: in the") != std::string::npos;
        });
        if (c.logged) {
            // At least one, not exactly one: a bad value can bring down another that depends on
            // it, as a PlayingChapterPart of 2 also turns EndSceneType 9 into 1. The exact count
            // per key is checked in the next test.
            EXPECT_GE(mended, 1);
            // There is no closing quote in the search, so a line that names something below the
            // key matches too.
            EXPECT_TRUE(log.contains(std::string("\"") + c.key)) << "the line names the key";
            EXPECT_EQ(saveFiles().size(), 2u) << "the file as it was is kept beside the save";
        } else {
            EXPECT_EQ(mended, 0) << (lines.empty() ? "" : lines[0]);
            EXPECT_EQ(saveFiles().size(), 1u);
        }
    }
}

// Puts three bad values into one file and only reads it, so a second line for a key would have to
// come from the read itself.
TEST_F(SaveValueRanges, OneLinePerBadValue) {
    ValueMap dict = slotBase();
    put(dict, "CharacterList/2/Lv", Value(kHuge));
    put(dict, "CharacterList/2/Condition", Value(kHuge));
    put(dict, "VertsList/love", Value(kHuge));
    putText(1, dict);
    vqtest::LogCapture log;
    ASSERT_TRUE(SaveManager::getInstance()->readSaveData());
    const std::vector<std::string> lines = log.lines();
    for (const char* key : {"CharacterList/2/Lv", "CharacterList/2/Condition", "VertsList/love"}) {
        // Quoted on both sides, so only the full key counts and a longer path that begins with it
        // does not.
        const std::string named = std::string("\"") + key + "\"";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(named) != std::string::npos; }),
                  1)
            << key;
    }
}

// Covers both ways a non-finite number could reach a file: read from a damaged save and written
// back, or set in memory during play and then saved.
TEST_F(SaveValueRanges, NoSaveReadAndWrittenBackHoldsNanOrInfinity) {
    const char* commonReals[] = {"PlayTime", "ConfigBgmVolume", "ConfigSeVolume", "ConfigVoiceVolume",
                                 "ConfigTextSpeed", "ConfigAutoSpeed", "ConfigWindowOpacity"};
    const char* memberReals[] = {"CharacterList/1/NowTaskProcess", "CharacterList/1/ConditionTime",
                                 "CharacterList/2/NowTaskProcess", "CharacterList/2/ConditionTime"};
    // Searches the whole entry regardless of case, key names and strings included, so test data
    // containing "nan" or "inf" anywhere would fail it too.
    const auto finiteText = [](const std::string& text) {
        std::string lower = text;
        // The unsigned char parameter matters: the hero's name is not ASCII, and std::tolower is
        // undefined for negative values other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower.find("nan") == std::string::npos && lower.find("inf") == std::string::npos;
    };
    // 1e308 is finite as a double but far beyond a float's limit of about 3.4e38, so it could turn
    // infinite when narrowed. The texts "inf" and "nan" are ones that the standard number parsers
    // accept as real numbers.
    for (const Value& bad : {kNan, kInf, Value(-std::numeric_limits<double>::infinity()), Value(1e308),
                             Value(-1e308), Value("inf"), Value("nan")}) {
        SCOPED_TRACE(bad.getDescription());
        startOver();
        ValueMap common = commonBase();
        for (const char* key : commonReals) {
            common[key] = bad;
        }
        ValueMap slot = slotBase();
        for (const char* key : memberReals) {
            put(slot, key, bad);
        }
        putText(0, common);
        putText(1, slot);
        ASSERT_TRUE(readAndWrite(0));
        ASSERT_TRUE(readAndWrite(1));
        EXPECT_TRUE(finiteText(entryText(0))) << entryText(0);
        EXPECT_TRUE(finiteText(entryText(1))) << entryText(1);
    }

    // A value that went wrong in play is not written either.
    startOver();
    // Fetched after startOver, which deletes the previous instance; a pointer taken earlier would
    // dangle.
    SaveManager* saves = SaveManager::getInstance();
    saves->setSaveCommonData(SaveCommonData::create());
    saves->getSaveCommonData()->setPlayTime(std::numeric_limits<double>::infinity());
    saves->getSaveCommonData()->setConfigSeVolume(std::numeric_limits<float>::quiet_NaN());
    saves->getSaveCommonData()->PlayOptionList.textSpeed = std::numeric_limits<float>::infinity();
    // No slot is read in this half, so the bad values go straight into the registered members,
    // from which the slot's character entries are written.
    GameManager::getInstance()->getCharacter(2)->setNowTaskProcess(std::numeric_limits<float>::infinity());
    GameManager::getInstance()->getCharacter(3)->setConditionTime(std::numeric_limits<float>::quiet_NaN());
    // Here the mending happens while writing, so the capture has to be open before the two writes.
    vqtest::LogCapture log;
    ASSERT_TRUE(saves->writeCommonData());
    ASSERT_TRUE(saves->writeSaveData());
    EXPECT_TRUE(finiteText(entryText(0))) << entryText(0);
    EXPECT_TRUE(finiteText(entryText(1))) << entryText(1);
    // The replacement depends on the key: a volume gets its default 0.6, while the task progress
    // checked below gets 0.
    EXPECT_EQ(readArchive(0).at("ConfigSeVolume"), Value(0.6)) << "the default in its place";
    EXPECT_TRUE(log.contains("\"CharacterList/2/NowTaskProcess\" is inf, not a finite number; 0 is saved in its place"));
}

} // namespace

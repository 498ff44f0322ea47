// One key of the wrong kind costs that key only: it is logged and read as
// absent, everything else is read, and the file as it was is kept beside the
// save when the record is next written.
#include "SaveTestSupport.h"

#include <functional>

using savetest::addMembers;
using savetest::SaveTest;
using vq::Value;
using vq::ValueMap;
using vq::ValueVector;

namespace {

// One row of a table test. The path in logged uses slashes and zero-based list positions, so a bad
// second entry of NovelSelectedList is "NovelSelectedList/1" and a bad count of part 2 is
// "GameClearList/2/ClearCount".
struct Case {
    const char* what;
    ValueMap keys;      // laid over the sound keys of the slot's record
    const char* logged; // the key the log names
    // Runs after the read and before the first write, so it sees the record just as the reader
    // left it.
    std::function<void()> check;
};

// Replaces whole top-level keys and merges nothing below them. A case that lays over
// ChapterUnlockedList with a bad "101" must therefore repeat "102" itself if it wants to see that
// entry survive. The base comes in by value, so one case's bad key does not leak into the next.
ValueMap overlaid(ValueMap base, const ValueMap& keys) {
    for (const auto& [key, value] : keys) {
        base[key] = value;
    }
    return base;
}

class WrongKindKeys : public SaveTest {
protected:
    // Reads the slot, runs the case's check, writes the record twice and
    // looks at what is left in the folder.
    void readRepairAndWrite(int slot, const ValueMap& base, const Case& c) {
        SCOPED_TRACE(c.what);
        // The file count further down is exact, so leftovers of the previous case would fail this
        // one.
        startOver();
        putArchive(slot, overlaid(base, c.keys));
        // Taken before anything is read or written, because the later writes replace this file and
        // the kept copy is compared with these bytes.
        const std::string original = bytesOf(archivePath(slot));
        SaveManager* saves = SaveManager::getInstance();
        // Has to live from before the read until after the writes: the message about the key comes
        // from the first, the one about the kept copy from the second.
        vqtest::LogCapture log;
        // Slot 0 is the common record and goes through its own pair of calls. A failed ASSERT
        // leaves this helper only, so the caller's loop still goes on to its next case.
        ASSERT_TRUE(slot == 0 ? saves->readCommonData() : saves->readSaveData());
        // Both quotes belong to the pattern. With them a message about "ChapterUnlockedList"
        // cannot stand in for one about "ChapterUnlockedList/101".
        EXPECT_TRUE(log.contains(std::string("\"") + c.logged + "\" is not")) << c.logged;
        // A bad key must not be reported as if the whole file had failed to read.
        EXPECT_FALSE(log.contains("not found or read faild"));
        c.check();

        ASSERT_TRUE(slot == 0 ? saves->writeCommonData() : saves->writeSaveData());
        // The second write finds a file already replaced by the first. A writer that made a copy
        // at every save would leave three files here instead of two.
        ASSERT_TRUE(slot == 0 ? saves->writeCommonData() : saves->writeSaveData());
        const std::vector<std::string> files = saveFiles();
        // Must stop the helper on a wrong count, since files[0] and files[1] are used right after
        // it.
        ASSERT_EQ(files.size(), 2u) << "one copy of the original, however often it is saved";
        EXPECT_EQ(files[0], vq::StringUtils::format("save%03d.sav", slot));
        // rfind with position 0 is a prefix test. What follows "save000.sav.original-" is left
        // open, as the test does not fix the rest of the name.
        EXPECT_EQ(files[1].rfind(files[0] + ".original-", 0), 0u) << files[1];
        EXPECT_EQ(bytesOf(saveFolder() + files[1]), original);
        EXPECT_TRUE(log.contains("kept as " + saveFolder() + files[1]));
        EXPECT_FALSE(readArchive(slot).empty());
    }
};

TEST_F(WrongKindKeys, InTheCommonSave) {
    // The sound record under the cases. DrinkCount and ConfigFlashDisabled are not in it, so the
    // cases that spoil those two can demand that everything here survives.
    const ValueMap base{{"HeroName", Value("たろう")},
                        {"KataCount", Value(12)},
                        {"NovelSelectedList", ValueVector{Value(4)}},
                        {"ChapterUnlockedList", ValueMap{{"101", Value(9)}, {"102", Value(4)}}},
                        {"GameClearList", ValueMap{{"2", ValueMap{{"ChallengeCount", Value(3)}}}}},
                        {"AwardStateList", ValueMap{{"7", Value(9)}}}};
    // Asks the manager again at each use, so no pointer to a record is held across the cases'
    // reads.
    const auto record = [] { return SaveManager::getInstance()->getSaveCommonData(); };
    // The keys every case keeps, whatever its bad key.
    const auto keepsTheRest = [&](const char* except) {
        // Names the base key the case has spoiled; an empty text skips nothing. KataCount has no
        // such guard because no case lays a value over it.
        const std::string skip = except;
        if (skip != "HeroName") {
            EXPECT_EQ(record()->getHeroName(), "たろう");
        }
        EXPECT_EQ(record()->getKataCount(), 12);
        if (skip != "NovelSelectedList") {
            EXPECT_EQ(record()->NovelSelectedList, std::vector<int>{4});
        }
        if (skip != "ChapterUnlockedList") {
            EXPECT_EQ(record()->ChapterUnlockedList, (std::map<int, int>{{101, 9}, {102, 4}}));
        }
        if (skip != "GameClearList") {
            EXPECT_EQ(record()->GameClearList.at(2).at("ChallengeCount"), 3);
        }
        if (skip != "AwardStateList") {
            // Looks at the number of entries only. The award case lays over {"1": list, "7": 9};
            // entry 1 is dropped, one entry is left, and the case can still pass an empty skip.
            EXPECT_EQ(record()->AwardStateList.size(), 1u);
        }
    };
    // The checks capture the helpers above by reference, so the table must be used inside this
    // function, as the loop at its end does.
    const Case cases[] = {
        {"a dictionary for the name",
         {{"HeroName", ValueMap{}}},
         "HeroName",
         [&] {
             keepsTheRest("HeroName");
             EXPECT_EQ(record()->getHeroName(), "");
         }},
        {"a list for a count",
         {{"DrinkCount", ValueVector{Value(5)}}},
         "DrinkCount",
         [&] {
             keepsTheRest("");
             EXPECT_EQ(record()->getDrinkCount(), 0);
         }},
        {"a dictionary for an option",
         {{"ConfigFlashDisabled", ValueMap{{"a", Value(true)}}}},
         "ConfigFlashDisabled",
         [&] {
             keepsTheRest("");
             EXPECT_FALSE(record()->getConfigFlashDisabled());
         }},
        {"a number for a list",
         {{"NovelSelectedList", Value(5)}},
         "NovelSelectedList",
         [&] {
             keepsTheRest("NovelSelectedList");
             EXPECT_TRUE(record()->NovelSelectedList.empty());
         }},
        {"a dictionary inside a list",
         {{"NovelSelectedList", ValueVector{Value(1), ValueMap{}, Value(3)}}},
         "NovelSelectedList/1",
         [&] {
             keepsTheRest("NovelSelectedList");
             // The bad middle entry leaves no gap and no 0 behind: 1, dictionary, 3 is read as 1,
             // 3.
             EXPECT_EQ(record()->NovelSelectedList, (std::vector<int>{1, 3}));
         }},
        {"an array for the unlocked parts",
         {{"ChapterUnlockedList", ValueVector{Value(1)}}},
         "ChapterUnlockedList",
         [&] {
             keepsTheRest("ChapterUnlockedList");
             EXPECT_TRUE(record()->ChapterUnlockedList.empty());
         }},
        {"a list for one part's state",
         {{"ChapterUnlockedList", ValueMap{{"101", ValueVector{}}, {"102", Value(4)}}}},
         "ChapterUnlockedList/101",
         [&] {
             keepsTheRest("ChapterUnlockedList");
             // Part 101 has to be missing altogether. An entry with state 0 would fail the
             // comparison.
             EXPECT_EQ(record()->ChapterUnlockedList, (std::map<int, int>{{102, 4}}));
         }},
        {"a number for one part's results",
         {{"GameClearList", ValueMap{{"1", Value(3)}, {"2", ValueMap{}}}}},
         "GameClearList/1",
         [&] {
             keepsTheRest("GameClearList");
             // Empty for two reasons: part 1 is dropped as a number, and part 2, a sound but empty
             // dictionary, makes no entry either.
             EXPECT_TRUE(record()->GameClearList.empty());
         }},
        {"a list for one count",
         {{"GameClearList", ValueMap{{"2", ValueMap{{"ClearCount", ValueVector{}}}}}}},
         "GameClearList/2/ClearCount",
         [&] {
             keepsTheRest("GameClearList");
             // Here part 2 does get an entry, since its dictionary holds something. The bad
             // ClearCount reads as 0, and ChallengeCount is 0 because the case replaced the base's
             // whole list, its 3 included.
             EXPECT_EQ(record()->GameClearList.at(2),
                       (std::map<std::string, int>{{"ChallengeCount", 0}, {"ClearCount", 0}}));
         }},
        {"a list for one award's state",
         {{"AwardStateList", ValueMap{{"1", ValueVector{}}, {"7", Value(9)}}}},
         "AwardStateList/1",
         [&] { keepsTheRest(""); }},
    };
    for (const Case& c : cases) {
        readRepairAndWrite(0, base, c);
    }
}

TEST_F(WrongKindKeys, InTheSlotSave) {
    // The checks look members 1 and 2 up in GameManager, so the members must be there before the
    // first read.
    addMembers();
    const ValueMap base{{"PlayingChapter", Value(3)},
                        {"PlayingNovelPoint", Value("label_2")},
                        {"BackLogList", ValueVector{Value("a")}},
                        {"VertsList", ValueMap{{"love", Value(2)}}},
                        {"CharacterList", ValueMap{{"1", ValueMap{{"Lv", Value(40)}, {"Task", Value(1)}}}}}};
    const auto record = [] { return SaveManager::getInstance()->getSaveData(); };
    const auto member = [](int no) { return GameManager::getInstance()->getCharacter(no); };
    const auto keepsTheRest = [&](const std::string& except) {
        EXPECT_EQ(record()->getPlayingChapter(), 3);
        if (except != "PlayingNovelPoint") {
            EXPECT_EQ(record()->getPlayingNovelPoint(), "label_2");
        }
        if (except != "BackLogList") {
            EXPECT_EQ(record()->BackLogList, std::vector<std::string>{"a"});
        }
        if (except != "VertsList") {
            EXPECT_EQ(record()->VertsList, (std::map<std::string, int>{{"love", 2}}));
        }
        if (except != "CharacterList") {
            // 40 is far from the level 1 that member 1 is set to before the read, so it can only
            // have come from the file.
            EXPECT_EQ(member(1)->getLv(), 40);
        }
    };
    const Case cases[] = {
        {"an array for the resume point",
         {{"PlayingNovelPoint", ValueVector{}}},
         "PlayingNovelPoint",
         [&] {
             keepsTheRest("PlayingNovelPoint");
             EXPECT_EQ(record()->getPlayingNovelPoint(), "");
         }},
        {"a dictionary inside the backlog",
         {{"BackLogList", ValueVector{Value("a"), ValueMap{}, Value("b")}}},
         "BackLogList/1",
         [&] {
             keepsTheRest("BackLogList");
             // As with the number list, the texts around the bad entry close up and keep their
             // order.
             EXPECT_EQ(record()->BackLogList, (std::vector<std::string>{"a", "b"}));
         }},
        {"a text for the choices",
         {{"SceneSelectedList", Value("1")}},
         "SceneSelectedList",
         [&] {
             keepsTheRest("");
             EXPECT_TRUE(record()->SceneSelectedList.empty());
         }},
        {"a list for one variable",
         {{"VertsList", ValueMap{{"bad", ValueVector{}}, {"love", Value(2)}}}},
         "VertsList/bad",
         [&] { keepsTheRest(""); }},
        {"an array for the members",
         {{"CharacterList", ValueVector{}}},
         "CharacterList",
         [&] {
             keepsTheRest("CharacterList");
             // With no usable member list the read leaves the members alone, so member 1 still has
             // the level set before the case.
             EXPECT_EQ(member(1)->getLv(), 1);
         }},
        {"a number for one member",
         {{"CharacterList", ValueMap{{"1", Value(5)}, {"2", ValueMap{{"Lv", Value(7)}}}}}},
         "CharacterList/1",
         [&] {
             keepsTheRest("CharacterList");
             EXPECT_EQ(member(1)->getLv(), 1) << "left as it was";
             // Member 2 was set to level 2 before the read, so 7 shows that a bad neighbour does
             // not stop the members after it.
             EXPECT_EQ(member(2)->getLv(), 7);
         }},
        {"a list for one member's level",
         {{"CharacterList", ValueMap{{"1", ValueMap{{"Lv", ValueVector{}}, {"Task", Value(4)}}}}}},
         "CharacterList/1/Lv",
         [&] {
             keepsTheRest("CharacterList");
             EXPECT_EQ(member(1)->getLv(), 1) << "the lowest level";
             // The bad level does not cost the member its other keys: Task goes from the base's 1
             // to the case's 4.
             EXPECT_EQ(member(1)->getTask(), 4);
         }},
    };
    for (const Case& c : cases) {
        // The members are added once for the whole test, so a level read by one case would still
        // be there in the next. Setting member 1 to 1 and member 2 to 2 gives the "left as it was"
        // checks a known value; without it member 1 could still be at 40.
        for (auto& [no, m] : GameManager::getInstance()->_characterList) {
            m->setLv(no);
        }
        readRepairAndWrite(1, base, c);
    }
}

} // namespace

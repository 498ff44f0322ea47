// Saves must stay readable by standard ZIP tools and property-list readers,
// and archives those tools make must read back.
#include "SaveTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The program has to declare this POSIX variable itself. run() hands it to posix_spawnp so that
// the tools start with the test's own environment.
extern char** environ;

using savetest::SaveTest;
using savetest::addMembers;
using vq::Value;
using vq::ValueMap;
using vq::ValueVector;

namespace {

// Runs a program without a shell; its output goes to outputPath (or nowhere).
// The arguments may hold the password, so they are never printed.
int run(const std::vector<std::string>& args, const std::string& outputPath = "/dev/null") {
    // The pointers lead into the strings of args, which outlive the spawn call. The cast is needed
    // because the interface takes char* although it leaves the text unchanged.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // posix_spawnp finds the end of the arguments by this null pointer, as no count is passed.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC lets one report file serve several runs without old lines staying in it.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must come after the open: file actions run in the order they were added, so error output
    // joins the new file. The other way round it would go to the test's own standard output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // The "p" form searches PATH, so plain names such as "unzip" are enough. The result is an
    // error number, with 0 for success.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit codes lie between 0 and 255, so -1 marks a program that did not start or was ended by a
    // signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The line of a listing that starts with the label (after blanks), or "".
std::string lineOf(const std::string& text, const std::string& label) {
    // The first occurrence of the label wins, and the result begins at the label itself, which
    // drops the blanks before it.
    const size_t at = text.find(label);
    if (at == std::string::npos) {
        return "";
    }
    // On a last line without a newline, find gives npos and the length becomes huge; substr then
    // cuts it off at the end of the text.
    return text.substr(at, text.find('\n', at) - at);
}

// Checks the property list's keys and types with Python's plistlib; prints what differs.
constexpr const char* kPlistCheck = R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    data = plistlib.load(f, fmt=plistlib.FMT_XML)
names = {'int': int, 'real': float, 'str': str, 'bool': bool, 'list': list, 'dict': dict}
bad = []
for pair in sys.argv[2:]:
    path, kind = pair.split('=')
    value = data
    for part in path.split('/'):
        value = value.get(part) if isinstance(value, dict) else None
    ok = type(value) is names[kind]
    if ok and kind == 'list' and value:
        ok = len({type(v) for v in value}) == 1
    if not ok:
        bad.append('%s: %r is not %s' % (path, value, kind))
print('\n'.join(bad))
sys.exit(1 if bad else 0)
)";

} // namespace

// Fills a common save and a slot save, lets SaveManager write both, then judges the files with
// outside tools alone: unzip for the container and plistlib for the contents.
TEST_F(SaveTest, WrittenArchivesOpenWithUnzipAndParseWithPlistlib) {
    addMembers();
    SaveManager* saves = SaveManager::getInstance();
    SaveCommonData* common = SaveCommonData::create();
    // Non-ASCII text and the characters XML reserves: left unescaped, they would make plistlib
    // fail to parse the whole file.
    common->setHeroName("僕 <&>");
    common->setPlayTime(61.5);
    common->NovelSelectedList = {3, 1};
    // The int keys of these maps are written as strings, which is why the check below can look for
    // paths such as ChapterUnlockedList/101.
    common->ChapterUnlockedList = {{101, 9}, {102, 2}};
    common->GameClearList[1] = {{"ChallengeCount", 2}, {"ClearCount", 1}};
    common->AwardStateList[171] = AwardData::AWARD_STATE_OBTAINED;
    saves->setSaveCommonData(common);
    ASSERT_TRUE(saves->writeCommonData());
    SaveData* slot = SaveData::create();
    slot->setPlayingNovelPoint("p1");
    slot->BackLogList = {"「こんにちは」"};
    slot->SceneSelectedList = {"2"};
    slot->VertsList = {{"love", 2}};
    saves->setSaveData(slot);
    ASSERT_TRUE(saves->writeSaveData());

    const std::string out = _dir.path() + "out/";
    const std::string listing = _dir.path() + "listing.txt";
    // -Z -v prints the header fields without needing the password. It also shows that unzip can be
    // started, before the next calls rely on its exit codes.
    ASSERT_EQ(run({"unzip", "-Z", "-v", archivePath(0)}, listing), 0) << "the unzip tool is missing or failed";
    const std::string details = bytesOf(listing);
    EXPECT_NE(lineOf(details, "file security status:").find("encrypted"), std::string::npos) << details;
    EXPECT_NE(lineOf(details, "compression method:").find("deflated"), std::string::npos);
    // The blank before the 0 matters: without it "10 bytes" would match as well.
    EXPECT_NE(lineOf(details, "length of extra field:").find(" 0 bytes"), std::string::npos);
    EXPECT_NE(lineOf(details, "length of file comment:").find(" 0 characters"), std::string::npos);
    EXPECT_NE(details.find("save000.plist"), std::string::npos);

    // -P keeps unzip from asking for a password, and -o from asking before it overwrites. The
    // wrong password goes first; the extraction below then overwrites anything left in the folder.
    EXPECT_NE(run({"unzip", "-o", "-P", "Wrong1Password123456", "-d", out, archivePath(0)}), 0);
    for (int n : {0, 1}) {
        ASSERT_EQ(run({"unzip", "-o", "-P", key(), "-d", out, archivePath(n)}), 0) << "slot " << n;
    }

    const std::string report = _dir.path() + "report.txt";
    // Each pair is a key path and the exact type expected there. A missing key gives None and
    // fails, and a bool does not pass as an int, because the script compares types with "is". A
    // list that is not empty must also hold a single type.
    const int common_rc = run({"python3", "-c", kPlistCheck, out + "save000.plist",
                               "GameVersion=int", "StartDateTime=int", "LastDateTime=int", "PlayTime=real",
                               "HeroName=str", "DrinkCount=int", "KataCount=int", "TanCount=int",
                               "CriticalCount=int", "VideoEndTime=int", "ConfigBgmVolume=real",
                               "ConfigSeVolume=real", "ConfigVoiceVolume=real", "ConfigFlashDisabled=bool",
                               "ConfigHighPerformance=bool", "NovelSelectedList=list", "ChapterUnlockedList=dict",
                               "ChapterUnlockedList/101=int", "GameClearList/1/ChallengeCount=int",
                               "GameClearList/1/ClearCount=int", "AwardStateList/171=int"},
                              report);
    // The report holds the script's list of differences or, as error output goes there too, a
    // Python traceback.
    EXPECT_EQ(common_rc, 0) << bytesOf(report);
    // The test sets nothing in CharacterList, so these entries have to come from the record that
    // create() makes.
    const int slot_rc = run({"python3", "-c", kPlistCheck, out + "save001.plist", "PlayingChapter=int",
                             "PlayingChapterPart=int", "EndSceneType=int", "EndTime=int", "PlayingNovelSceneNo=int",
                             "PlayingNovelPoint=str", "SceneSelectedList=list", "BackLogList=list",
                             "VertsList/love=int", "CharacterList/1/Lv=int", "CharacterList/6/Task=int",
                             "CharacterList/2/NowTaskProcess=real", "CharacterList/3/Condition=int",
                             "CharacterList/4/ConditionTime=real", "CharacterList/5/UseDrinkCount=int",
                             "CharacterList/5/SumClearedTask=int", "CharacterList/5/ClearedTask=int"},
                            report);
    EXPECT_EQ(slot_rc, 0) << bytesOf(report);
}

// The opposite direction: a property list is packed by the zip tool and must be read by
// SaveManager. It holds just three keys, so the read must also cope with the others being absent.
TEST_F(SaveTest, ArchivesMadeByTheZipToolAreRead) {
    const struct {
        const char* what;
        // Option for zip: -6 compresses the entry and -0 stores it as it is, so both methods go
        // through the reader.
        const char* level;
    } cases[] = {{"deflated", "-6"}, {"stored", "-0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveManager::deleteInstance();
        // zip updates an archive that already exists, so the first case's file has to go before
        // the second is made.
        vq::FileUtils::removeFile(archivePath(0));
        // No save has been written yet to create this folder, and zip does not make it.
        vq::FileUtils::createDirectory(saveFolder());
        const std::string plain = _dir.path() + "made/save000.plist";
        vq::FileUtils::createDirectory(_dir.path() + "made");
        ASSERT_TRUE(vq::Plist::writeToFile({{"HeroName", Value("ジョン")},
                                            {"KataCount", Value(12)},
                                            {"ChapterUnlockedList", ValueMap{{"201", Value(4)}}}},
                                           plain));
        // -j drops the folder from the entry name. The entry is then called save000.plist, the
        // name the reader looks for.
        ASSERT_EQ(run({"zip", "-q", "-j", c.level, "-P", key(), archivePath(0), plain}), 0)
            << "the zip tool is missing or failed";
        SaveManager* saves = SaveManager::getInstance();
        ASSERT_TRUE(saves->readCommonData());
        EXPECT_EQ(saves->getSaveCommonData()->getHeroName(), "ジョン");
        EXPECT_EQ(saves->getSaveCommonData()->getKataCount(), 12);
        // The text key "201" must come back as the number 201.
        EXPECT_EQ(saves->getSaveCommonData()->ChapterUnlockedList, (std::map<int, int>{{201, 4}}));
    }
}

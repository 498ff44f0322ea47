/*
 * Checks how a scene script is found by its number, parsed into events and logged. Tests either
 * read the stored fixture scenes or write a script into a temporary folder, which is put on the
 * file search paths and taken off again afterwards. Text that cannot be parsed or is too long
 * gives no scene, while values of the wrong type are logged and read as if absent. The search
 * paths and the file cache belong to the shared FileUtils, so they must be put back and purged for
 * tests not to affect each other.
 */
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "story/CommandMap.h"
#include "story/SceneData.h"

#include <gtest/gtest.h>

namespace {

// Points FileUtils at a folder for the life of the fixture.
class ScenesFolder {
public:
    // The paths are copied in the initializer, before the body adds the folder, so the copy holds
    // the list as it was. The purge drops lookups remembered from before, which could still point
    // at a file of the same name elsewhere.
    explicit ScenesFolder(const std::string& folder) : _saved(vq::FileUtils::getInstance()->getSearchPaths()) {
        vq::FileUtils::getInstance()->addSearchPath(folder, true);
        vq::FileUtils::getInstance()->purgeCachedEntries();
    }
    ~ScenesFolder() {
        // The root path comes first in the list and is set apart.
        std::vector<std::string> rest(_saved.begin() + 1, _saved.end());
        // With a saved list of root and A, only A is handed back. The saved list must hold at
        // least the root, or the range above would start past its end.
        vq::FileUtils::getInstance()->setSearchPaths(rest);
        vq::FileUtils::getInstance()->purgeCachedEntries();
    }

private:
    std::vector<std::string> _saved;
};

const std::string kFixtures = std::string(VELQUOR_FIXTURES_DIR) + "/story/";

// The order of the members matters: the folder guard takes its path from the temporary folder, so
// that one must be built first. Destruction runs the other way, so the search paths are restored
// while the folder object still exists, and the pool goes last.
class SceneDataTest : public ::testing::Test {
protected:
    // Reads a script given as text; nullptr when it does not parse.
    SceneData* read(const std::string& text) {
        // Each call overwrites the same file, number 0 padded to 000. Without the purge a second
        // read in one test could be served from what was cached for the first.
        _dir.write("scenes/scene000.json", text);
        vq::FileUtils::getInstance()->purgeCachedEntries();
        return SceneData::create(0);
    }

    vq::AutoreleasePool::Scope _pool;
    vqtest::TempDir _dir;
    ScenesFolder _folder{_dir.path()};
};

TEST(EventDataTest, ArgumentsAreNumberedFromOne) {
    vq::AutoreleasePool::Scope pool;
    EventData* event = EventData::create();
    event->addArgs("first");
    EXPECT_EQ(event->getArgs(1), "first");
    // With one argument held, 0 and -1 lie below the range and 2 lies above it. Each gives an
    // empty string and not an error.
    for (int index : {0, -1, 2}) {
        EXPECT_EQ(event->getArgs(index), "") << index;
    }
    EXPECT_EQ(EventData::create()->getArgs(1), "");
}

TEST(SceneFileNameTest, NumberIsPaddedToThreeDigits) {
    EXPECT_EQ(SceneData::getFileName(7), "scenes/scene007.json");
    EXPECT_EQ(SceneData::getFileName(101), "scenes/scene101.json");
    // Three digits are the least, not the most: 1000 keeps all four.
    EXPECT_EQ(SceneData::getFileName(1000), "scenes/scene1000.json");
}

TEST(SceneFixtureTest, ReadsScenesByNumberWithOneSummaryLine) {
    vq::AutoreleasePool::Scope pool;
    ScenesFolder folder(kFixtures);
    vqtest::LogCapture log;
    SceneData* scene = SceneData::create(7);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSceneNo(), 7);
    EXPECT_EQ(scene->getInitBg(), "office_day.png");
    const EventDataList events = scene->getEventList();
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[1]->getCommand(), "talk");
    EXPECT_EQ(events[1]->getArgs(2), "おはよう。[w time=0.5]今日も頑張ろう。");
    EXPECT_EQ(events[2]->getArgsCount(), 0);
    EXPECT_EQ(events[3]->getCommand(), "");
    // An empty argument keeps its place, so "3" is still argument 2 and the count is 2.
    EXPECT_EQ(events[3]->getArgs(1), "");
    EXPECT_EQ(events[3]->getArgs(2), "3");
    EXPECT_EQ(events[3]->getArgsCount(), 2);

    // One line for the script, not its text and every event: a large script
    // would push all earlier lines out of the rotating log.
    const std::vector<std::string> lines = log.lines();
    // The lines were copied before scene 1000 is read below, so they cover the reading of scene 7
    // alone.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("scenes/scene007.json: scene 7, background \"office_day.png\", 7 events, 3 labels"),
              std::string::npos)
        << lines[0];
    EXPECT_FALSE(log.contains("Command:"));

    ASSERT_NE(SceneData::create(1000), nullptr);
    EXPECT_EQ(SceneData::create(1000)->getSceneNo(), 1000);
}

TEST(SceneFixtureTest, LabelMapPointsAtTheLastDefinition) {
    vq::AutoreleasePool::Scope pool;
    ScenesFolder folder(kFixtures);
    SceneData* scene = SceneData::create(7);
    ASSERT_NE(scene, nullptr);
    const std::map<std::string, int> labels = getCommandMap("label", scene->getEventList());
    // The map leads from an event's first argument to its index, counted from 0. The summary line
    // gives 3 labels for this scene but the map has two names, because a repeated name keeps only
    // its last index. An event without arguments, like the playse at index 2, goes under the empty
    // name.
    const std::map<std::string, int> expected = {{"", 4}, {"start", 5}};
    EXPECT_EQ(labels, expected);
    EXPECT_TRUE(getCommandMap("Label", scene->getEventList()).empty());
    const std::map<std::string, int> sounds = {{"", 2}};
    EXPECT_EQ(getCommandMap("playse", scene->getEventList()), sounds);
}

TEST_F(SceneDataTest, RootThatIsNotAnObjectLoadsAsAnEmptyScene) {
    SceneData* scene = read("[1, 2, 3]");
    // The text is valid JSON, so this is a scene with default values and not a failed read.
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSceneNo(), 0);
    EXPECT_EQ(scene->getInitBg(), "");
    EXPECT_TRUE(scene->getEventList().empty());
}

TEST_F(SceneDataTest, UnreadableTextFailsWithTheParserCode) {
    for (const char* text : {"{ \"SceneNo\": 1, ", "", "{\"Events\": [}"}) {
        SCOPED_TRACE(text);
        vqtest::LogCapture log;
        EXPECT_EQ(read(text), nullptr);
        const std::vector<std::string> lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        // A search from the end limited to position 0 can only match at the start, so this tests
        // the prefix. The next check makes sure that a real error code follows it and not 0.
        EXPECT_EQ(lines[0].rfind("JSON解析エラー:", 0), 0u);
        EXPECT_NE(lines[0], "JSON解析エラー:0");
    }
    vqtest::LogCapture log;
    EXPECT_EQ(SceneData::create(998), nullptr);
    EXPECT_TRUE(log.contains("JSON解析エラー:"));
}

TEST_F(SceneDataTest, AScriptBeyondTheSizeBoundIsRefusedWithItsSize) {
    const std::string head = R"({"SceneNo": 5, "Events": [{"Command": "comment", "Args": [")";
    const std::string tail = R"("]}]})";
    for (const size_t size : {SceneData::MAX_SCRIPT_BYTES, SceneData::MAX_SCRIPT_BYTES + 1}) {
        SCOPED_TRACE(size);
        // The filler makes up the exact length: head, letters and tail add up to the wanted size.
        // The text is valid JSON both times, so the one byte over the bound is the only reason for
        // the refusal.
        const std::string text = head + std::string(size - head.size() - tail.size(), 'a') + tail;
        vqtest::LogCapture log;
        SceneData* scene = read(text);
        if (size <= SceneData::MAX_SCRIPT_BYTES) {
            ASSERT_NE(scene, nullptr);
            EXPECT_EQ(scene->getEvents().size(), 1u);
        } else {
            EXPECT_EQ(scene, nullptr);
            EXPECT_TRUE(log.contains("the scene script has " + std::to_string(size) + " bytes, more than the " +
                                     std::to_string(SceneData::MAX_SCRIPT_BYTES)))
               ;
            // Text handed over directly meets the same bound as text from a file.
            EXPECT_EQ(SceneData::createWithText(text, "pasted"), nullptr);
        }
    }
}

TEST_F(SceneDataTest, WrongTypesAreLoggedAndReadAsAbsent) {
    vqtest::LogCapture log;
    SceneData* scene = read(R"({"SceneNo": "7", "InitBg": 5, "Events": [
        {"Command": 3, "Args": ["a", 3, "c", null]},
        17,
        {"Command": "talk", "Args": "not a list"},
        {"Command": "bgset", "Args": [["nested"], {"x": 1}]}
    ]})");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSceneNo(), 0);
    EXPECT_EQ(scene->getInitBg(), "");
    const EventDataList& events = scene->getEvents();
    // Four entries give three events: the bare 17 is dropped and "talk" moves up to index 1. An
    // argument of the wrong type is not dropped but becomes an empty string, so those after it
    // keep their numbers.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->getCommand(), "");
    EXPECT_EQ(events[0]->getArgsList(), (std::vector<std::string>{"a", "", "c", ""}));
    EXPECT_EQ(events[1]->getCommand(), "talk");
    EXPECT_EQ(events[1]->getArgsCount(), 0);
    EXPECT_EQ(events[2]->getArgsList(), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(log.contains("\"SceneNo\" is not an integer"));
    EXPECT_TRUE(log.contains("\"InitBg\" is not a string"));
    // The log counts entries and arguments from 1 as they stand in the script, so the dropped 17
    // is event 2 and the 3 in the first list is argument 2.
    EXPECT_TRUE(log.contains("event 2 is not an object"));
    EXPECT_TRUE(log.contains("event 1 argument 2 is not a string"));
    EXPECT_TRUE(log.contains("\"Args\" is not an array"));

    SceneData* noEvents = read(R"({"SceneNo": 3, "Events": {"Command": "talk"}})");
    ASSERT_NE(noEvents, nullptr);
    // The number comes from the script itself, as the file read here is number 0.
    EXPECT_EQ(noEvents->getSceneNo(), 3);
    EXPECT_TRUE(noEvents->getEvents().empty());
}

TEST_F(SceneDataTest, DeepNestingNeitherCrashesNorCounts) {
    const std::string deep(100000, '[');
    // The closed form is well formed, and its outermost bracket is the argument list. That list
    // holds a single nested array, which reads as one empty argument. The unclosed form is a parse
    // error. Handling that used the call stack for each level could run out of it at this depth.
    const std::string closed = deep + std::string(100000, ']');
    SceneData* scene = read(R"({"SceneNo": 4, "Events": [{"Command": "talk", "Args": )" + closed + "}]}");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getEvents().size(), 1u);
    EXPECT_EQ(scene->getEvents()[0]->getArgsList(), std::vector<std::string>{""});
    EXPECT_EQ(read(deep), nullptr);
}

TEST_F(SceneDataTest, EventListCopiesShareTheRecords) {
    SceneData* scene = read(R"({"Events": [{"Command": "comment"}]})");
    ASSERT_NE(scene, nullptr);
    EventData* event = scene->getEvents()[0].get();
    // Counts are compared with this starting value, so the test does not depend on who else holds
    // the event. The last check reads the event after the scene has let go of it, so another
    // holder is needed until then.
    const uint32_t held = event->getReferenceCount();
    {
        const EventDataList copy = scene->getEventList();
        EXPECT_EQ(event->getReferenceCount(), held + 1);
    }
    // Giving the scene its own list must not release the events before they are taken again, and
    // must leave no extra reference behind.
    scene->setEventList(scene->getEvents());
    EXPECT_EQ(event->getReferenceCount(), held);
    scene->setEventList({});
    EXPECT_EQ(event->getReferenceCount(), held - 1);
}

} // namespace

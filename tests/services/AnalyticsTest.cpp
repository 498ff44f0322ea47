// Analytics records: one JSON line each in analytics.jsonl of the writable folder.

#include "engine/audio/AudioSystem.h"
#include "engine/base/Json.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/scene/Director.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameCommandLine.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"
#include "services/desktop/AnalyticsLog.h"
#include "story/script/ScriptManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using PlatformEx::AnalyticsLog;
using PlatformEx::AnalyticsRecord;

// Checks analytics records from three sides: whole headless launches of the game, the start of
// analytics under different settings files, and AnalyticsLog written to directly. What the
// launches and the log write is parsed back line by line and compared field by field. The launches
// and the settings cases change process-wide singletons and file paths, so they remember the old
// paths and put them back at the end.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A record read back; every line must be an object with the eight fields and their types.
struct ReadRecord {
    long long time = 0;
    std::string session, type, screen, category, action, label;
    int value = 0;
};

// Failures are reported with EXPECT and reading goes on, because gtest's ASSERT macros cannot be
// used in a function that returns a value. A file that cannot be opened reads as empty text and
// gives no records without any failure here, so callers must check the count themselves.
std::vector<ReadRecord> readRecords(const std::string& path) {
    std::vector<ReadRecord> records;
    std::istringstream lines(readFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        rapidjson::Document doc;
        EXPECT_TRUE(vq::json::parse(line, doc)) << line;
        EXPECT_TRUE(doc.IsObject()) << line;
        // Looking up members of a JSON value that is not an object is an error in RapidJSON. The
        // line is left out, so the caller's count comes out short too.
        if (!doc.IsObject()) {
            continue;
        }
        // The exact count catches an additional field, which the eight reads below would not
        // notice.
        EXPECT_EQ(doc.MemberCount(), 8u) << line;
        ReadRecord r;
        const char* context = "analytics.jsonl";
        EXPECT_TRUE(vq::json::readInt64(doc, "time", r.time, context)) << line;
        EXPECT_TRUE(vq::json::readString(doc, "session", r.session, context)) << line;
        EXPECT_TRUE(vq::json::readString(doc, "type", r.type, context)) << line;
        EXPECT_TRUE(vq::json::readString(doc, "screen", r.screen, context)) << line;
        EXPECT_TRUE(vq::json::readString(doc, "category", r.category, context)) << line;
        EXPECT_TRUE(vq::json::readString(doc, "action", r.action, context)) << line;
        EXPECT_TRUE(vq::json::readString(doc, "label", r.label, context)) << line;
        EXPECT_TRUE(vq::json::readInt(doc, "value", r.value, context)) << line;
        records.push_back(r);
    }
    return records;
}

// The record without its time and session, for comparing sequences.
std::string brief(const ReadRecord& r) {
    // The bars stay even where fields are empty: a record with nothing but its type gives
    // "session|||||0".
    return r.type + "|" + r.screen + "|" + r.category + "|" + r.action + "|" + r.label + "|" + std::to_string(r.value);
}

// Runs the whole game inside the test process, several times over one data folder. Between
// launches resetGame() clears the singletons while the folder stays, so a later launch meets the
// files of an earlier one as a restarted game would.
class AnalyticsLaunchTest : public testing::Test {
protected:
    // The switch is turned on again because a launch with --no-analytics leaves it off for the
    // whole process. resetGame() is repeated here for a launch() that stopped at its ASSERT before
    // reaching its own call.
    void TearDown() override {
        AnalyticsHelper::endAnalytics();
        AnalyticsHelper::setEnabled(true);
        resetGame();
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setDefaultResourceRootPath(_previousRoot);
        files->setWritablePath(_previousWritable);
    }

    static void resetGame() {
        vq::Director::getInstance()->reset();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
        ScriptManager::deleteInstance();
        vq::AudioSystem::shutdown();
        vq::FileUtils::getInstance()->setSearchPaths({});
        vq::FileUtils::getInstance()->setSearchResolutionsOrder({});
    }

    // `velquor --headless` with scripted input that sends the game to the background and back.
    void launch(const std::vector<std::string>& extra = {}) {
        const std::string input = _data.write("input.txt", "20 background\n25 foreground\n");
        std::vector<std::string> arguments{"--headless", "--assets", VELQUOR_ASSETS_DIR, "--data-dir", _data.path(),
                                           "--frames",   "30",       "--input",          input};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const vq::CommandLineResult parsed = vq::parseCommandLine(arguments, gameCommandLine());
        ASSERT_EQ(parsed.status, vq::CommandLineResult::Status::RUN) << parsed.error;
        // What main() does with the option.
        AnalyticsHelper::setEnabled(GameOptions::fromRunConfig(parsed.options.config).analytics);
        vqtest::LogCapture quiet;
        AppDelegate app;
        EXPECT_EQ(vq::launchApplication(app, parsed.options), 0);
        // The application object is still alive here; it goes only when the function returns.
        resetGame();
    }

    vqtest::TempDir _data;
    // These initializers run when the fixture is built, before a launch changes the paths, so they
    // hold the values TearDown must restore.
    std::string _previousRoot = vq::FileUtils::getInstance()->getDefaultResourceRootPath();
    std::string _previousWritable = vq::FileUtils::getInstance()->getWritablePath();
};

TEST_F(AnalyticsLaunchTest, TwoLaunchesWriteTheirSessionsAsJsonLines) {
    const long long before = std::time(nullptr);
    launch();
    launch();
    // Uses the same folder as the first two launches and must add nothing: the six records
    // expected below are three from each of those.
    launch({"--no-analytics"});
    const long long after = std::time(nullptr);

    const std::vector<ReadRecord> records = readRecords(_data.path() + "analytics.jsonl");
    std::vector<std::string> seen;
    for (const ReadRecord& r : records) {
        seen.push_back(brief(r));
        // Times are whole seconds, so a record written within the second of either reading equals
        // that bound; both ends are inclusive.
        EXPECT_GE(r.time, before);
        EXPECT_LE(r.time, after);
        EXPECT_EQ(r.session.size(), 16u) << r.session;
    }
    // The title is not a playing scene: going to the background from it sends nothing.
    const std::vector<std::string> expected{
        "session|||||0", "screen|AppDelegate||||0", "event|AppDelegate|アプリ|起動|新規|0",
        "session|||||0", "screen|AppDelegate||||0", "event|AppDelegate|アプリ|起動|継続|0",
    };
    EXPECT_EQ(seen, expected);
    // Must stop the test when it fails, since records are picked by index below.
    ASSERT_EQ(records.size(), 6u);
    std::set<std::string> sessions;
    for (const ReadRecord& r : records) {
        sessions.insert(r.session);
    }
    EXPECT_EQ(sessions.size(), 2u) << "one session per launch";
    // Two distinct sessions alone would not show where one ends. Records 0 and 2 are the first and
    // last of the first launch, so its three share one session.
    EXPECT_EQ(records[0].session, records[2].session);
}

// A value of the wrong type or range is reported and leaves recording on, while a lacking section
// or text that is not complete JSON leaves it on with no such report. Each case has its own
// folder, used both as asset root and as writable folder.
TEST(AnalyticsSettings, TheSettingsFileCanTurnRecordsOffAndSetTheLimit) {
    struct Case {
        const char* settings;
        bool recording;
        bool logged; // a wrong value is reported
    };
    const Case cases[] = {
        {R"({"Settings": {"Analytics": {"Enabled": false}}})", false, false},
        {R"({"Settings": {"Analytics": {"Enabled": true, "MaxFileKB": 1}}})", true, false},
        {R"({"Settings": {"Analytics": {"Enabled": "no"}}})", true, true},
        {R"({"Settings": {"Analytics": {"MaxFileKB": -3}}})", true, true},
        {R"({"Settings": {}})", true, false},
        {R"({"Settings": )", true, false},
    };
    vq::FileUtils* files = vq::FileUtils::getInstance();
    const std::string previousRoot = files->getDefaultResourceRootPath();
    const std::string previousWritable = files->getWritablePath();
    for (const Case& c : cases) {
        vqtest::TempDir root;
        root.write("data/settings.json", c.settings);
        files->setDefaultResourceRootPath(root.path());
        files->setWritablePath(root.path());
        // The relative path of the settings is the same in every case while the root changes, so
        // cached lookups are dropped first.
        files->purgeCachedEntries();
        vqtest::LogCapture log;
        AnalyticsHelper::initAnalytics();
        EXPECT_EQ(AnalyticsHelper::isRecording(), c.recording) << c.settings;
        EXPECT_EQ(log.contains("data/settings.json:"), c.logged) << c.settings;
        // No event has been sent yet: with recording on, the start alone already creates the file,
        // and with it off there must be none.
        EXPECT_EQ(fs::exists(root.path() + "analytics.jsonl"), c.recording) << c.settings;
        if (c.recording) {
            // A limit of 1 KB rotates after a handful of records; the default does not.
            for (int i = 0; i < 20; ++i) {
                AnalyticsHelper::sendAnalyticsEvent("ChapterScene", "チャプター画面", "シェア", "", 0);
            }
            // Only the second case matches. The closing brace is part of the search, so a limit
            // such as 10 would not count as 1; the case with -3 must not rotate either.
            const bool small = std::string(c.settings).find("MaxFileKB\": 1}") != std::string::npos;
            EXPECT_EQ(fs::exists(root.path() + "analytics.1.jsonl"), small) << c.settings;
        }
        AnalyticsHelper::endAnalytics();
    }
    // The loop uses only EXPECT, so this is reached after a failed check as well. An ASSERT there
    // would return with the paths still changed.
    files->setDefaultResourceRootPath(previousRoot);
    files->setWritablePath(previousWritable);
    files->purgeCachedEntries();
}

// Bytes that are not valid UTF-8 come back as U+FFFD, one for each bad byte: the lone \xff gives
// one, the cut \xE3\x81 gives two. The text with a zero byte is built with its length, 10, as it
// would otherwise end at "nul".
TEST(AnalyticsLogFile, EveryTextBecomesValidJsonThatReadsBack) {
    struct Case {
        std::string label;
        std::string readBack;
    };
    const Case cases[] = {
        {"第2章", "第2章"},
        {"\"quoted\" \\ back", "\"quoted\" \\ back"},
        {"two\nlines\tand\x01", "two\nlines\tand\x01"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
        {"cut \xE3\x81", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    vqtest::TempDir dir;
    AnalyticsLog file(dir.path() + "analytics.jsonl");
    for (const Case& c : cases) {
        AnalyticsRecord record;
        record.session = "s";
        record.label = c.label;
        record.value = -7;
        ASSERT_TRUE(file.append(record));
    }
    const std::vector<ReadRecord> records = readRecords(file.getPath());
    // A raw line break in a label would split its record in two, so the count also proves the
    // escaping, and it makes index i mean the same case in both lists.
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].label, cases[i].readBack) << i;
        EXPECT_EQ(records[i].value, -7);
    }
}

// Field names, punctuation and the session take over 100 bytes a line, so 40 records need more
// than 4000 bytes. Two files of at most 1000 cannot hold them: the log rotates several times and
// the oldest records are dropped.
TEST(AnalyticsLogFile, RotatesAtTheLimitKeepingThePreviousFile) {
    vqtest::TempDir dir;
    const size_t limit = 1000;
    AnalyticsLog file(dir.path() + "analytics.jsonl", limit);
    for (int i = 0; i < 40; ++i) {
        AnalyticsRecord record;
        record.session = "0123456789abcdef";
        // The value serves as a sequence number, 0 to 39, from which the order across both files
        // is checked.
        record.value = i;
        ASSERT_TRUE(file.append(record));
    }
    EXPECT_EQ(file.getRotatedPath(), dir.path() + "analytics.1.jsonl");
    for (const std::string& path : {file.getPath(), file.getRotatedPath()}) {
        // The limit is inclusive and holds for the full file too, so rotation has to come before
        // the record that would pass it.
        EXPECT_LE(fs::file_size(path), limit) << path;
    }
    const std::vector<ReadRecord> current = readRecords(file.getPath());
    const std::vector<ReadRecord> previous = readRecords(file.getRotatedPath());
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    // The two files hold the newest records, in order, without a gap.
    EXPECT_EQ(current.back().value, 39);
    EXPECT_EQ(previous.back().value + 1, current.front().value);
}

TEST(AnalyticsLogFile, ALineTornByACrashIsEndedAndWriteFailuresAreLoggedOnce) {
    vqtest::TempDir dir;
    const std::string path = dir.write("analytics.jsonl", "{\"time\":1,\"sess");
    AnalyticsLog file(path);
    ASSERT_TRUE(file.append(AnalyticsRecord{}));
    const std::string text = readFile(path);
    // The torn text is 15 characters long, so index 15 is the added line break and index 16 the
    // brace that opens the new record. Without the break both would merge into one unreadable
    // line.
    EXPECT_EQ(text.substr(0, 17), "{\"time\":1,\"sess\n{");
    rapidjson::Document doc;
    EXPECT_TRUE(vq::json::parse(text.substr(16), doc));

    vqtest::LogCapture log;
    // The parent folders do not exist, so each append fails and returns false, but the two
    // failures together leave a single log line.
    AnalyticsLog nowhere(dir.path() + "no/such/folder/analytics.jsonl");
    EXPECT_FALSE(nowhere.append(AnalyticsRecord{}));
    EXPECT_FALSE(nowhere.append(AnalyticsRecord{}));
    EXPECT_EQ(log.count("analytics: cannot write"), 1);
}

} // namespace

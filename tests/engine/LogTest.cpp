// The log: what reaches the console at each level, the rotated log file, and
// outside text made harmless before it is echoed.

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they were written, so line feeds and escapes can be counted
// exactly. A path that cannot be opened gives an empty string, so a check that some text is absent
// needs a partner that finds other text present.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts the console and the file back as every other test expects them.
class LogTest : public ::testing::Test {
protected:
    // The log's settings outlive the fixture: a level left at ERROR would hide the debug lines a
    // later test looks for.
    void TearDown() override {
        vq::setLogFile("");
        vq::setConsoleLogLevel(vq::LogLevel::DEBUG);
    }
    // GoogleTest allows one stderr capture at a time, so `write` must not start its own. It is a
    // plain function pointer, which a static member such as oneOfEach fits.
    static std::string consoleOf(void (*write)()) {
        testing::internal::CaptureStderr();
        write();
        return testing::internal::GetCapturedStderr();
    }
    // No text here contains another, so a search for one cannot be met by the others.
    static void oneOfEach() {
        vq::log("a debug line");
        vq::logWarning("a warning line");
        vq::logError("an error line");
    }
    vqtest::TempDir dir;
};

TEST_F(LogTest, TheConsoleShowsTheLevelsItIsAskedFor) {
    struct Case {
        vq::LogLevel level;
        bool debug, warning, error;
    } cases[] = {{vq::LogLevel::DEBUG, true, true, true},
                 {vq::LogLevel::WARNING, false, true, true},
                 {vq::LogLevel::ERROR, false, false, true}};
    for (const Case& c : cases) {
        vq::setConsoleLogLevel(c.level);
        const std::string console = consoleOf(oneOfEach);
        EXPECT_EQ(console.find("a debug line") != std::string::npos, c.debug) << console;
        EXPECT_EQ(console.find("a warning line") != std::string::npos, c.warning) << console;
        EXPECT_EQ(console.find("an error line") != std::string::npos, c.error) << console;
    }
}

TEST_F(LogTest, ACaptureSeesEveryLevelAndTheFileEveryLineWhatTheConsoleShows) {
    vq::setConsoleLogLevel(vq::LogLevel::ERROR);
    {
        // The inner block ends the capture before the console and the file are looked at.
        vqtest::LogCapture capture;
        oneOfEach();
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"a debug line", "a warning line", "an error line"}));
    }
    // Nothing in this test makes the log folder, so setLogFile has to do it.
    const std::string path = dir.path() + "log/velquor.log";
    ASSERT_TRUE(vq::setLogFile(path));
    const std::string console = consoleOf(oneOfEach);
    // Compared whole: the console line carries no level tag, while the file's lines do.
    EXPECT_EQ(console, "an error line\n");
    // The file is read while it is still the log's target, so each line must be on disk as soon as
    // it is logged.
    const std::string file = readFile(path);
    for (const char* line : {"[debug] a debug line", "[warning] a warning line", "[error] an error line"}) {
        EXPECT_NE(file.find(line), std::string::npos) << file;
    }
}

TEST_F(LogTest, TheFileIsRotatedWhenItGrowsAndWhenAnOldOneIsOpened) {
    const std::string path = dir.path() + "velquor.log";
    vq::setConsoleLogLevel(vq::LogLevel::ERROR);
    // A limit of 200 bytes and two old files. Twenty lines of 39 characters make 780 even without
    // their tags, enough to fill all three files.
    ASSERT_TRUE(vq::setLogFile(path, 200, 2));
    for (int i = 0; i < 20; ++i) {
        vq::log("line %02d of a log that outgrows its file", i);
    }
    vq::setLogFile("");
    namespace fs = std::filesystem;
    EXPECT_TRUE(fs::exists(path + ".1"));
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3")) << "only two old files are kept";
    for (const std::string& file : {path, path + ".1", path + ".2"}) {
        // The extra 100 bytes leave room for the line that carries a file past its limit.
        EXPECT_LT(fs::file_size(file), 200u + 100u) << file;
    }
    EXPECT_NE(readFile(path + ".1").find("line 1"), std::string::npos) << "the newest old lines are in .1";

    // A full file left by an earlier run is moved aside before the new run writes.
    const std::string left = readFile(path);
    {
        std::ofstream grow(path, std::ios::app);
        // 300 characters exceed the limit of 200 whatever the file already held, so the next
        // opening has to rotate it.
        grow << std::string(300, 'x') << "\n";
    }
    ASSERT_TRUE(vq::setLogFile(path, 200, 2));
    vq::log("the next run");
    vq::setLogFile("");
    EXPECT_EQ(readFile(path).find("xxx"), std::string::npos);
    EXPECT_NE(readFile(path).find("the next run"), std::string::npos);
    EXPECT_NE(readFile(path + ".1").find("xxx"), std::string::npos);
}

// Whatever a line repeats (an argument such as --label, a path, a script's
// text) reaches the terminal and the file with its controls escaped, and a
// line feed in it cannot start a line of its own.
TEST_F(LogTest, ControlCharactersInALineAreEscapedOnTheConsoleAndInTheFile) {
    const std::string path = dir.path() + "velquor.log";
    ASSERT_TRUE(vq::setLogFile(path));
    // A line keeps its tabs and single backslashes, unlike printableText below. The literal after
    // \x9b is split because the hex escape would otherwise swallow the digits 31.
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"label \x1b]0;owned\x07\x1b[2J", "label \\x1b]0;owned\\x07\\x1b[2J"},
        {"two\n2026-12-30 12:00:00 [error] forged", "two\\n2026-12-30 12:00:00 [error] forged"},
        {"\xc2\x9b" "31m C1 and \xff", "\\u{009b}31m C1 and \\xff"},
        {"already \\x1b escaped, a\ttab and 山田", "already \\x1b escaped, a\ttab and 山田"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        vq::logError("warp at %s", c.text.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "warp at " + c.shown + "\n");
    }
    vq::setLogFile("");
    const std::string file = readFile(path);
    for (const Case& c : cases) {
        EXPECT_NE(file.find("[error] warp at " + c.shown + "\n"), std::string::npos) << file;
    }
    EXPECT_EQ(file.find('\x1b'), std::string::npos);
    // Four cases give four line feeds; had the forged record kept its own, there would be five.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 4) << "one line a record";
}

TEST_F(LogTest, AFileThatCannotBeOpenedLeavesTheConsole) {
    // An ordinary file stands where a folder is needed, so no log file can be created beneath it.
    const std::string blocked = dir.write("blocked", "a file where the log folder belongs");
    EXPECT_FALSE(vq::setLogFile(blocked + "/velquor.log"));
    EXPECT_NE(consoleOf(oneOfEach).find("an error line"), std::string::npos);
}

TEST(LogText, OutsideTextIsEscapedAndCut) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"山田太郎", "山田太郎"},
        {"plain text, with spaces", "plain text, with spaces"},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {"bell\x07 and nul" + std::string(1, '\0'), "bell\\x07 and nul\\x00"},
        {"two\nlines\tand\ra return", "two\\nlines\\tand\\ra return"},
        {"back\\slash", "back\\\\slash"},
        {"del\x7f", "del\\x7f"},
        {"\xc2\x9b" "31m C1 escape", "\\u{009b}31m C1 escape"},
        {"\xe2\x80\xae" "txt.exe", "\\u{202e}txt.exe"},
        {"bad \xff\xfe bytes", "bad \\xff\\xfe bytes"},
        {"cut \xe5\xb1", "cut \\xe5\\xb1"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
    };
    // Stricter than a log line: tabs and backslashes are escaped too, and bytes that are not valid
    // UTF-8 are shown one by one.
    for (const Case& c : cases) {
        EXPECT_EQ(vq::printableText(c.text), c.shown) << c.shown;
    }

    // The limit counts bytes of the shown text, and the note counts source bytes left out: 1000 -
    // 10 = 990.
    EXPECT_EQ(vq::printableText(std::string(1000, 'a'), 10), "aaaaaaaaaa… (+990 bytes)");
    // A letter is never split by the cut, nor an escape.
    EXPECT_EQ(vq::printableText("あいう", 7), "あい… (+3 bytes)");
    // The escape takes four characters, and 2 + 4 is over the limit of 4, so it is dropped whole
    // and counted as its one source byte.
    EXPECT_EQ(vq::printableText("ab\x1b", 4), "ab… (+1 bytes)");
}

} // namespace

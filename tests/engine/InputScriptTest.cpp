/*
 * Feeds input scripts to the parser as strings and checks the events or the error messages that
 * come out. A good script becomes a list ordered by frame; a script with a bad line gives one
 * message per bad line and no events. The last tests cover paths that cannot be read and the way a
 * bad line is quoted back.
 */
#include "engine/platform/desktop/InputScript.h"

#include <gtest/gtest.h>

namespace {

using Type = vq::InputEvent::Type;

// The lines are deliberately out of order, and one ends in \r\n, which must not spoil the number
// 568.5 before it.
TEST(InputScript, ReadsEveryCommandAndOrdersByFrame) {
    vq::InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(script.parse("# a comment\n"
                             "\n"
                             "30 tap 320 568.5\r\n"
                             "10 key back\n"
                             "10 background\n"
                             "  12 foreground\n"
                             "40 text  山田 太郎 \n"
                             "41 key backspace\n"
                             "42 key return\n",
                             errors))
        << (errors.empty() ? "" : errors[0]);
    const auto& events = script.getEvents();
    // Nine lines give seven events, as the comment and the blank line yield none.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].type, Type::KEY_BACK);
    EXPECT_EQ(events[0].frame, 10);
    EXPECT_EQ(events[1].type, Type::BACKGROUND) << "file order is kept within a frame";
    EXPECT_EQ(events[2].type, Type::FOREGROUND);
    EXPECT_EQ(events[3].type, Type::TAP);
    EXPECT_EQ(events[3].point, vq::Vec2(320, 568.5f));
    // The tap is fourth by frame but keeps its line number in the file, where the comment and the
    // blank line count too.
    EXPECT_EQ(events[3].line, 3);
    EXPECT_EQ(events[4].type, Type::TEXT);
    EXPECT_EQ(events[4].text, " 山田 太郎 ") << "the string is the rest of the line after one space";
    EXPECT_EQ(events[5].type, Type::KEY_BACKSPACE);
    EXPECT_EQ(events[6].type, Type::KEY_RETURN);

    EXPECT_EQ(script.eventsForFrame(10).size(), 2u);
    EXPECT_TRUE(script.eventsForFrame(11).empty());
    EXPECT_EQ(script.getLastFrame(), 42);
}

TEST(InputScript, MalformedLinesAreReportedWithTheirNumbersAndNothingIsKept) {
    // The second field is a piece of the message expected for that line. Among the cases, "nan" is
    // refused although it can be read as a float, and \xE3\x81 is a three-byte UTF-8 letter with
    // its last byte cut off.
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"tap 1 2", "the frame must be"},
        {"0 key back", "the frame must be"},
        {"-4 key back", "the frame must be"},
        {"3.5 background", "the frame must be"},
        {"7", "expected"},
        {"7 tap 1", "tap wants"},
        {"7 tap 1 2 3", "tap wants"},
        {"7 tap one 2", "tap wants"},
        {"7 tap 1 nan", "tap wants"},
        {"7 key", "key wants"},
        {"7 key home", "unknown key"},
        {"7 background now", "takes nothing"},
        {"7 text", "text wants"},
        {"7 text ", "text wants"},
        {"7 text \xE3\x81", "UTF-8"},
        {"7 swipe 1 2", "unknown command"},
    };
    for (const auto& c : cases) {
        vq::InputScript script;
        std::vector<std::string> errors;
        EXPECT_FALSE(script.parse(std::string("1 key back\n\n") + c.line + "\n", errors)) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind with position 0 matches only at the start, so this asks whether the message begins
        // with the prefix.
        EXPECT_EQ(errors[0].rfind("line 3: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        EXPECT_TRUE(script.getEvents().empty()) << c.line;
    }
}

TEST(InputScript, EveryBadLineIsListedAndAMissingFileIsAnError) {
    vq::InputScript script;
    std::vector<std::string> errors;
    EXPECT_FALSE(script.parse("1 jump\n2 key back\nx\n", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].rfind("line 3: ", 0), 0u);

    // A folder opens like a file but reads as nothing; a device may never end.
    const struct {
        const char* path;
        const char* why;
    } unreadable[] = {{"/nonexistent/input.txt", "cannot read"}, {"/", "is a folder"}, {"/dev/zero", "not a plain file"}};
    for (const auto& c : unreadable) {
        // The vector is shared by the cases, so it is emptied for the count of one below to
        // concern this path alone.
        errors.clear();
        EXPECT_FALSE(script.loadFile(c.path, errors)) << c.path;
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_NE(errors[0].find(c.path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    }
}

TEST(InputScript, ABadLineIsEchoedEscapedAndCut) {
    vq::InputScript script;
    std::vector<std::string> errors;
    // Two bad lines, with an escape byte once in the command and once in the key name. The first
    // line is also over 3000 bytes long, yet its message has to stay below 400.
    const std::string hostile = "7 \x1b]0;title\x07" + std::string(3000, 'x') + "\n8 key \x1b[2J\n";
    EXPECT_FALSE(script.parse(hostile, errors));
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& error : errors) {
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
        EXPECT_NE(error.find("\\x1b"), std::string::npos) << error;
        EXPECT_LT(error.size(), 400u) << "a long line is cut";
    }
}

} // namespace

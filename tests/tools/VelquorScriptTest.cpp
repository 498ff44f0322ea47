/*
 * Drives the velquor-script tool from the outside: a run hands it arguments and, where needed,
 * standard input, and brings back its exit status, output and error text. The tests compare the
 * parsed JSON of successful runs with known values, and check failing runs by status and message.
 * Files that must be broken are written to the fixture's temporary directory, the rest come from
 * the story fixtures. A failure to read a file and a wrong command line end in different statuses,
 * and the last test pins the JSON that describes a file error.
 */
#include "support/TempDir.h"
#include "tools/ToolRun.h"

#include "engine/base/Json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string kTool = vqtest::toolPath("velquor-script");
// Ends in a slash, so the tests append a file name directly.
const std::string kFixtures = std::string(VELQUOR_FIXTURES_DIR) + "/story/";

using vqtest::ToolRun;

class VelquorScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a build without the tool reports
        // skipped tests instead of failures.
        if (!std::filesystem::exists(kTool)) {
            GTEST_SKIP() << "velquor-script is not built in " << VELQUOR_BINARY_DIR;
        }
    }

    ToolRun run(const std::vector<std::string>& args, const std::string& input = "") {
        return vqtest::runTool(kTool, args, input, _dir.path());
    }

    // The ASSERT macros return without a value, so this has to be a void function and gives the
    // document back through a parameter.
    static void parse(const ToolRun& result, rapidjson::Document& doc) {
        ASSERT_TRUE(vq::json::parse(result.out, doc)) << result.out;
        ASSERT_TRUE(doc.IsObject());
    }

    vqtest::TempDir _dir;
};

TEST_F(VelquorScriptTest, MarkupShowsTheShownTextAndEveryCommand) {
    const ToolRun result = run({"markup", "Hello[w time=0.5] world[se name=\"door\"]!"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The raw literal holds a backslash and an r, not a carriage return: it is matched against the
    // JSON text before parsing, so the escape and the space after the colon are part of what is
    // checked.
    EXPECT_NE(result.out.find(R"("Text": "Hello\r world\r!")"), std::string::npos) << result.out;
    rapidjson::Document doc;
    parse(result, doc);
    // Each command stands in the text as one \r, and positions count it: "Hello" is 5, so w is at
    // 5; 5 + 1 + 6 for " world" puts se at 12; its \r and the "!" make 14.
    EXPECT_EQ(doc["Length"].GetInt(), 14);
    const auto& commands = doc["Commands"];
    ASSERT_EQ(commands.Size(), 2u);
    EXPECT_EQ(commands[0]["Position"].GetInt(), 5);
    EXPECT_STREQ(commands[0]["Command"].GetString(), "w");
    EXPECT_STREQ(commands[0]["Options"]["time"].GetString(), "0.5");
    EXPECT_EQ(commands[1]["Position"].GetInt(), 12);
    EXPECT_STREQ(commands[1]["Options"]["name"].GetString(), "door");
}

TEST_F(VelquorScriptTest, MarkupOptionsKeepTheirOrderAndNamesComeFromTheCharactersFile) {
    // The "-" takes the markup from standard input, which is the second argument of run.
    const ToolRun result = run({"markup", "--characters", kFixtures + "characters.json", "-"},
                           "[c no=1]さん、[f scale=2 color='0xffff0000'][c no=5]");
    ASSERT_EQ(result.status, 0) << result.err;
    rapidjson::Document doc;
    parse(result, doc);
    // [c no=1] is replaced by the character's name and leaves no command behind, while [c no=5]
    // gets no name and stays a command with its own \r.
    EXPECT_STREQ(doc["Text"].GetString(), "ユウさん、\r\r");
    const auto& commands = doc["Commands"];
    ASSERT_EQ(commands.Size(), 2u);
    // Positions count characters, not bytes: "ユウさん、" is 5 characters, although it takes 15 bytes
    // in UTF-8. The f is therefore at 5 and the unresolved c at 6.
    EXPECT_EQ(commands[0]["Position"].GetInt(), 5);
    const auto& options = commands[0]["Options"];
    ASSERT_EQ(options.MemberCount(), 2u);
    // The markup gives scale before color, the output has color first. Walking the members pins
    // that order, which a lookup by name would not notice.
    EXPECT_STREQ(options.MemberBegin()->name.GetString(), "color");
    EXPECT_STREQ((options.MemberBegin() + 1)->name.GetString(), "scale");
    EXPECT_STREQ(commands[1]["Command"].GetString(), "c");
    EXPECT_EQ(commands[1]["Position"].GetInt(), 6);
}

TEST_F(VelquorScriptTest, SceneShowsTheRecordAndItsLabels) {
    const ToolRun result = run({"scene", kFixtures + "scenes/scene007.json"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    rapidjson::Document doc;
    parse(result, doc);
    EXPECT_EQ(doc["SceneNo"].GetInt(), 7);
    EXPECT_STREQ(doc["InitBg"].GetString(), "office_day.png");
    ASSERT_EQ(doc["Events"].Size(), 7u);
    EXPECT_STREQ(doc["Events"][1]["Command"].GetString(), "talk");
    // The scene command passes markup in arguments through as written; no name is put in here.
    EXPECT_STREQ(doc["Events"][1]["Args"][0].GetString(), "[c no=1]");
    EXPECT_STREQ(doc["Events"][3]["Command"].GetString(), "");
    EXPECT_EQ(doc["Events"][3]["Args"].Size(), 2u);
    EXPECT_EQ(doc["Labels"]["start"].GetInt(), 5);
    EXPECT_EQ(doc["Labels"][""].GetInt(), 4);
}

TEST_F(VelquorScriptTest, ExitCodes) {
    // Ends where the value should begin, so the file is readable but not valid JSON.
    const std::string broken = _dir.write("broken.json", "{ \"SceneNo\": ");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    // Status 1 is for a file that cannot be used, 2 for a command line that is wrong, 0 for help.
    // The error text is only a part of the message, so the wording around it may change.
    const std::vector<Case> cases = {
        {{"scene", broken}, 1, "JSON解析エラー:"},
        {{"scene", _dir.path() + "missing.json"}, 1, "file not found"},
        {{"markup", "--characters", broken, "[c no=1]"}, 1, "JSON解析エラー:"},
        {{}, 2, "usage:"},
        {{"lint"}, 2, "unknown command"},
        {{"scene"}, 2, "usage:"},
        {{"scene", "a.json", "b.json"}, 2, "usage:"},
        {{"markup"}, 2, "usage:"},
        {{"markup", "a", "b"}, 2, "usage:"},
        {{"markup", "[w]", "--characters"}, 2, "--characters needs a file"},
        {{"markup", "--colour", "[w]"}, 2, "unknown option"},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        const ToolRun result = run(c.args);
        std::string shown;
        for (const std::string& arg : c.args) {
            shown += arg + " ";
        }
        // Puts the arguments into every failure message of this round, since all rows share the
        // same checks.
        SCOPED_TRACE(shown);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        // A failing run must leave standard output empty, so that its reader never takes half a
        // result for a whole one. Help ends in 0 and may print there.
        if (c.status != 0) {
            EXPECT_EQ(result.out, "");
        }
    }
}

} // namespace

namespace {

// A file that cannot be used is told once more as JSON on standard error,
// after the game's own log line: where the syntax breaks, and why.
TEST_F(VelquorScriptTest, FileErrorsAreJsonWithLineColumnAndReason) {
    struct Case {
        std::string name;
        std::string text; // "" for a file that does not exist
        std::vector<std::string> args;
        int line;   // 0: null
        int column;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"comma.json", "{\n  \"SceneNo\": 1,\n  \"Events\": [\n    { \"Command\": \"end\" }\n    { \"Command\": \"end\" }\n  ]\n}\n",
         {"scene"}, 5, 5, "not valid JSON: Missing a comma or ']' after an array element."},
        {"cut.json", "{ \"SceneNo\": ", {"scene"}, 1, 14, "not valid JSON: Invalid value."},
        {"missing.json", "", {"scene"}, 0, 0, "the file cannot be read"},
        {"characters.json", "{\n  \"Characters\": [ { \"No\": 1, } ]\n}", {"markup", "--characters"}, 2, 30,
         "not valid JSON: Missing a name for object member."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the missing file only the path is built and nothing is written.
        const std::string file = c.text.empty() ? _dir.path() + c.name : _dir.write(c.name, c.text);
        std::vector<std::string> args = c.args;
        args.push_back(file);
        // The file has to follow --characters directly, so the markup text goes in after it.
        if (args[0] == "markup") {
            args.push_back("[c no=1]");
        }
        const ToolRun result = run(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("JSON解析エラー:"), std::string::npos) << result.err;
        // The log line comes first on standard error, so the JSON is cut out from its opening
        // brace before parsing.
        const size_t brace = result.err.find("{\"error\"");
        ASSERT_NE(brace, std::string::npos) << result.err;
        rapidjson::Document doc;
        ASSERT_TRUE(vq::json::parse(result.err.substr(brace), doc)) << result.err;
        const rapidjson::Value& error = doc["error"];
        // The path comes back exactly as it was passed on the command line.
        EXPECT_EQ(error["file"].GetString(), file);
        if (c.line == 0) {
            EXPECT_TRUE(error["line"].IsNull());
            EXPECT_TRUE(error["column"].IsNull());
        } else {
            EXPECT_EQ(error["line"].GetInt(), c.line);
            EXPECT_EQ(error["column"].GetInt(), c.column);
        }
        EXPECT_STREQ(error["reason"].GetString(), c.reason);
    }
}

} // namespace

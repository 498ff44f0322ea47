#include "support/TempDir.h"

#include "engine/base/Json.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string kTool = std::string(VELQUOR_BINARY_DIR) + "/velquor-script";
const std::string kFixtures = std::string(VELQUOR_FIXTURES_DIR) + "/story/";

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) {
        if (c == '\'') {
            quoted.append("'\\''");
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('\'');
    return quoted;
}

class VelquorScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kTool)) {
            GTEST_SKIP() << "velquor-script is not built in " << VELQUOR_BINARY_DIR;
        }
    }

    ToolRun run(const std::vector<std::string>& args, const std::string& input = "") {
        std::string command = quote(kTool);
        for (const std::string& arg : args) {
            command.append(" ").append(quote(arg));
        }
        const std::string in = _dir.write("stdin.txt", input);
        command.append(" <").append(quote(in)).append(" 2>").append(quote(_dir.path() + "stderr.txt"));
        ToolRun result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            return result;
        }
        char chunk[4096];
        size_t got = 0;
        while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
            result.out.append(chunk, got);
        }
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream err(_dir.path() + "stderr.txt");
        std::stringstream text;
        text << err.rdbuf();
        result.err = text.str();
        return result;
    }

    static void parse(const ToolRun& result, rapidjson::Document& doc) {
        ASSERT_TRUE(vq::json::parse(result.out, doc)) << result.out;
        ASSERT_TRUE(doc.IsObject());
    }

    vqtest::TempDir _dir;
};

TEST_F(VelquorScriptTest, MarkupShowsTheShownTextAndEveryCommand) {
    const ToolRun result = run({"markup", "Hello[w time=0.5] world[se name=\"door\"]!"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(R"("Text": "Hello\r world\r!")"), std::string::npos) << result.out;
    rapidjson::Document doc;
    parse(result, doc);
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
    const ToolRun result = run({"markup", "--characters", kFixtures + "characters.json", "-"},
                           "[c no=1]さん、[f scale=2 color='0xffff0000'][c no=5]");
    ASSERT_EQ(result.status, 0) << result.err;
    rapidjson::Document doc;
    parse(result, doc);
    EXPECT_STREQ(doc["Text"].GetString(), "ユウさん、\r\r");
    const auto& commands = doc["Commands"];
    ASSERT_EQ(commands.Size(), 2u);
    EXPECT_EQ(commands[0]["Position"].GetInt(), 5);
    const auto& options = commands[0]["Options"];
    ASSERT_EQ(options.MemberCount(), 2u);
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
    EXPECT_STREQ(doc["Events"][1]["Args"][0].GetString(), "[c no=1]");
    EXPECT_STREQ(doc["Events"][3]["Command"].GetString(), "");
    EXPECT_EQ(doc["Events"][3]["Args"].Size(), 2u);
    EXPECT_EQ(doc["Labels"]["start"].GetInt(), 5);
    EXPECT_EQ(doc["Labels"][""].GetInt(), 4);
}

TEST_F(VelquorScriptTest, ExitCodes) {
    const std::string broken = _dir.write("broken.json", "{ \"SceneNo\": ");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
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
        SCOPED_TRACE(shown);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        if (c.status != 0) {
            EXPECT_EQ(result.out, "");
        }
    }
}

} // namespace

/*
 * Runs the built velquor-lint as a separate process and holds its exit status and output to what
 * is expected. LintContent builds a folder that passes, overlay then lays a fixture's fault over
 * it, and lint hands the folder to the tool; the overlay has to come after the base so that its
 * files win. Tests on the JSON output go through parse before they read findings, while the others
 * search or compare the plain text. The last test leaves the built content aside and runs the tool
 * on the sample game.
 */
#include "support/TempDir.h"
#include "tools/SourceScan.h"
#include "tools/ToolRun.h"

#include "engine/base/Json.h"
#include "foundation/LayoutContract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string kTool = vqtest::toolPath("velquor-lint");
// Ends with a slash, so a fixture's name can be appended directly.
const std::string kFixtures = std::string(VELQUOR_FIXTURES_DIR) + "/lint/";

using vqtest::readFile;

// A small content folder that the checker passes: the committed base (master
// data and one scene), with the files it names as empty stand-ins and a layout
// for every file of the layout contract, holding exactly the nodes it asks for.
// skipNode leaves one node out; retypeNode gives one node the wrong type.
class LintContent {
public:
    // The steps build on each other: the base is copied first because the audio list read below
    // comes from that copy, and the generated layouts are written last.
    LintContent(const std::string& skipNode = "", const std::string& retypeNode = "") {
        root = _dir.path() + "content/";
        fs::copy(kFixtures + "base", root, fs::copy_options::recursive);
        _dir.write("content/images/bg/room.png", "");
        rapidjson::Document audio;
        vq::json::parse(readFile(root + "data/audio.json"), audio);
        for (const char* table : {"BGM", "SE"}) {
            const rapidjson::Value& files = audio[table];
            for (auto it = files.MemberBegin(); it != files.MemberEnd(); ++it) {
                _dir.write(std::string("content/") + it->value.GetString(), "");
            }
        }
        // Layout file to the JSON text of its children. The contract lists single nodes, so those
        // of one file are gathered here before the file is written once.
        std::map<std::string, std::string> layouts;
        for (const LayoutNodeRequirement& node : getLayoutContract()) {
            // The name is left out wherever it occurs, in whichever layout file the contract asks
            // for it.
            if (node.node == skipNode) {
                continue;
            }
            // The retyped node becomes a Sprite whatever the contract says; other nodes get the
            // contract's type, or "Node" where that is an empty string. Retyping ListViewLog thus
            // leads to the finding that it "is a Sprite; the code needs a ListView".
            const std::string type = node.node == retypeNode ? "Sprite" : (*node.type ? node.type : "Node");
            std::string& children = layouts[node.file];
            // The comma goes before a child, and only when one is already there, so the array ends
            // without a trailing comma.
            children += (children.empty() ? "" : ",\n") + std::string("{ \"type\": \"") + type + "\", \"name\": \"" +
                        node.node + "\" }";
        }
        for (const auto& [file, children] : layouts) {
            _dir.write("content/" + file, "{ \"format\": \"velquor-layout\", \"version\": 1, \"root\": { \"type\": "
                                          "\"Node\", \"name\": \"Root\", \"children\": [\n" +
                                              children + "\n] } }\n");
        }
    }

    // Lays the files of a fixture folder over the content.
    void overlay(const std::string& fixture) {
        // Without overwrite_existing the copy would throw at the first file the base already has.
        // Files the fixture lacks stay as they were, so a fixture needs to hold only what differs.
        // The cases named "base" copy the same files again, their fault coming from the
        // constructor's arguments.
        fs::copy(kFixtures + fixture, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // Options come first and the folder last. The captured error output goes to the parent of
    // content/, so it does not turn up among the files being checked.
    vqtest::ToolRun lint(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = extra;
        args.push_back(root);
        return vqtest::runTool(kTool, args, "", _dir.path());
    }

    // Ends with a slash. It is set in the constructor's body, not in an initialiser, because _dir
    // is declared after it and would not exist yet.
    std::string root;

private:
    // Owns the folder on disk, so root is of use only while this object lives.
    vqtest::TempDir _dir;
};

class VelquorLintTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running, so a build without the tool reports
    // skipped tests and not failures.
    void SetUp() override {
        if (!fs::exists(kTool)) {
            GTEST_SKIP() << "velquor-lint is not built in " << VELQUOR_BINARY_DIR;
        }
    }

    // Assertions that return early need a void function, so the document comes back through the
    // parameter. Output that is not JSON is printed along with the error output, which usually
    // tells why.
    static void parse(const vqtest::ToolRun& result, rapidjson::Document& doc) {
        ASSERT_TRUE(vq::json::parse(result.out, doc)) << result.out << result.err;
        ASSERT_TRUE(doc.IsObject());
        ASSERT_TRUE(doc["findings"].IsArray());
    }
};

TEST_F(VelquorLintTest, TheBaseContentIsCleanAndSummedUp) {
    LintContent content;
    const vqtest::ToolRun result = content.lint();
    rapidjson::Document doc;
    parse(result, doc);
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(doc["findings"].Size(), 0u) << result.out;
    const rapidjson::Value& parts = doc["summary"]["parts"];
    ASSERT_EQ(parts.Size(), 1u) << result.out;
    EXPECT_STREQ(parts[0]["part"].GetString(), "chapter 1, first half");
    EXPECT_EQ(parts[0]["messages"].GetInt(), 3);
    // おはよう。 また明日。 コーヒーは？ : the markup is not counted.
    EXPECT_EQ(parts[0]["characters"].GetInt(), 16);
    EXPECT_EQ(parts[0]["choices"].GetInt(), 1);
    EXPECT_STREQ(doc["summary"]["pictures"][0].GetString(), "bg/room.png");
    ASSERT_EQ(doc["summary"]["sounds"].Size(), 2u);
    EXPECT_STREQ(doc["summary"]["sounds"][0].GetString(), "door");
}

// One fault per fixture, and the one finding it must give.
TEST_F(VelquorLintTest, EachFixtureGivesItsOneFinding) {
    struct Case {
        const char* fixture; // folder under tests/fixtures/lint/, laid over the base
        const char* skipNode;
        const char* retypeNode;
        // Also settles the exit status expected: 1 for "error", 0 for "warning".
        const char* severity;
        const char* file;
        int line; // 0: the file as a whole
        // -1: the finding belongs to no event, and the output has null there.
        int event;
        const char* message;
    };
    const char* scene = "scenes/scene001.json";
    const std::vector<Case> cases = {
        {"jump-target", "", "", "error", scene, 4, 0,
         "if_chapter_cleared jumps to label \"nowhere\", which this scene does not define (the story stops there until a tap)"},
        {"choice-label", "", "", "error", scene, 4, 0,
         "choice option 2 jumps to label \"gone\", which this scene does not define (the story stops there until a tap)"},
        {"label-twice", "", "", "error", scene, 6, 2,
         "label \"a\" is defined twice (events 0 and 2); jumps land on the later one"},
        {"goto-scene", "", "", "error", scene, 5, 1,
         "goto_scene goes to scene 5, which has no script (scenes/scene005.json is missing)"},
        {"chapter-scene", "", "", "error", "data/settings.json", 0, -1,
         "Chapter01 SecondSceneNo is scene 31, which has no script (scenes/scene031.json is missing)"},
        {"background", "", "", "error", scene, 4, 0,
         "the background \"bg/cellar.png\" is missing for tall (16:9) and 4:3 screens"},
        {"picture", "", "", "error", scene, 4, 0,
         "the picture \"pictures/memo.png\" is missing for tall (16:9) and 4:3 screens"},
        {"particle", "", "", "error", scene, 4, 0,
         "the particle file \"images/anime/effects/rain.plist\" is missing for tall (16:9) and 4:3 screens"},
        {"character-layout", "", "", "error", scene, 4, 0,
         "the character layout \"characters/char09/char09_01.csb\" is missing"},
        {"emotion-layout", "", "", "error", scene, 4, 0,
         "the emotion layout \"characters/emotion/emo_anger.csb\" is missing"},
        {"sound-key", "", "", "error", scene, 4, 0, "the sound \"bell\" is not in the audio list's SE"},
        {"audio-file", "", "", "error", "data/audio.json", 0, -1,
         "SE \"bell\" names \"sounds/se/bell.ogg\", which is missing"},
        {"code-sound-key", "", "", "error", "data/audio.json", 0, -1,
         "SE lacks \"ui_ok\", which the program plays in buttons and choices"},
        {"voice-key", "", "", "error", "data/characters.json", 0, -1,
         "character 2 speaks with the voice \"mio\", which the audio list's SE lacks"},
        {"base", "ButtonSkip", "", "error", "NovelScene.csb", 0, -1,
         "has no node \"ButtonSkip\", which the code looks up"},
        {"base", "", "ListViewLog", "error", "layers/BackLogLayer.csb", 0, -1,
         "node \"ListViewLog\" is a Sprite; the code needs a ListView"},
        {"layout-picture", "", "", "error", "layers/Extra.csb", 0, -1,
         "node \"SpriteStar\" names the image picture \"images/parts/common/star.png\", which is neither a "
         "sprite-sheet frame nor a file for tall (16:9) and 4:3 screens"},
        {"choice-fields", "", "", "error", scene, 4, 0,
         "choice option 1 \"残る:stay\" has 2 fields; an option is text:label:number (it is not shown)"},
        {"unreachable", "", "", "error", scene, 5, 1,
         "event 1 (talk) is never played: it follows the unconditional goto at event 0 and no jump leads to it"},
        {"bracket", "", "", "error", scene, 4, 0,
         "unmatched bracket in argument 2 of talk: the \"[\" at letter 3 is never closed (it is shown as a letter)"},
        {"character", "", "", "error", scene, 4, 0,
         "[c no=9] in argument 1 of talk names a character that data/characters.json lacks"},
        {"inline-command", "", "", "error", scene, 4, 0,
         "unknown inline command [shak] in argument 2 of talk at letter 4: the game shows nothing for it"},
        {"command", "", "", "error", scene, 4, 0,
         "unknown command \"charjump\": the game logs it and passes over it"},
        {"loop-forever", "", "", "error", scene, 4, 0,
         "events 0 to 1 at label \"again\" loop with nothing that waits and never leave: the game holds the story "
         "there"},
        {"loop-test", "", "", "warning", scene, 5, 1,
         "events 1 to 2 at label \"again\" loop with nothing that waits: unless a test in it changes, the game holds "
         "the story there"},
        {"scale-zoom", "", "", "warning", scene, 4, 0, "the charzoom factor 1000 is beyond 10: the game cuts it to 10"},
        {"scale-letter", "", "", "error", scene, 4, 0,
         "[f scale=inf] in argument 2 of talk is not a usable number: the game reads 0"},
        {"verts-operator", "", "", "error", scene, 5, 1,
         "if_verts has the operator \"=>\", which the game does not know: the test always holds"},
        {"verts-modulus", "", "", "error", scene, 5, 1,
         "if_verts has the operator \"%0\", a remainder by 0: the test never holds"},
        {"runs-off-end", "", "", "warning", scene, 4, 0,
         "the last event is not end, goto_scene, ending, goto or select: the story stops here for good"},
        {"variable", "", "", "warning", scene, 4, 0,
         "if_verts tests the variable \"tea\", which no script sets with verts_set (it is always 0)"},
        {"resume-condition", "", "", "warning", scene, 4, 0,
         "if_verts tests \"first\" before the save point \"p\" (event 2), and verts_set changes it before that point "
         "(event 1): a save from an older build replays the test with the point's value and may miss the point"},
        // Only the way through the jump leaves Mio on stage when Koto speaks.
        {"speaker-on-stage", "", "", "warning", scene, 12, 8,
         "コト (character 6) speaks while ミオ (character 2) stands on stage: the name plate and the picture disagree"},
        {"choice-number", "", "", "warning", scene, 4, 0,
         "if_selected tests the choice number 7, which no save_selected records (the test never holds)"},
        {"message-length", "", "", "error", scene, 4, 0,
         "the message takes 5 lines; the window holds 4 (with its picture, talkwin type 0): split it with a new talk"},
        {"message-length-window", "", "", "error", scene, 5, 1,
         "the message takes 4 lines; the window holds 3 (without its picture, talkwin type 1 or 2): split it with a new talk"},
        {"award", "", "", "error", scene, 4, 0,
         "award_get gives award \"999\", which data/awards.json lacks: the player never sees it in the award list"},
        {"save-point-twice", "", "", "error", scene, 6, 2,
         "save point \"morning\" is also at event 0: a game saved here resumes there"},
        {"scene-file-name", "", "", "error", "scenes/scene02.json", 0, -1,
         "the game never opens this file: scene 2 is read from scenes/scene002.json"},
        {"reader-complaint", "", "", "error", scene, 0, -1, "event 1 is not an object"},
        {"json-syntax", "", "", "error", scene, 5, -1,
         "not valid JSON: Missing a comma or ']' after an array element."},
        // A translation (lang/<code>/, see docs/translation.md) against the scripts.
        {"translation-missing", "", "", "warning", scene, 16, 11,
         "the message has no en translation: players in that language see the original"},
        {"translation-stale", "", "", "warning", "lang/en/scenes/scene001.po", 15, -1,
         "translates \"さようなら。\", which scene 1 no longer has: the text changed or went (mark it #~ or remove it)"},
        {"translation-broken", "", "", "error", "lang/en/scenes/scene001.po", 16, -1,
         "a broken string; the entry is left out (its original is shown)"},
        {"translation-long", "", "", "error", "lang/en/scenes/scene001.po", 6, -1,
         "the en translation of scenes/scene001.json event 11 takes 7 lines; the window holds 4 (with its picture, "
         "talkwin type 0): shorten it (a translation cannot split a talk)"},
    };
    // Each case gets a new folder, so the fault of one cannot show up in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.skipNode + c.retypeNode);
        LintContent content(c.skipNode, c.retypeNode);
        content.overlay(c.fixture);
        const vqtest::ToolRun result = content.lint({"--no-summary"});
        rapidjson::Document doc;
        parse(result, doc);
        // Warnings alone leave the status at 0; one error makes it 1.
        EXPECT_EQ(result.status, std::string(c.severity) == "error" ? 1 : 0);
        const rapidjson::Value& findings = doc["findings"];
        // Exactly one finding, so a fixture that sets off a second check fails as well. The
        // assertion must stand before findings[0], which would be out of range on an empty array.
        ASSERT_EQ(findings.Size(), 1u) << result.out;
        const rapidjson::Value& finding = findings[0];
        EXPECT_STREQ(finding["severity"].GetString(), c.severity);
        EXPECT_STREQ(finding["file"].GetString(), c.file);
        if (c.line == 0) {
            EXPECT_TRUE(finding["line"].IsNull());
        } else {
            EXPECT_EQ(finding["line"].GetInt(), c.line);
            // An event's opening brace, or the start of a translation's msgid line.
            EXPECT_EQ(finding["column"].GetInt(), std::string(c.file).find(".po") != std::string::npos ? 1 : 5);
        }
        if (c.event < 0) {
            EXPECT_TRUE(finding["event"].IsNull());
        } else {
            EXPECT_EQ(finding["event"].GetInt(), c.event);
        }
        EXPECT_STREQ(finding["message"].GetString(), c.message);
    }
}

// Holds the plain text form and the exit statuses: 0 and 1 speak of the content, 2 of a wrong
// command line.
TEST_F(VelquorLintTest, UsageAndTextOutput) {
    LintContent content;
    content.overlay("unreachable");
    const vqtest::ToolRun text = content.lint({"--text", "--no-summary"});
    EXPECT_EQ(text.status, 1);
    // The whole output is compared: path, line, column, severity, message and event on one line,
    // then the totals. TheSampleGameHasNoFaultsBeyondTheKnownOnes takes lines of this form apart,
    // so a change of format affects both tests.
    EXPECT_EQ(text.out, "scenes/scene001.json:5:5: error: event 1 (talk) is never played: it follows the "
                        "unconditional goto at event 0 and no jump leads to it (event 1)\n1 errors, 0 warnings\n");

    vqtest::TempDir scratch;
    // An unknown option, two folders where one is taken, and a folder that this test never makes.
    // The tool is run directly because lint() would add a content folder to the arguments.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--colour"}, {"a", "b"}, {scratch.path() + "empty"}}) {
        const vqtest::ToolRun result = vqtest::runTool(kTool, args, "", scratch.path());
        SCOPED_TRACE(args[0]);
        // Tells the two wrong command lines from the third list, which is well formed but names no
        // content folder. Usage goes to the error output, the other complaint to standard output.
        if (args[0].rfind("--", 0) == 0 || args.size() > 1) {
            EXPECT_EQ(result.status, 2);
            EXPECT_NE(result.err.find("usage:"), std::string::npos);
        } else {
            // Not a content folder: an error, not a usage mistake.
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.out.find("is not a content folder"), std::string::npos) << result.out;
        }
    }
}

// The sample game is checked as it stands. It has known gaps (its chapter
// table names story scripts it does not have yet, and a tour scene's faults),
// listed in sample-known-faults.txt; anything else the checker finds fails
// here, and so does a listed fault once it is mended, so that the list only
// shrinks. When it is empty the sample passes clean.
TEST_F(VelquorLintTest, TheSampleGameHasNoFaultsBeyondTheKnownOnes) {
    vqtest::TempDir scratch;
    const vqtest::ToolRun result = vqtest::runTool(kTool, {"--text", "--no-summary", VELQUOR_ASSETS_DIR}, "",
                                                   scratch.path());
    // Compared without line, column and event, so that edits elsewhere in a file do not count.
    auto fault = [](const std::string& line) {
        // Turns "scenes/scene001.json:5:5: error: text (event 1)" into "scenes/scene001.json:
        // error: text". A line without these parts passes through unchanged.
        return std::regex_replace(std::regex_replace(line, std::regex(R"re(^([^:]+):\d+:\d+: )re"), "$1: "),
                                  std::regex(R"re( \(event \d+\)$)re"), "");
    };
    // Being sets, they ignore the order of the findings, and errors of one file that differ only
    // in their position count as one.
    std::set<std::string> errors, warnings;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        // The colons and spaces belong to the marker: the closing line of totals, such as "1
        // errors, 0 warnings", has neither marker and is passed over.
        if (line.find(": error: ") != std::string::npos) {
            errors.insert(fault(line));
        } else if (line.find(": warning: ") != std::string::npos) {
            // Kept with its position, as warnings are only checked for being absent and never
            // compared with the list.
            warnings.insert(line);
        }
    }
    // The sample is held to no warnings either (a speaker not on stage, state never set ...).
    EXPECT_TRUE(warnings.empty()) << result.out;
    std::set<std::string> known;
    // An unreadable list reads as an empty text, and then each error of the sample counts as
    // unknown.
    std::istringstream list(readFile(kFixtures + "sample-known-faults.txt"));
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line[0] != '#') {
            // Listed lines go through the same trimming, so an entry can be copied from the tool's
            // text output with its position or without.
            known.insert(fault(line));
        }
    }
    EXPECT_EQ(errors, known) << result.out;
    // Listed faults are still errors to the tool, so the status stays 1 until the list is empty.
    EXPECT_EQ(result.status, known.empty() ? 0 : 1) << result.out;
}

} // namespace

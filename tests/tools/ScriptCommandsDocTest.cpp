// docs/script-commands.md is the authors' reference of every script command
// and inline command. It is held here against the interpreter's dispatch
// table, the inline commands the markup code acts on, and the content
// checker's own table, so that none of the four can drift from the others.

#include "tools/SourceScan.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string source(const std::string& relative) { return vqtest::readFile(std::string(VELQUOR_SOURCE_DIR) + "/" + relative); }

// Returns what the pattern's first group captured, so a pattern passed here needs one. Being a
// set, the result drops repeats and order, which lets the tests compare lists written in different
// orders.
std::set<std::string> matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        names.insert((*it)[1].str());
    }
    return names;
}

// The names in backticks of the reference's "####" headings, in one part of it.
std::set<std::string> documented(const std::string& part) {
    std::set<std::string> names;
    std::istringstream lines(part);
    // The brackets are optional and stay outside the group, so `[f]` and `f` both give "f". A name
    // must fill its backticks: `[c no=9]` does not match because of the space.
    static const std::regex name("`\\[?([a-z_0-9]+)\\]?`");
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#### ", 0) == 0) {
            const std::set<std::string> found = matches(line, name);
            names.insert(found.begin(), found.end());
        }
    }
    return names;
}

struct Reference {
    std::set<std::string> commands;
    std::set<std::string> inlineCommands;
};

Reference readReference() {
    const std::string doc = source("docs/script-commands.md");
    const size_t commands = doc.find("\n## Commands");
    const size_t inlines = doc.find("\n## Inline commands");
    // The order is checked too, because the length inlines - commands would wrap round if the
    // inline part came first.
    if (commands == std::string::npos || inlines == std::string::npos || inlines < commands) {
        ADD_FAILURE() << "docs/script-commands.md lacks its \"## Commands\" or \"## Inline commands\" part";
        return {};
    }
    return {documented(doc.substr(commands, inlines - commands)), documented(doc.substr(inlines))};
}

TEST(ScriptCommandsDoc, EveryScriptCommandOfTheInterpreterIsDocumentedAndNoOther) {
    // A row is recognised by its shape, a quoted name followed by a handler whose name begins with
    // exec; a row written in another way would drop out of the set.
    const std::set<std::string> dispatched =
        matches(source("src/story/NovelSceneFlow.cpp"), std::regex(R"re(\{"([a-z_0-9]+)", &NovelScene::exec)re"));
    ASSERT_FALSE(dispatched.empty()) << "the dispatch table was not found in src/story/NovelSceneFlow.cpp";
    EXPECT_EQ(readReference().commands, dispatched);
    const std::set<std::string> checked =
        matches(source("tools/velquor-lint/Commands.cpp"), std::regex(R"re(\{"([a-z_0-9]+)", \{)re"));
    EXPECT_EQ(checked, dispatched) << "velquor-lint's command table differs from the interpreter's";
}

TEST(ScriptCommandsDoc, EveryInlineCommandTheGameActsOnIsDocumentedAndNoOther) {
    // The commands acted on are read from comparisons, both == and !=, of name or getCommand()
    // with a quoted word of lower-case letters. A command handled in another form, or in a file
    // outside the list below, is not seen.
    const std::regex compared(R"re((?:name|getCommand\(\)) [!=]= "([a-z]+)")re");
    std::set<std::string> acted;
    for (const char* file : {"src/story/script/ScriptActions.cpp", "src/story/Typewriter.cpp",
                             "src/foundation/CharacterData.cpp"}) {
        const std::set<std::string> found = matches(source(file), compared);
        acted.insert(found.begin(), found.end());
    }
    ASSERT_FALSE(acted.empty());
    EXPECT_EQ(readReference().inlineCommands, acted);

    const std::string lintCommands = source("tools/velquor-lint/Commands.cpp");
    // The search runs from the first mention of getInlineCommands() to the end of the file, so
    // every quoted lower-case word after it is taken for an inline command, even one that belongs
    // to other code.
    const size_t list = lintCommands.find("getInlineCommands()");
    ASSERT_NE(list, std::string::npos);
    EXPECT_EQ(matches(lintCommands.substr(list), std::regex(R"re("([a-z]+)")re")), acted)
        << "velquor-lint's inline commands differ from those the game acts on";
}

} // namespace

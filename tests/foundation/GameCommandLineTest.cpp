// The game's own options on the engine's command line: the engine knows
// none of them, the game adds --scene, --label, --language and --no-analytics.

#include "engine/platform/desktop/CommandLine.h"
#include "foundation/GameCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Follows the options all the way: the parser gets the game's option table, leaves the values in
// the run config, and GameOptions reads them from there. Both ways of giving a value are used,
// "--scene 901" and "--label=go_home".
TEST(GameCommandLine, TheWarpOptionsOfTheCommandLine) {
    const vq::CommandLineResult good =
        vq::parseCommandLine({"--scene", "901", "--label=go_home", "--headless", "--no-analytics"}, gameCommandLine());
    ASSERT_EQ(good.status, vq::CommandLineResult::Status::RUN) << good.error;
    const GameOptions options = GameOptions::fromRunConfig(good.options.config);
    EXPECT_EQ(options.startScene, 901);
    EXPECT_EQ(options.startLabel, "go_home");
    EXPECT_FALSE(options.analytics);
    // What the options hold when they are not given, with --scene alone on the line.
    const GameOptions plain =
        GameOptions::fromRunConfig(vq::parseCommandLine({"--scene", "12"}, gameCommandLine()).options.config);
    EXPECT_EQ(plain.startLabel, "");
    EXPECT_TRUE(plain.analytics);
    EXPECT_EQ(plain.language, "") << "no --language: the options and the locale decide";
    EXPECT_EQ(GameOptions::fromRunConfig(vq::parseCommandLine({"--language", "en"}, gameCommandLine()).options.config)
                  .language,
              "en");

    // Each line is refused, and the text is a piece of the error it must give. 0, -3 and 100000
    // are whole numbers like any other, so the range is checked and not just the form. A label
    // needs a scene to go with it, and an empty one is refused too.
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    } bad[] = {
        {{"--scene", "0"}, "--scene wants"},
        {{"--scene", "-3"}, "--scene wants"},
        {{"--scene", "abc"}, "--scene wants"},
        {{"--scene", "100000"}, "--scene wants"},
        {{"--scene"}, "needs a value"},
        {{"--label", "x"}, "--label needs --scene"},
        {{"--scene", "1", "--label="}, "--label wants"},
        {{"--scene", "1", "--demo"}, "not of the --demo"},
        {{"--no-analytics=1"}, "takes no value"},
        {{"--language", "fr"}, "--language wants en or ja"},
        {{"--language", "en_US"}, "--language wants en or ja"},
        {{"--language"}, "needs a value"},
    };
    for (const Bad& b : bad) {
        const vq::CommandLineResult result = vq::parseCommandLine(b.args, gameCommandLine());
        EXPECT_EQ(result.status, vq::CommandLineResult::Status::ERROR) << b.says;
        EXPECT_NE(result.error.find(b.says), std::string::npos) << result.error;
    }
    // The piece begins inside the bracket of --scene and runs to --demo, so it fixes the order and
    // nesting of the options.
    EXPECT_NE(vq::commandLineUsage("velquor", gameCommandLine()).find("--scene N [--label NAME]] [--language en|ja] [--no-analytics] [--demo]"),
              std::string::npos);
}

// Without the game's table the parser must refuse the same options, and the usage text must not
// mention them.
TEST(GameCommandLine, TheEngineAloneKnowsNoneOfThem) {
    for (const char* option : {"--scene", "--label", "--no-analytics"}) {
        const vq::CommandLineResult result = vq::parseCommandLine({option, "1"});
        EXPECT_EQ(result.status, vq::CommandLineResult::Status::ERROR) << option;
        EXPECT_NE(result.error.find("unknown argument"), std::string::npos) << result.error;
    }
    EXPECT_EQ(vq::commandLineUsage().find("--scene"), std::string::npos);
}

} // namespace

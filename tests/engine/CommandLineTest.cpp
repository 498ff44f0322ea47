/*
 * Checks the desktop command line from the argument list to the exit code. Most tests split a
 * plain line into words, parse it and look at the status first, since the options are worth
 * reading only after RUN. Errors and the help and version requests also go through the reporting
 * call, which gives the exit code and prints the text. The search for the assets folder is tested
 * apart from parsing, on folders made in a temporary place.
 */
#include "engine/platform/desktop/CommandLine.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Status = vq::CommandLineResult::Status;

// Splits on white space with no quoting, so an argument with a space in it or an empty one cannot
// be written this way. A bare "--frames=" stays one word and reaches the parser with an empty
// value.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

TEST(CommandLine, BadArgumentsAreRefusedWithExitCodeTwo) {
    // Covers unknown options, missing and empty values, numbers with trailing letters, sizes out
    // of range, and values given to plain switches. The screenshot of frame 5 in a run of 3 frames
    // stands in both orders, because the answer must not depend on which option came first.
    const char* cases[] = {
        "--bogus",
        "game.json",
        "--frames",
        "--frames 0",
        "--frames -3",
        "--frames 12x",
        "--frames=",
        "--frame 640",
        "--frame 0x1136",
        "--frame 640x",
        "--frame 99999x10",
        "--platform beos",
        "--platform=Linux",
        "--screenshot 10",
        "--screenshot 0:a.png",
        "--screenshot x:a.png",
        "--screenshot 5:",
        "--screenshot 5:picture.bmp",
        "--headless=yes",
        "--assets",
        "--assets=",
        "--input",
        "--input /",
        "--frames 3 --screenshot 5:late.png",
        "--screenshot 5:late.png --frames 3",
        "--verbose=yes",
    };
    for (const char* line : cases) {
        const vq::CommandLineResult result = vq::parseCommandLine(words(line));
        EXPECT_EQ(result.status, Status::ERROR) << line;
        EXPECT_FALSE(result.error.empty()) << line;
        // The capture is opened after parsing and closed right after the report, so the usage text
        // found below can come from the report alone.
        testing::internal::CaptureStderr();
        EXPECT_EQ(vq::reportCommandLine(result), 2) << line;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("usage: velquor"), std::string::npos) << line;
    }
}

TEST(CommandLine, HelpWinsAndExitsZero) {
    // A request for help holds even with an unknown option behind it, which would be an error by
    // itself.
    for (const char* line : {"--help", "-h", "--headless --help", "--help --bogus"}) {
        const vq::CommandLineResult result = vq::parseCommandLine(words(line));
        EXPECT_EQ(result.status, Status::HELP) << line;
        // Help was asked for and goes to standard output, whereas the usage shown with an error
        // goes to standard error.
        testing::internal::CaptureStdout();
        EXPECT_EQ(vq::reportCommandLine(result), 0);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("--screenshot"), std::string::npos);
    }
}

TEST(CommandLine, VersionWinsAndExitsZero) {
    for (const char* line : {"--version", "--headless --version --frames 3", "--version --bogus"}) {
        const vq::CommandLineResult result = vq::parseCommandLine(words(line));
        EXPECT_EQ(result.status, Status::VERSION) << line;
        EXPECT_EQ(vq::reportCommandLine(result), 0) << line;
    }
    // The switch takes no value, so giving it one is an error and not a version request.
    EXPECT_EQ(vq::parseCommandLine(words("--version=1")).status, Status::ERROR);
}

// The game's assets without --assets: an installed game's data folder at its
// place beside bin/ (in any prefix), a source tree's assets/ from its build
// folders, then the working folder's.
TEST(CommandLine, AssetsAreFoundFromTheProgramsPlace) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Only these folders and their parents exist for a row. Where "home" is not among them,
        // the working folder passed to the search is missing from the disk.
        std::vector<const char*> folders; // made below the temporary folder
        const char* programDir;
        const char* workingDir;
        const char* expected;
    };
    const Case cases[] = {
        {"an installed prefix", {"opt/vq/bin", "opt/vq/share/velquor"}, "opt/vq/bin", "home", "opt/vq/share/velquor"},
        {"Debian's games folder", {"usr/games", "usr/share/velquor"}, "usr/games", "home", "usr/share/velquor"},
        {"a build folder in the source tree", {"src/assets", "src/build/release"}, "src/build/release", "home",
         "src/assets"},
        {"the program beside assets/", {"run/assets"}, "run", "home", "run/assets"},
        {"an install wins over a stray assets/", {"p/bin/assets", "p/share/velquor"}, "p/bin", "home",
         "p/share/velquor"},
        {"the working folder's assets/", {"p/bin", "home/assets"}, "p/bin", "home", "home/assets"},
        {"the working folder itself", {"p/bin", "home"}, "p/bin", "home", "home"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each row; what an earlier row made would otherwise be found by a
        // later one.
        vqtest::TempDir dir;
        const fs::path root = dir.path();
        for (const char* folder : c.folders) {
            fs::create_directories(root / folder);
        }
        // Paths compare piece by piece and ".." is not resolved, so the result has to come back
        // already tidy: opt/vq/share/velquor, not opt/vq/bin/../share/velquor.
        EXPECT_EQ(fs::path(vq::findAssetsDirectory((root / c.programDir).string(), (root / c.workingDir).string())),
                  (root / c.expected).lexically_normal())
            << c.what;
    }
    EXPECT_EQ(vq::findAssetsDirectory("", ""), ".") << "nothing known: the current directory";
}

TEST(CommandLine, GoodArgumentsFillTheRunConfiguration) {
    // Mixes both spellings, "--name value" and "--name=value", and writes the frame size with a
    // capital X.
    const vq::CommandLineResult result = vq::parseCommandLine(
        words("--assets /a --data-dir=/d --platform ipad --frame 768X1024 --headless --frames 120 "
              "--input in.txt --screenshot 1:first.png --screenshot=120:last.jpg --demo --verbose --frames 130"));
    // Stops here on a refused line, so that the checks below do not run on options from a failed
    // parse.
    ASSERT_EQ(result.status, Status::RUN) << result.error;
    const vq::RunConfig& config = result.options.config;
    EXPECT_EQ(config.assetsDir, "/a");
    EXPECT_EQ(config.dataDir, "/d");
    EXPECT_EQ(result.options.platform, vq::Application::Platform::IPAD);
    EXPECT_TRUE(config.platformOverridden);
    EXPECT_EQ(config.frameSize, vq::Size(768, 1024));
    EXPECT_TRUE(config.headless);
    EXPECT_EQ(config.maxFrames, 130) << "a later --frames replaces an earlier one";
    EXPECT_EQ(config.inputFile, "in.txt");
    // The size is asserted before the elements are read; the entries then have to keep the order
    // in which they were given.
    ASSERT_EQ(config.screenshots.size(), 2u);
    EXPECT_EQ(config.screenshots[0], std::make_pair(1, std::string("first.png")));
    EXPECT_EQ(config.screenshots[1], std::make_pair(120, std::string("last.jpg")));
    EXPECT_TRUE(result.options.demo);
    EXPECT_TRUE(result.options.verbose);
}

TEST(CommandLine, ArgumentsEchoedInAnErrorCannotSteerTheTerminal) {
    // Holds terminal control sequences, one that sets the window title and one that clears the
    // screen, followed by 5000 letters to test the length of the message.
    const std::string hostile = "\x1b]0;owned\x07\x1b[2J" + std::string(5000, 'A');
    // The same text arrives by four routes: as a bare argument, as a platform name, as a number
    // and as a screenshot's file name.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{hostile}, std::vector<std::string>{"--platform", hostile},
          std::vector<std::string>{"--frames", hostile}, std::vector<std::string>{"--screenshot", "1:" + hostile}}) {
        const vq::CommandLineResult result = vq::parseCommandLine(arguments);
        ASSERT_EQ(result.status, Status::ERROR) << arguments.front();
        EXPECT_EQ(result.error.find('\x1b'), std::string::npos) << result.error;
        // The escape byte has to show as the four visible characters \x1b, so the text can still
        // be recognised in the message.
        EXPECT_NE(result.error.find("\\x1b]0;owned"), std::string::npos) << result.error;
        EXPECT_LT(result.error.size(), 400u) << "a long value is cut";
    }
}

TEST(CommandLine, NoArgumentsMeansAWindowOnLinuxUntilTheEnd) {
    const vq::CommandLineResult result = vq::parseCommandLine(std::vector<std::string>{});
    ASSERT_EQ(result.status, Status::RUN);
    EXPECT_FALSE(result.options.config.headless);
    // Minus one stands for a run without a frame limit; "--frames 0" and "--frames -3" are refused
    // when typed.
    EXPECT_EQ(result.options.config.maxFrames, -1);
    EXPECT_FALSE(result.options.config.platformOverridden);
    EXPECT_EQ(result.options.platform, vq::Application::Platform::LINUX);
    // A size of zero by zero means that none was asked for.
    EXPECT_EQ(result.options.config.frameSize, vq::Size(0, 0));
}

TEST(CommandLine, EveryPlatformNameIsKnown) {
    const std::pair<const char*, vq::Application::Platform> cases[] = {
        {"linux", vq::Application::Platform::LINUX},     {"windows", vq::Application::Platform::WINDOWS},
        {"mac", vq::Application::Platform::MAC},         {"android", vq::Application::Platform::ANDROID},
        {"iphone", vq::Application::Platform::IPHONE},   {"ipad", vq::Application::Platform::IPAD},
    };
    for (const auto& [name, platform] : cases) {
        // Lower case is part of the name: "Linux" is among the refused values above.
        const vq::CommandLineResult result = vq::parseCommandLine({"--platform", name});
        ASSERT_EQ(result.status, Status::RUN) << name;
        EXPECT_EQ(result.options.platform, platform) << name;
    }
}

} // namespace

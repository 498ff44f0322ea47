// `velquor --version`: the game's version and every library it runs with,
// each with the version it runs with and the one it was built against, and
// all of it without a display or a sound device.

#include "support/TempDir.h"
#include "tools/ToolRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(VersionOutput, NamesTheGameAndEveryLibraryWithBothVersions) {
    vqtest::TempDir scratch;
    const vqtest::ToolRun run = vqtest::runTool(vqtest::toolPath("velquor"), {"--version"}, "", scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("^velquor [0-9]+\\.[0-9]+\\.[0-9]+ \\(built with ")))
        << run.out;
    const std::string version = "[0-9]+\\.[0-9]+\\.[0-9]+";
    for (const char* library : {"SDL2", "SDL2_image", "SDL2_ttf", "SDL2_mixer", "zlib"}) {
        EXPECT_TRUE(std::regex_search(run.out, std::regex("\\n" + std::string(library) + " " + version +
                                                          "[^ ]* \\(built with " + version + "[^ ]*\\)\\n")))
            << library << " is missing or without both versions:\n"
            << run.out;
    }
    for (const char* other :
         {"\n  FreeType ", "\n  HarfBuzz ", "\nminizip built with ", "\npugixml built with ", "\nRapidJSON "}) {
        EXPECT_NE(run.out.find(other), std::string::npos) << other << "\n" << run.out;
    }
    EXPECT_EQ(run.out.find("FreeType: cannot"), std::string::npos) << run.out;
}

} // namespace

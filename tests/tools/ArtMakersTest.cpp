// Every picture, layout and sheet the art makers write must be the committed
// one, byte for byte: a maker changed without its output remade, or a maker
// that draws differently from run to run, fails here.

#include "support/TempDir.h"
#include "tools/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> artMakers() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(VELQUOR_SOURCE_DIR) / "tools")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("make-", 0) == 0 && name.size() > 9 && name.compare(name.size() - 4, 4, "-art") == 0 &&
            fs::exists(entry.path() / "main.cpp")) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ArtMakers : public testing::TestWithParam<std::string> {};

TEST_P(ArtMakers, WriteTheCommittedFilesByteForByte) {
#if defined(__clang__) || !defined(NDEBUG)
    // Floating point is rounded differently by other compilers and without
    // optimisation, and a few soft edges then differ by one step of colour.
    GTEST_SKIP() << "the committed art is made by the gcc Release build of the makers";
#endif
    const std::string tool = vqtest::toolPath(GetParam());
    if (!fs::exists(tool)) {
        GTEST_SKIP() << GetParam() << " is not built in " << VELQUOR_BINARY_DIR;
    }
    vqtest::TempDir out;
    const fs::path assets = VELQUOR_ASSETS_DIR;
    // Some makers read the game's data (the chapter pictures, the cast) first.
    fs::copy(assets / "data", fs::path(out.path()) / "data", fs::copy_options::recursive);
    // and the translation catalogs (the chapters' names in English), but not
    // the translated pictures, which are the makers' own output.
    for (const auto& entry : fs::recursive_directory_iterator(assets / "lang")) {
        if (entry.is_regular_file() && entry.path().extension() == ".po") {
            const fs::path target = fs::path(out.path()) / fs::relative(entry.path(), assets);
            fs::create_directories(target.parent_path());
            fs::copy_file(entry.path(), target);
        }
    }
    const auto copied = [&] {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
            if (entry.is_regular_file()) {
                files.push_back(fs::relative(entry.path(), out.path()));
            }
        }
        return files;
    }();

    vqtest::TempDir scratch;
    const vqtest::ToolRun run = vqtest::runTool(tool, {out.path()}, "", scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;

    int written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), out.path());
        if (std::find(copied.begin(), copied.end(), relative) != copied.end() &&
            readAll(entry.path()) == readAll(assets / relative)) {
            continue; // a data file it only read
        }
        ++written;
        ASSERT_TRUE(fs::exists(assets / relative)) << relative << " is made but not committed";
        EXPECT_TRUE(readAll(entry.path()) == readAll(assets / relative))
            << relative << " differs from the committed file: run tools/make-assets";
    }
    EXPECT_GT(written, 0) << GetParam() << " wrote nothing";
}

INSTANTIATE_TEST_SUITE_P(EveryMaker, ArtMakers, testing::ValuesIn(artMakers()),
                         [](const testing::TestParamInfo<std::string>& maker) {
                             std::string name = maker.param;
                             for (char& c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace

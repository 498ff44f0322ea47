// The content checker holds every layout to the layout contract. This holds
// the contract to the program: every node the code seeks by a fixed name is
// in it, or is one the contract names as optional.

#include "foundation/LayoutContract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

TEST(LayoutContract, EveryNodeTheCodeSeeksByNameIsInIt) {
    std::set<std::string> covered;
    for (const LayoutNodeRequirement& node : getLayoutContract()) {
        covered.insert(node.node);
    }
    for (const char* name : getOptionalLayoutNodes()) {
        covered.insert(name);
    }
    static const std::regex seek(R"re(seek(?:ByName<[A-Za-z:]+>|NodeByName)\([^,;]*, "([A-Za-z0-9_]+)")re");
    size_t seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(VELQUOR_SOURCE_DIR) + "/src")) {
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), seek), end; it != end; ++it) {
            ++seen;
            EXPECT_TRUE(covered.count((*it)[1].str()))
                << entry.path().filename().string() << " seeks \"" << (*it)[1].str()
                << "\", which the layout contract (src/foundation/LayoutContract.cpp) lacks";
        }
    }
    EXPECT_GT(seen, 0u);
}

} // namespace

// The content checker holds every layout to the layout contract. This holds
// the contract to the program: every node the code seeks by a fixed name is
// in it, or is one the contract names as optional.

#include "foundation/LayoutContract.h"
#include "tools/SourceScan.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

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
    vqtest::forEachSourceFile([&](const std::string& file, const std::string& source) {
        for (std::sregex_iterator it(source.begin(), source.end(), seek), end; it != end; ++it) {
            ++seen;
            EXPECT_TRUE(covered.count((*it)[1].str()))
                << file << " seeks \"" << (*it)[1].str()
                << "\", which the layout contract (src/foundation/LayoutContract.cpp) lacks";
        }
    });
    EXPECT_GT(seen, 0u);
}

} // namespace

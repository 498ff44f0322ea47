// The content checker holds the audio list to the keys the program plays
// (AudioList::getCodeKeys). This holds that list to the program: every fixed
// key a playSe or playBgm call in src/ names must be on it, in its table.

#include "services/AudioList.h"
#include "tools/SourceScan.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

TEST(AudioKeyContract, EveryFixedKeyTheProgramPlaysIsListed) {
    std::set<std::pair<std::string, std::string>> listed;
    for (const AudioList::CodeKey& key : AudioList::getCodeKeys()) {
        listed.emplace(key.table, key.key);
    }
    // The first argument of the call, up to its comma: a key, or a choice of keys.
    static const std::regex call(R"re(play(Se|Bgm)\(([^,;)]*))re");
    static const std::regex literal(R"re("([a-z_0-9]+)")re");
    std::set<std::pair<std::string, std::string>> played;
    vqtest::forEachSourceFile([&](const std::string&, const std::string& source) {
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
            const std::string table = (*it)[1].str() == "Se" ? "SE" : "BGM";
            const std::string argument = (*it)[2].str();
            for (std::sregex_iterator key(argument.begin(), argument.end(), literal); key != end; ++key) {
                played.emplace(table, (*key)[1].str());
            }
        }
    });
    ASSERT_FALSE(played.empty());
    for (const auto& key : played) {
        EXPECT_TRUE(listed.count(key)) << key.first << " \"" << key.second
                                       << "\" is played by the program but not in AudioList::getCodeKeys()";
    }
}

} // namespace

/*
 * Describes the game's own options to the engine's command line parser and turns the accepted
 * values into GameOptions. The table in gameCommandLine gives the value options a check that
 * returns an error text, or an empty string to accept, and a last function judges combinations.
 * fromRunConfig later looks the values up in the run configuration under the same names, so a
 * renamed option must change in both places. Both use parseSceneNo and therefore agree on what a
 * scene number is.
 */
#include "foundation/GameCommandLine.h"

#include "engine/base/LogText.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/CommandLine.h"
#include "foundation/GameLanguage.h"

#include <charconv>

namespace {

// Scene scripts are scenes/sceneNNN.json; a label is a word of the script.
constexpr int kMaxSceneNo = 99999;
constexpr size_t kMaxLabelBytes = 256;

bool parseSceneNo(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be the number: from_chars takes no leading space or plus sign, and ptr
    // == end refuses "12x". A number too big for int is reported in ec; 0, -3 and 100000 fail the
    // range.
    return !text.empty() && ec == std::errc() && ptr == end && out > 0 && out <= kMaxSceneNo;
}

bool given(const vq::RunConfig& config, const char* name) { return config.programOptions.count(name) != 0; }

} // namespace

GameOptions GameOptions::fromRunConfig(const vq::RunConfig& config) {
    GameOptions options;
    if (const auto scene = config.programOptions.find("--scene"); scene != config.programOptions.end()) {
        if (!parseSceneNo(scene->second, options.startScene)) {
            // A refused text may still have written a number, such as 12 from "12x", so the field
            // goes back to 0, its value for no warp.
            options.startScene = 0;
        }
    }
    if (const auto label = config.programOptions.find("--label"); label != config.programOptions.end()) {
        options.startLabel = label->second;
    }
    if (const auto language = config.programOptions.find("--language"); language != config.programOptions.end()) {
        // An unknown code becomes an empty string, the same as when the option is not given.
        options.language = GameLanguage::normalize(language->second);
    }
    options.analytics = !given(config, "--no-analytics");
    return options;
}

const vq::ProgramOptions& gameCommandLine() {
    static const vq::ProgramOptions options{
        {
            {"--scene", true,
             [](const std::string& value) {
                 int no = 0;
                 return parseSceneNo(value, no) ? std::string()
                                                : "--scene wants a scene number from 1 to " +
                                                      std::to_string(kMaxSceneNo) + ", not '" +
                                                      vq::printableText(value, 200) + "'";
             }},
            {"--label", true,
             [](const std::string& value) {
                 // The size is counted in bytes, so a label in Japanese reaches the limit with
                 // fewer characters.
                 return value.empty() || value.size() > kMaxLabelBytes
                            ? std::string("--label wants a label name of the scene script")
                            : std::string();
             }},
            {"--language", true,
             [](const std::string& value) {
                 // normalize also takes locale forms such as "en_US"; the size test holds the
                 // option to the bare two letters, while "EN" still passes.
                 return GameLanguage::normalize(value).empty() || value.size() != 2
                            ? "--language wants en or ja, not '" + vq::printableText(value, 40) + "'"
                            : std::string();
             }},
            {"--no-analytics", false, nullptr},
        },
        "[--scene N [--label NAME]] [--language en|ja] [--no-analytics] ",
        "  --scene N             for authors: open story scene N at once, with fresh story state\n"
        "                        (a save slot of its own; the player's saves are not touched)\n"
        "  --label NAME          with --scene: start at this label of the scene script\n"
        "  --language en|ja      show the game in English or Japanese for this run (the options\n"
        "                        dialog's choice and the system's locale decide without it)\n"
        "  --no-analytics        write no analytics records (analytics.jsonl in the data folder)\n",
        [](const vq::CommandLineOptions& given) {
            // Rules between options belong here, because the check of a single option sees only
            // its own value.
            const auto& own = given.config.programOptions;
            if (own.count("--label") && !own.count("--scene")) {
                return std::string("--label needs --scene: the label belongs to a scene script");
            }
            if (own.count("--scene") && given.demo) {
                return std::string("--scene opens a story scene of the game, not of the --demo");
            }
            return std::string();
        },
    };
    return options;
}

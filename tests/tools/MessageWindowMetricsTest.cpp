// The content checker measures messages with MessageWindowMetrics; the story
// scene still lays them out with constants of its own. Until it reads the
// shared ones, this holds the two, and the sample's text panel, together.

#include "story/MessageWindowMetrics.h"
#include "tools/SourceScan.h"

#include "engine/ui/LayoutData.h"
#include "engine/ui/LayoutParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>

namespace {

double constantIn(const std::string& source, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(source, match, std::regex(pattern))) {
        ADD_FAILURE() << "not found in the story scene's source: " << pattern;
        return 0;
    }
    return std::stod(match[1].str());
}

TEST(MessageWindowMetrics, MatchTheStorySceneAndItsTextPanel) {
    const std::string stage = vqtest::readFile(std::string(VELQUOR_SOURCE_DIR) + "/src/story/NovelSceneStage.cpp");
    EXPECT_EQ(constantIn(stage, R"(kMessageFontSize = ([0-9.]+))"), MessageWindowMetrics::kFontSize);
    EXPECT_EQ(constantIn(stage, R"(kMessageLineHeight = ([0-9.]+))"), MessageWindowMetrics::kLineHeight);
    EXPECT_EQ(constantIn(stage, R"(kMessageWrapWidth = ([0-9.]+))"), MessageWindowMetrics::kWrapWidth);
    const double withPicture = constantIn(stage, R"(plainWindow \? ([0-9.]+) :)");
    const double withoutPicture = constantIn(stage, R"(plainWindow \? [0-9.]+ : ([0-9.]+))");

    vq::ui::LayoutData layout;
    ASSERT_TRUE(vq::ui::LayoutParser::parse(vqtest::readFile(std::string(VELQUOR_ASSETS_DIR) + "/NovelScene.csb"),
                                            "NovelScene.csb", layout));
    std::function<const vq::ui::LayoutNodeDesc*(const vq::ui::LayoutNodeDesc&)> find =
        [&](const vq::ui::LayoutNodeDesc& node) -> const vq::ui::LayoutNodeDesc* {
        if (node.name == "PanelText") {
            return &node;
        }
        for (const auto& child : node.children) {
            if (const auto* found = find(child)) {
                return found;
            }
        }
        return nullptr;
    };
    const vq::ui::LayoutNodeDesc* panel = find(layout.root);
    ASSERT_NE(panel, nullptr);
    const double height = panel->size.height;
    EXPECT_EQ(static_cast<int>(std::floor((height - withPicture) / MessageWindowMetrics::kLineHeight)),
              MessageWindowMetrics::kLinesWithWindowPicture);
    EXPECT_EQ(static_cast<int>(std::floor((height - withoutPicture) / MessageWindowMetrics::kLineHeight)),
              MessageWindowMetrics::kLinesWithoutWindowPicture);
}

} // namespace

// The content checker and the story scene measure messages with
// MessageWindowMetrics; this holds its lines per window to the sample's text
// panel.

#include "story/MessageWindowMetrics.h"
#include "tools/SourceScan.h"

#include "engine/ui/LayoutData.h"
#include "engine/ui/LayoutParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

TEST(MessageWindowMetrics, MatchTheSampleTextPanel) {
    const double withPicture = MessageWindowMetrics::kTextTopWithWindowPicture;
    const double withoutPicture = MessageWindowMetrics::kTextTopWithoutWindowPicture;

    vq::ui::LayoutData layout;
    ASSERT_TRUE(vq::ui::LayoutParser::parse(vqtest::readFile(std::string(VELQUOR_ASSETS_DIR) + "/NovelScene.csb"),
                                            "NovelScene.csb", layout));
    // Held in a std::function because the lambda calls itself and needs a name to capture. It
    // looks at a node before its children and returns the first match as a pointer into layout, so
    // layout must outlive panel.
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
    // Only whole lines count, hence the floor: with a height of 200, a top of 20 and lines of 50,
    // 180 / 50 = 3.6 would give 3.
    EXPECT_EQ(static_cast<int>(std::floor((height - withPicture) / MessageWindowMetrics::kLineHeight)),
              MessageWindowMetrics::kLinesWithWindowPicture);
    EXPECT_EQ(static_cast<int>(std::floor((height - withoutPicture) / MessageWindowMetrics::kLineHeight)),
              MessageWindowMetrics::kLinesWithoutWindowPicture);
    // Every text size's lines are reckoned from the same panel.
    EXPECT_EQ(height, MessageWindowMetrics::kPanelHeight);
    // These are bounds, not exact counts: the text's top plus all its lines must stay within the
    // panel, and a line must be at least as high as its font so that neighbouring lines do not
    // overlap.
    for (int size = 0; size < 3; ++size) {
        const MessageWindowMetrics::Measures m = MessageWindowMetrics::forTextSize(size);
        EXPECT_LE(withPicture + m.lineHeight * m.linesWithWindowPicture, height) << size;
        EXPECT_LE(withoutPicture + m.lineHeight * m.linesWithoutWindowPicture, height) << size;
        EXPECT_GE(m.lineHeight, m.fontSize) << size;
    }
}

} // namespace

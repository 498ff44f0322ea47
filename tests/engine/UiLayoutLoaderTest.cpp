/*
 * Loads layout files through LayoutLoader and checks the node trees that come out, along with what
 * is logged when something is wrong. The first tests compare a fixture layout with the values in
 * its file; the later ones cover broken files, layouts that include themselves or multiply without
 * limit, and the lookup functions. Log captures stand beside the results because many problems
 * leave a usable tree and show only as a message. The fixture behind these tests comes from the
 * shared UI test support.
 */
#include "UiTestSupport.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace vq;
using namespace vq::ui;

using UiLayoutLoaderTest = vqtest::UiTest;

TEST_F(UiLayoutLoaderTest, BuildsTheTreeWithNamesGeometryAndTypeProperties) {
    vqtest::LogCapture log;
    Node* root = LayoutLoader::createNode("TestScene.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    EXPECT_EQ(root->getName(), "TestScene");
    EXPECT_EQ(root->getContentSize(), Size(640, 1136));

    // The typed lookup returns null for a missing name and also for a node of another class, so
    // the null checks here prove the widget type as well. They are assertions because the lines
    // after them use the pointer.
    auto* panel = seekByName<Layout>(root, "PanelMain");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getPosition(), Vec2(20, 40));
    EXPECT_EQ(panel->getContentSize(), Size(600, 1000));
    EXPECT_TRUE(panel->isClippingEnabled());
    // The colour and its opacity are separate properties: the hex values are 32, 48 and 64, and
    // the 200 is not mixed into them.
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(0x20, 0x30, 0x40));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 200);

    auto* star = seekByName<Sprite>(root, "SpriteStar");
    ASSERT_NE(star, nullptr);
    // The lookup searches the whole tree, so it would find the sprite anywhere. This line proves
    // that the nesting of the file was kept.
    EXPECT_EQ(star->getParent(), panel);
    EXPECT_EQ(star->getContentSize(), Size(16, 16));
    EXPECT_EQ(star->getOpacity(), 128);
    EXPECT_EQ(star->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(star->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(star->getRotation(), 45);

    auto* ok = seekByName<Button>(root, "ButtonOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getContentSize(), Size(180, 96)); // the file's size beats the picture's 60 x 32
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getTitleColor(), Color3B(255, 255, 0));
    EXPECT_TRUE(ok->isTouchEnabled());

    auto* text = seekByName<Text>(root, "TextMessage");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "こんにちは");
    EXPECT_EQ(text->getContentSize(), Size(540, 120));
    EXPECT_EQ(text->getTextColor(), Color4B(0, 255, 0, 255));

    auto* slider = seekByName<Slider>(root, "SliderBgm");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 40);
    EXPECT_EQ(slider->getContentSize(), Size(200, 16));
    auto* check = seekByName<CheckBox>(root, "CheckFlash");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isSelected());
    auto* bar = seekByName<LoadingBar>(root, "ProgressGageTask");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 25);
    auto* field = seekByName<TextField>(root, "InputNameField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getMaxLength(), 8);
    EXPECT_EQ(field->getPlaceHolder(), "なまえ");
    EXPECT_EQ(field->getContentSize(), Size(300, 40));

    // The unknown type became a plain node that kept its child.
    EXPECT_NE(seekNodeByName(root, "KeptChild"), nullptr);
    // Falling back to a plain node must not go unnoticed, so the log has to name the type that was
    // not recognised.
    EXPECT_TRUE(log.contains("Gizmo"));
}

TEST_F(UiLayoutLoaderTest, AMissingPictureLeavesAnEmptySpriteOfTheFileSize) {
    vqtest::LogCapture log;
    Node* root = LayoutLoader::createNode("TestScene.csb");
    ASSERT_NE(root, nullptr);
    auto* missing = seekByName<Sprite>(root, "SpriteMissing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getTexture(), nullptr);
    // With no texture to measure, the size can come only from the file, and the sprite still takes
    // up its place in the layout.
    EXPECT_EQ(missing->getContentSize(), Size(30, 20));
    EXPECT_TRUE(log.contains("no_such_picture.png"));
    // The message must name the node as well as the picture, so that the faulty entry can be found
    // in a large layout.
    EXPECT_TRUE(log.contains("SpriteMissing"));
}

TEST_F(UiLayoutLoaderTest, RefusesMissingAndBrokenFiles) {
    struct Case {
        const char* file;
        const char* logged;
    } cases[] = {
        {"NoSuchLayout.csb", "layout NoSuchLayout.csb not found"},
        {"Malformed.csb", "Malformed.csb: not a layout file"},
        {"NotALayout.csb", "NotALayout.csb: not a layout file"},
    };
    for (const auto& c : cases) {
        // A new capture for each file keeps a message from an earlier case from satisfying this
        // one.
        vqtest::LogCapture log;
        EXPECT_EQ(LayoutLoader::createNode(c.file), nullptr) << c.file;
        // The timeline loader reads the same files and has to refuse them too. Both calls share
        // the capture, so the check below needs the message from at least one of them.
        EXPECT_EQ(LayoutLoader::createTimeline(c.file), nullptr) << c.file;
        EXPECT_TRUE(log.contains(c.logged)) << c.file;
    }
}

TEST_F(UiLayoutLoaderTest, ALayoutThatIncludesItselfStopsWithAnEmptyNode) {
    vqtest::LogCapture log;
    Node* root = LayoutLoader::createNode("layers/LoopA.csb");
    ASSERT_NE(root, nullptr);
    Node* inner = seekNodeByName(root, "Inner");
    ASSERT_NE(inner, nullptr);
    // The chain runs from the outer layout through Inner to Back, which would include the first
    // layout again. The loader keeps the Back node but gives it no children, and so the recursion
    // ends.
    Node* back = seekNodeByName(inner, "Back");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->getChildren().empty());
    EXPECT_TRUE(log.contains("includes it back"));
}

namespace {

// Counts the node itself and everything below it, so a node without children counts as 1.
size_t countNodes(const Node* node) {
    size_t count = 1;
    for (const Node* child : node->getChildren()) {
        count += countNodes(child);
    }
    return count;
}

} // namespace

TEST_F(UiLayoutLoaderTest, LayoutsIncludingEachOtherStopAtTheNodeBudget) {
    // Each level includes the next ten times: 111,111 nodes from a few hundred bytes.
    vqtest::TempDir dir;
    const int levels = 6;
    // Level 0 includes level 1 ten times, and so on down to level 5, giving 1 + 10 + 100 + 1,000 +
    // 10,000 + 100,000 nodes. No file includes one above it, so a check for loops alone would not
    // stop this load.
    for (int level = 0; level < levels; ++level) {
        std::string children;
        // The last level gets no children, because the file it would name does not exist. The
        // comma goes in front of every entry but the first, to keep the JSON valid.
        for (int i = 0; level + 1 < levels && i < 10; ++i) {
            children += std::string(i ? ", " : "") + R"({"type": "ProjectNode", "file": "level)" +
                        std::to_string(level + 1) + R"(.csb"})";
        }
        dir.write("level" + std::to_string(level) + ".csb",
                  R"({"root": {"name": "Level)" + std::to_string(level) + R"(", "children": [)" + children + "]}}");
    }
    // The files are found by bare name from here on. They are needed until the second load below,
    // so the temporary directory has to live as long as the test.
    FileUtils::getInstance()->addSearchPath(dir.path(), true);
    vqtest::LogCapture log;
    Node* root = LayoutLoader::createNode("level0.csb");
    ASSERT_NE(root, nullptr);
    const size_t nodes = countNodes(root);
    EXPECT_EQ(nodes, 20000u) << "the budget is filled, no further";
    EXPECT_EQ(log.count("makes more than 20000 nodes"), 1) << "one warning for the whole load";
    EXPECT_TRUE(log.contains("level0.csb")) << "the warning names the file that was loaded";

    // The next load has a budget of its own; a small layout is untouched.
    log.clear();
    // Level 4 holds ten copies of the empty level 5, which makes 1 + 10 = 11 nodes. If the used-up
    // budget carried over from the first load, the children would be missing.
    Node* small = LayoutLoader::createNode("level4.csb");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(countNodes(small), 11u);
    EXPECT_FALSE(log.contains("nodes"));
}

TEST_F(UiLayoutLoaderTest, SeeksByNameAndByPath) {
    Node* root = LayoutLoader::createNode("TestScene.csb");
    ASSERT_NE(root, nullptr);
    // The search begins with the given node itself, so a root can be found by its own name, and a
    // null root gives null instead of a crash.
    EXPECT_EQ(seekNodeByName(root, "TestScene"), root);
    EXPECT_EQ(seekNodeByName(root, "Nobody"), nullptr);
    EXPECT_EQ(seekNodeByName(nullptr, "TestScene"), nullptr);
    EXPECT_EQ(findNodeByPath(root, "PanelMain/SpriteStar"), seekNodeByName(root, "SpriteStar"));
    // A path is followed one level at a time. The sprite exists under PanelMain, but that does not
    // help a path that leads through another name.
    EXPECT_EQ(findNodeByPath(root, "Strange/SpriteStar"), nullptr);
    EXPECT_EQ(findNodeByPath(root, ""), root);
    EXPECT_EQ(seekByName<Button>(root, "SpriteStar"), nullptr); // wrong kind
}

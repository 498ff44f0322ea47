/*
 * Feeds layout JSON, from fixture files, inline strings and the format document, to
 * LayoutParser::parse and checks the LayoutData it fills. Every parse runs under a LogCapture made
 * beforehand, because the parser reports what it refuses or drops through the log and the tests
 * look for those lines. A refused document makes parse return false, while a bad key or key frame
 * costs just itself. The TimelineSampleTest cases bypass the parser: they build tracks by hand and
 * check the numbers from sampleTrack and applyEase.
 */
#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutParser.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace vq::ui;

namespace {

// Returns the file's text rather than its path, since parse takes text; the name handed to parse
// beside it shows up in the log lines.
std::string fixture(const std::string& name) {
    return vq::FileUtils::getInstance()->getStringFromFile(std::string(VELQUOR_FIXTURES_DIR) + "/ui/" + name);
}

// Looks at direct children only and returns the first match, or null. The pointer points into
// parent.children, so it is good only while the LayoutData lives and that container is left alone.
const LayoutNodeDesc* childNamed(const LayoutNodeDesc& parent, const std::string& name) {
    for (const auto& child : parent.children) {
        if (child.name == name) return &child;
    }
    return nullptr;
}

} // namespace

TEST(LayoutParserTest, ReadsTreeCommonAndPerTypeProperties) {
    vqtest::LogCapture log;
    LayoutData data;
    // ASSERT ends the test here on failure; everything below reads the filled data.
    ASSERT_TRUE(LayoutParser::parse(fixture("TestScene.csb"), "TestScene.csb", data));
    EXPECT_EQ(data.root.name, "TestScene");
    const auto* panel = childNamed(data.root, "PanelMain");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->type, "Panel");
    EXPECT_EQ(panel->tag, 7);
    EXPECT_EQ(panel->position, vq::Vec2(20, 40));
    EXPECT_EQ(panel->size, vq::Size(600, 1000));
    EXPECT_TRUE(panel->getBool("clipping", false));
    EXPECT_EQ(panel->getColor("backgroundColor", vq::Color3B::WHITE), vq::Color3B(0x20, 0x30, 0x40));
    EXPECT_EQ(panel->getInt("backgroundOpacity", 0), 200);

    // Searched from the panel, not the root, because childNamed does not descend.
    const auto* star = childNamed(*panel, "SpriteStar");
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->hasAnchor);
    EXPECT_EQ(star->anchor, vq::Vec2(0.5f, 0.5f));
    EXPECT_EQ(star->opacity, 128);
    EXPECT_EQ(star->color, vq::Color3B(255, 0, 0));
    EXPECT_EQ(star->zOrder, 3);
    EXPECT_FLOAT_EQ(star->rotation, 45);
    EXPECT_EQ(star->getString("image"), "star.png");

    const auto* field = childNamed(*panel, "InputNameField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getInt("maxLength", 0), 8);
    EXPECT_EQ(field->getString("placeholder"), "なまえ");

    // An unknown type becomes a plain node that keeps its children.
    const auto* strange = childNamed(data.root, "Strange");
    ASSERT_NE(strange, nullptr);
    EXPECT_EQ(strange->type, "Node");
    EXPECT_NE(childNamed(*strange, "KeptChild"), nullptr);
    EXPECT_TRUE(log.contains("unknown type \"Gizmo\""));

    ASSERT_TRUE(data.hasTimeline);
    EXPECT_EQ(data.timeline.duration, 60);
    ASSERT_EQ(data.timeline.tracks.size(), 2u);
    // A track names its node by a path that starts below the root, so "TestScene" is not part of
    // it.
    EXPECT_EQ(data.timeline.tracks[0].node, "PanelMain/SpriteStar");
    ASSERT_EQ(data.timeline.animations.size(), 1u);
    EXPECT_EQ(data.timeline.animations[0].end, 30);
    ASSERT_EQ(data.timeline.events.size(), 1u);
}

TEST(LayoutParserTest, RefusesWhatIsNotALayout) {
    struct Case {
        const char* text;
        const char* logged;
    } cases[] = {
        {"{ \"root\": { \"type\": \"Node\", ", "not a layout file (JSON error"},
        {"[1, 2]", "top level is not an object"},
        {"{ \"format\": \"other\", \"root\": {} }", "format \"other\""},
        {"{ \"format\": \"velquor-layout\" }", "no \"root\" node"},
        {"{ \"root\": 5 }", "no \"root\" node"},
        {"", "not a layout file"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a line logged for an earlier text cannot satisfy a
        // later one.
        vqtest::LogCapture log;
        LayoutData data;
        EXPECT_FALSE(LayoutParser::parse(c.text, "bad.csb", data)) << c.text;
        EXPECT_TRUE(log.contains(c.logged)) << c.text;
        EXPECT_TRUE(log.contains("bad.csb")) << c.text;
    }
}

TEST(LayoutParserTest, SkipsUnknownAndWrongTypedKeysWithALogLine) {
    vqtest::LogCapture log;
    LayoutData data;
    // One key is right and the rest are each wrong in their own way; parse still succeeds and
    // leaves the node usable.
    ASSERT_TRUE(LayoutParser::parse(R"({ "root": { "type": "Button", "name": "B", "wobble": 3,
        "title": 12, "titleColor": "#12345", "enabled": false, "position": [1, 2, 3], "opacity": 900 } })",
                                    "keys.csb", data));
    EXPECT_TRUE(log.contains("unknown key \"wobble\""));
    EXPECT_TRUE(log.contains("\"title\" is not a string"));
    EXPECT_TRUE(log.contains("\"titleColor\" is not a colour"));
    EXPECT_TRUE(log.contains("\"position\" is not a pair"));
    // Dropped keys are not stored at all, so a getter would answer with the caller's default.
    EXPECT_EQ(data.root.find("wobble"), nullptr);
    EXPECT_EQ(data.root.find("title"), nullptr);
    // The default passed is true, so a false can only have come from the parsed key.
    EXPECT_FALSE(data.root.getBool("enabled", true));
    EXPECT_EQ(data.root.position, vq::Vec2(0, 0));
    // 900 does not fit the opacity range and ends up as 255; the position with three numbers
    // leaves (0, 0).
    EXPECT_EQ(data.root.opacity, 255);
}

TEST(LayoutParserTest, RefusesHostileNesting) {
    // The text is well-formed JSON: 200 openings, an empty innermost node, then 200 matching
    // closings. The refusal therefore comes from the depth and not from a syntax error.
    std::string text = "{\"root\":";
    for (int i = 0; i < 200; ++i) text += "{\"children\":[";
    text += "{}";
    for (int i = 0; i < 200; ++i) text += "]}";
    text += "}";
    vqtest::LogCapture log;
    LayoutData data;
    EXPECT_FALSE(LayoutParser::parse(text, "deep.csb", data));
    EXPECT_TRUE(log.contains("nested deeper"));
}

TEST(LayoutParserTest, CleansUpKeyFrames) {
    vqtest::LogCapture log;
    LayoutData data;
    // The rotation keys arrive as frames 10, 0, 10, 5 and one without a frame. The text value at 5
    // and the frameless key are dropped, the rest are sorted, and the second key at 10 replaces
    // the first, which leaves 0 and 10.
    ASSERT_TRUE(LayoutParser::parse(R"({ "root": {}, "timeline": { "duration": 20, "tracks": [
        { "node": "A", "property": "rotation", "keys": [ { "frame": 10, "value": 90 }, { "frame": 0, "value": 0 },
          { "frame": 10, "value": 45 }, { "frame": 5, "value": "x" }, { "value": 1 } ] },
        { "node": "A", "property": "wiggle", "keys": [] },
        { "node": "A", "property": "opacity", "keys": [ { "frame": 1, "value": true } ] },
        { "node": "A", "property": "scale", "keys": [ { "frame": 0, "value": 2, "ease": "zigzag" } ] } ] } })",
                                    "tl.csb", data));
    // Two of the four tracks survive: "wiggle" is no known property, and the opacity track loses
    // its single key because true is not a number.
    ASSERT_EQ(data.timeline.tracks.size(), 2u);
    const auto& rotation = data.timeline.tracks[0];
    ASSERT_EQ(rotation.keys.size(), 2u);
    EXPECT_EQ(rotation.keys[0].frame, 0);
    EXPECT_EQ(rotation.keys[1].frame, 10);
    EXPECT_FLOAT_EQ(rotation.keys[1].values[0], 45); // the later of two keys on one frame wins
    EXPECT_TRUE(log.contains("unknown track property \"wiggle\""));
    EXPECT_TRUE(log.contains("has no usable key frame"));
    EXPECT_TRUE(log.contains("unknown ease \"zigzag\""));
    const auto& scale = data.timeline.tracks[1];
    // The unknown ease costs the key nothing but its ease. A single number for scale fills both
    // axes.
    EXPECT_FLOAT_EQ(scale.keys[0].values[0], 2);
    EXPECT_FLOAT_EQ(scale.keys[0].values[1], 2);
}

// Between the keys the share is t = (frame - 10) / 20, shaped by the ease. Frame 25 gives t =
// 0.75, so x = 150 and y = 25. QUAD_IN at frame 20 turns 0.5 into 0.25, so x = 50 and y = 75.
// CONSTANT keeps the first key's values until frame 30 itself.
TEST(TimelineSampleTest, InterpolatesBetweenKeysAndHoldsOutside) {
    TimelineTrack track;
    track.property = TrackProperty::POSITION;
    KeyFrame a;
    a.frame = 10;
    a.values[0] = 0;
    a.values[1] = 100;
    KeyFrame b;
    b.frame = 30;
    b.values[0] = 200;
    b.values[1] = 0;
    track.keys = {a, b};
    struct Case {
        float frame;
        EaseType ease;
        float x, y;
    } cases[] = {
        {0, EaseType::LINEAR, 0, 100},       {10, EaseType::LINEAR, 0, 100}, {20, EaseType::LINEAR, 100, 50},
        {25, EaseType::LINEAR, 150, 25},     {30, EaseType::LINEAR, 200, 0}, {99, EaseType::LINEAR, 200, 0},
        {20, EaseType::QUAD_IN, 50, 75},     {20, EaseType::QUAD_OUT, 150, 25},
        {29, EaseType::CONSTANT, 0, 100},    {30, EaseType::CONSTANT, 200, 0},
        {20, EaseType::SINE_IN_OUT, 100, 50},
    };
    for (const auto& c : cases) {
        // The ease belongs to the key that starts the stretch, so setting it on the first key is
        // enough.
        track.keys[0].ease = c.ease;
        float out[3];
        sampleTrack(track, c.frame, out);
        EXPECT_NEAR(out[0], c.x, 1e-3) << c.frame;
        EXPECT_NEAR(out[1], c.y, 1e-3) << c.frame;
    }
}

TEST(TimelineSampleTest, VisibilityStepsAtItsKey) {
    TimelineTrack track;
    track.property = TrackProperty::VISIBLE;
    KeyFrame on;
    on.frame = 0;
    on.values[0] = 1;
    KeyFrame off;
    off.frame = 12;
    off.values[0] = 0;
    track.keys = {on, off};
    float out[3];
    // A linear blend would give about 0.008 here; visibility has to stay exactly 1 until frame 12.
    sampleTrack(track, 11.9f, out);
    EXPECT_EQ(out[0], 1);
    sampleTrack(track, 12, out);
    EXPECT_EQ(out[0], 0);
}

// CONSTANT is absent from the list because it holds the earlier key instead of running from 0 to
// 1.
TEST(TimelineSampleTest, EasesStartAtZeroAndEndAtOne) {
    for (EaseType e : {EaseType::LINEAR, EaseType::QUAD_IN, EaseType::QUAD_OUT, EaseType::QUAD_IN_OUT,
                       EaseType::CUBIC_IN, EaseType::CUBIC_OUT, EaseType::CUBIC_IN_OUT, EaseType::SINE_IN,
                       EaseType::SINE_OUT, EaseType::SINE_IN_OUT, EaseType::BACK_IN, EaseType::BACK_OUT,
                       EaseType::BACK_IN_OUT}) {
        EXPECT_NEAR(applyEase(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(applyEase(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    EXPECT_GT(applyEase(EaseType::BACK_OUT, 0.7f), 1.0f); // overshoots
}

TEST(LayoutParserTest, TheDocumentedExampleIsAValidLayout) {
    const std::string doc =
        vq::FileUtils::getInstance()->getStringFromFile(std::string(VELQUOR_SOURCE_DIR) + "/docs/layout-format.md");
    // The search string is 8 characters long, hence the + 8 that skips to the body. Starting the
    // second search there also keeps it from finding the opening fence again.
    const size_t begin = doc.find("```json\n");
    ASSERT_NE(begin, std::string::npos);
    const size_t end = doc.find("```", begin + 8);
    ASSERT_NE(end, std::string::npos);
    vqtest::LogCapture log;
    LayoutData data;
    ASSERT_TRUE(LayoutParser::parse(doc.substr(begin + 8, end - begin - 8), "example", data));
    // An empty log means that the example has no unknown or wrongly typed key. The message is
    // evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(data.root.name, "DialogLayer");
    EXPECT_EQ(data.timeline.tracks.size(), 2u);
}

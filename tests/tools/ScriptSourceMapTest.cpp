/*
 * Holds ScriptSourceMap to SceneData by reading the same text with both and comparing event
 * counts, then checks each event's line and column against values written by hand. A second test
 * feeds broken texts to one map and checks the place and reason it reports. Lines and columns
 * count from 1.
 */
#include "story/ScriptSourceMap.h"

#include "engine/base/AutoreleasePool.h"
#include "story/SceneData.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    int line;
    int column;
};

// Entry i of the map must be where event i of SceneData stands, whatever the
// reader skips, and a syntax error must be found where the reader fails.
TEST(ScriptSourceMap, EventsStandWhereTheReaderNumbersThem) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Expected> events;
    };
    // In the second case the bracket is at column 12 and the number at 13, so the first object
    // stands at 16; the empty array at 34 is passed over and the next object is at 38.
    const std::vector<Case> cases = {
        {"one a line", "{\n  \"Events\": [\n    { \"Command\": \"a\" },\n    { \"Command\": \"b\" }\n  ]\n}", {{3, 5}, {4, 5}}},
        {"an element that is not an object is skipped by both", "{\"Events\": [1, {\"Command\": \"a\"}, [], {}]}",
         {{1, 16}, {1, 38}}},
        {"objects inside an event are not events", "{\"Events\": [{\"Args\": [{\"x\": {}}]}, {}]}", {{1, 13}, {1, 36}}},
        {"the first Events member is the one read", "{\"Events\": [{}], \"Events\": [{}, {}]}", {{1, 13}}},
        {"Events below the root are not the scene's", "{\"Other\": {\"Events\": [{}]}, \"Events\": []}", {}},
        {"letters before the event count in bytes", "{\"InitBg\": \"背景\",\n\"Events\": [ {} ]}", {{2, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptSourceMap map;
        ASSERT_TRUE(map.read(c.text));
        vq::AutoreleasePool::Scope pool;
        // The echo setting is static and shared, so it is put back before the assertions, which
        // may leave the test early.
        SceneData::setIsEchoLog(false);
        const SceneData* scene = SceneData::createWithText(c.text, "test");
        SceneData::setIsEchoLog(true);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->getEvents().size(), c.events.size());
        ASSERT_EQ(map.getEventCount(), c.events.size());
        for (size_t i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(map.eventPosition(i).line, c.events[i].line) << "event " << i;
            EXPECT_EQ(map.eventPosition(i).column, c.events[i].column) << "event " << i;
        }
        EXPECT_EQ(map.eventPosition(c.events.size()).line, 0);
    }
}

TEST(ScriptSourceMap, SyntaxErrorsHaveTheirPlaceAndReason) {
    ScriptSourceMap map;
    EXPECT_FALSE(map.read("{\n  \"Events\": [\n    {} {}\n  ]\n}"));
    EXPECT_EQ(map.errorPosition().line, 3);
    EXPECT_EQ(map.errorPosition().column, 8);
    EXPECT_EQ(map.errorReason(), "Missing a comma or ']' after an array element.");
    // The map is reused between reads, and a failed read leaves no events, although one object was
    // complete before the error.
    EXPECT_EQ(map.getEventCount(), 0u);

    EXPECT_FALSE(map.read(""));
    EXPECT_EQ(map.errorPosition().line, 1);
    EXPECT_EQ(map.errorReason(), "The document is empty.");

    // A NUL inside the text ends nothing early: the error is where the reader meets it.
    EXPECT_FALSE(map.read(std::string("{\"Events\": [{}]\0}", 17)));
    // The length 17 is given because a plain literal would end at the NUL, which is character 16.
    EXPECT_EQ(map.errorPosition().column, 16);
}

} // namespace

// The story's share line in both languages: the heading's pieces written
// together in Japanese, with a space between them in English, and a piece
// that is empty leaving no gap.

#include "story/ShareLine.h"

#include "engine/text/Translation.h"

#include <gtest/gtest.h>

namespace {

// Holds the chapter, the title and the two brackets but no route or part: the English rows pass
// those already in English. The space after the closing bracket is not in its entry either, so the
// joining has to add it.
constexpr const char* kPo = "msgid \"第1章\"\nmsgstr \"Chapter 1\"\n"
                            "msgid \"はじめての締め切り\"\nmsgstr \"The First Deadline\"\n"
                            "msgid \"【\"\nmsgstr \"[\"\n"
                            "msgid \"】\"\nmsgstr \"]\"\n";

class ShareLineTest : public ::testing::Test {
protected:
    // The installed language outlives a test, so the original one is put back with an empty
    // catalog for whatever runs next.
    void TearDown() override { vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog()); }
};

TEST_F(ShareLineTest, JoinsThePiecesAsTheLanguageWritesThem) {
    struct Case {
        const char* language;
        const char* route;
        const char* part;
        const char* expected;
    };
    const Case cases[] = {
        {"ja", "Bルート", "前編", "【第1章Bルート前編】はじめての締め切り"},
        {"ja", "", "後編", "【第1章後編】はじめての締め切り"},
        {"en", "Route B", "First Half", "[Chapter 1 Route B First Half] The First Deadline"},
        {"en", "", "Second Half", "[Chapter 1 Second Half] The First Deadline"},
        {"en", "", "", "[Chapter 1] The First Deadline"},
        {"ja", "", "", "【第1章】はじめての締め切り"},
    };
    for (const Case& c : cases) {
        vq::TranslationCatalog catalog;
        // Japanese gets an empty catalog, which leaves the pieces as written. The catalog is made
        // anew in each round because install() is handed it by move.
        if (std::string(c.language) == "en") {
            catalog.addPoText(kPo, "fixture.po");
        }
        vq::Translation::install(c.language, std::move(catalog));
        EXPECT_EQ(storyShareLine("第1章", c.route, c.part, "はじめての締め切り"), c.expected)
            << c.language << " " << c.route << " " << c.part;
    }
}

} // namespace

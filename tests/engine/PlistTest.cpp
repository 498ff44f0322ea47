/*
 * Checks the property list reader and writer through round trips, hand-written XML and input that
 * has to be refused. Most tests work on strings: the document helper supplies the XML header and
 * the plist root around a body, and readString fills a ValueMap that is then compared as a whole
 * or key by key. The last test works on files in a temporary directory. It adds that directory's
 * subfolder to the search paths of the shared FileUtils instance, so it sets the paths again
 * before it ends.
 */
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using vq::Plist;
using vq::Value;
using vq::ValueMap;
using vq::ValueVector;

namespace {

// Puts the standard header and one plist root around body without escaping or checking it, so a
// test can pass broken nesting or several top-level values just as they are.
std::string document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>\n";
}

} // namespace

TEST(Plist, RoundTripKeepsEveryKindOfValue) {
    // Empty containers are nested inside others because an element without content is easily lost
    // or read back as another kind.
    ValueMap nested{{"empty", ValueMap{}}, {"list", ValueVector{Value(1), Value("two"), Value(ValueVector{})}}};
    // Many values sit at the edge of their kind. 5e-324 is the smallest positive double, 0.1 + 0.2
    // needs 17 significant digits to come back equal, and ]]> must not stand unescaped in XML
    // text. A carriage return survives only if it is written as a character reference, since an
    // XML parser turns a raw one into a line feed.
    const ValueMap original{
        {"int", Value(42)},
        {"negative", Value(-7)},
        {"max", Value(INT_MAX)},
        {"min", Value(INT_MIN)},
        {"real", Value(0.1 + 0.2)},
        {"tiny", Value(5e-324)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"japanese", Value("僕は「開発パート」へ…")},
        {"special", Value("<tag attr=\"q\">&amp; 'x' ]]> & <")},
        {"blank", Value(" ")},
        {"padded", Value("  two lines\n  \tend  ")},
        {"lineEnds", Value("dos\r\nmac\r")},
        {"empty", Value("")},
        {"a <key> & \"quote\"", Value(1)},
        {"nested", Value(nested)},
        {"array", ValueVector{Value(ValueMap{{"k", Value(3.5)}}), Value(true), Value(ValueVector{Value(-1)})}},
    };
    std::string text;
    ASSERT_TRUE(Plist::writeToString(original, text));
    ValueMap back;
    ASSERT_TRUE(Plist::readString(text, back)) << text;
    EXPECT_EQ(Value(back), Value(original)) << text;
    // The kinds are checked by themselves, so the test does not rely on how equality treats
    // numbers of different kinds.
    EXPECT_EQ(back["int"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(back["real"].getType(), Value::Type::DOUBLE);
    EXPECT_EQ(back["yes"].getType(), Value::Type::BOOLEAN);
}

TEST(Plist, FloatsAreWrittenShortAndReadBackExactly) {
    // 0.6f widened to a double is about 0.6000000238, so printing the double in full would not
    // give 0.6. One third has no short decimal form and shows whether enough digits are kept.
    const ValueMap original{{"volume", Value(0.6f)}, {"third", Value(1.0f / 3.0f)}};
    const std::string text = Plist::getStringFromValueMap(original);
    EXPECT_NE(text.find("<real>0.6</real>"), std::string::npos) << text;
    ValueMap back;
    ASSERT_TRUE(Plist::readString(text, back));
    // The comparison is made in float: 0.6 parsed as a double is not equal to 0.6f widened, but it
    // narrows to the same float.
    EXPECT_EQ(back["volume"].asFloat(), 0.6f);
    EXPECT_EQ(back["third"].asFloat(), 1.0f / 3.0f);
}

TEST(Plist, WritesTheStandardEnvelopeAndSkipsNullValues) {
    const std::string text = Plist::getStringFromValueMap({{"gone", Value()}, {"kept", Value(1)}});
    // With a start position of 0, rfind can match only at the very beginning, so nothing may come
    // before the XML declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
    // The key has to go together with its null value, because the reader refuses a dict that has a
    // key without a value.
    EXPECT_EQ(text.find("gone"), std::string::npos);
}

TEST(Plist, ReadsTheFormsOtherWritersUse) {
    // CDATA, a self-closed empty string, explicit signs, exponents, infinities,
    // numbers with surrounding blanks, an integer beyond the int range, a date.
    const std::string text = document(R"(
<dict>
	<key>cdata</key><string><![CDATA[a<b>&c]]></string>
	<key>emptyTag</key><string/>
	<key>plus</key><integer> +12 </integer>
	<key>exp</key><real>1e3</real>
	<key>inf</key><real>-infinity</real>
	<key>overflow</key><real>1e999</real>
	<key>big</key><integer>9999999999</integer>
	<key>when</key><date>2026-12-23T01:45:00Z</date>
	<key>emptyDict</key><dict>
	</dict>
</dict>)");
    ValueMap out;
    ASSERT_TRUE(Plist::readString(text, out));
    EXPECT_EQ(out["cdata"].asString(), "a<b>&c");
    EXPECT_EQ(out["emptyTag"], Value(""));
    EXPECT_EQ(out["plus"], Value(12));
    EXPECT_EQ(out["exp"], Value(1000.0));
    EXPECT_EQ(out["inf"].asDouble(), -std::numeric_limits<double>::infinity());
    // 1e999 is beyond the largest double, about 1.8e308; it becomes infinity and does not make the
    // read fail.
    EXPECT_EQ(out["overflow"].asDouble(), std::numeric_limits<double>::infinity());
    // 9999999999 is above INT_MAX (2147483647), so the integer element comes back as a double.
    // Asking for it as an int gives the nearest limit, not a wrapped number.
    EXPECT_EQ(out["big"], Value(9999999999.0));
    EXPECT_EQ(out["big"].asInt(), INT_MAX);
    EXPECT_EQ(out["when"].asString(), "2026-12-23T01:45:00Z");
    EXPECT_EQ(out["emptyDict"], Value(ValueMap{}));
}

TEST(Plist, ReaderDoesNotDependOnKeyOrderAndLastDuplicateWins) {
    ValueMap out;
    // b stands before a and occurs twice, first with 2 and then with 3. The later value replaces
    // the earlier one, and the duplicate is no error.
    ASSERT_TRUE(Plist::readString(
        document("<dict><key>b</key><integer>2</integer><key>a</key><integer>1</integer>"
                 "<key>b</key><integer>3</integer></dict>"),
        out));
    EXPECT_EQ(Value(out), Value(ValueMap{{"a", Value(1)}, {"b", Value(3)}}));
}

// XML 1.0 cannot hold most control characters, so the writer drops them; the
// reader drops them too, so that what it reads survives a save unchanged
// (also when two keys differ only in such a character).
TEST(Plist, ControlCharactersAreDroppedOnReadingAsOnWriting) {
    ValueMap read;
    // The reference to character 1 and the raw 0x02 byte both vanish, while character 9, a tab, is
    // allowed in XML and stays. The literal is split after \x02 because the hex escape would
    // otherwise take the following c as one more digit.
    ASSERT_TRUE(Plist::readString(document("<dict><key>k</key><string>a&#1;b\x02" "c&#9;d</string>"
                                           "<key>a</key><true/><key>a\x01</key><false/></dict>"),
                                  read, "test"));
    EXPECT_EQ(read["k"].asString(), "abc\td");
    // Without its 0x01 the second key is also a, so the two count as duplicates and the later
    // false wins. Together with k that leaves two entries.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_FALSE(read["a"].asBool());

    std::string written;
    ASSERT_TRUE(Plist::writeToString(read, written));
    ValueMap again;
    ASSERT_TRUE(Plist::readString(written, again, "test"));
    EXPECT_EQ(again, read);
}

TEST(Plist, RefusesWhatIsNotAPropertyList) {
    // Five levels more than the limit, with the same number of closing tags, so that depth is the
    // only thing wrong with this input.
    std::string deep;
    for (int i = 0; i < Plist::kMaxDepth + 5; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < Plist::kMaxDepth + 5; ++i) {
        deep += "</array>";
    }
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not XML", "PK\x03\x04 binary garbage"},
        {"unclosed", document("<dict><key>a</key><integer>1</integer>")},
        {"another root", "<?xml version=\"1.0\"?><dict><key>a</key><integer>1</integer></dict>"},
        {"array at the top", document("<array><integer>1</integer></array>")},
        {"two top values", document("<dict/><dict/>")},
        {"key without value", document("<dict><key>a</key></dict>")},
        {"two keys in a row", document("<dict><key>a</key><key>b</key><integer>1</integer></dict>")},
        {"value without key", document("<dict><integer>1</integer></dict>")},
        {"unknown element", document("<dict><key>a</key><data>AAAA</data></dict>")},
        {"integer text", document("<dict><key>a</key><integer>12abc</integer></dict>")},
        {"empty integer", document("<dict><key>a</key><integer/></dict>")},
        {"real text", document("<dict><key>a</key><real>one</real></dict>")},
        {"text in a dict", document("<dict>stray<key>a</key><integer>1</integer></dict>")},
        {"element in a string", document("<dict><key>a</key><string>x<b/></string></dict>")},
        {"too deep", document("<dict><key>a</key>" + deep + "</dict>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vqtest::LogCapture log;
        // The stale entry shows that a failed read empties the map and leaves neither old data nor
        // a partial result.
        ValueMap out{{"stale", Value(1)}};
        // The third argument is the name by which the log message refers to the text.
        EXPECT_FALSE(Plist::readString(c.text, out, "case.plist"));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(log.contains("case.plist is not a property list")) << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST(Plist, ReadsFilesThroughTheSearchPaths) {
    vqtest::TempDir dir;
    dir.write("sheets/frames.plist", document("<dict><key>frames</key><dict><key>a.png</key><dict>"
                                              "<key>frame</key><string>{{0,0},{8,8}}</string>"
                                              "</dict></dict></dict>"));
    // The name ends in .plist but the content is JSON, so the file is found and then refused by
    // the parser.
    dir.write("sheets/broken.plist", "{\"frames\": {}}");
    vq::FileUtils* files = vq::FileUtils::getInstance();
    // Copied before addSearchPath changes the list, since the end of the test builds its paths
    // from this copy.
    const std::vector<std::string> saved = files->getSearchPaths();
    files->addSearchPath(dir.path() + "sheets", true);
    files->purgeCachedEntries();

    ValueMap out;
    EXPECT_TRUE(Plist::readFile("frames.plist", out));
    EXPECT_EQ(out["frames"].asValueMap().at("a.png").asValueMap().at("frame").asString(), "{{0,0},{8,8}}");

    vqtest::LogCapture log;
    // out still holds the frames from the read above, so this also shows that a failed file read
    // clears the map.
    EXPECT_FALSE(Plist::readFile("broken.plist", out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.contains("broken.plist is not a property list"));
    // This call returns the map itself, so a missing file shows only as an empty map and a line in
    // the log.
    EXPECT_TRUE(Plist::getValueMapFromFile("missing.plist").empty());
    EXPECT_TRUE(log.contains("file not found missing.plist."));

    const std::string written = dir.path() + "written.plist";
    ASSERT_TRUE(Plist::writeToFile({{"k", Value("v")}}, written));
    // The file lies beside the sheets folder that was added to the search paths, so it is found by
    // its full path and not by a search.
    EXPECT_EQ(Plist::getValueMapFromFile(written), (ValueMap{{"k", Value("v")}}));

    std::vector<std::string> rest(saved.begin() + 1, saved.end());
    files->setSearchPaths(rest);
    files->purgeCachedEntries();
}

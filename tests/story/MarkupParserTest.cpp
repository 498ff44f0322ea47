/*
 * Tests how ScriptManager turns message markup into plain text plus an index from UTF-16 positions
 * to commands. Expected results come from hand-written values and from markup_oracle::run, which
 * both table cases and random texts are compared with. Texts go in either through setTextScript,
 * which keeps the index inside the singleton, or through parseText, which returns a value whose
 * commands are later handed back with recycle. Because the manager holds names, index and reusable
 * storage between calls, both fixtures delete it after a test. The last fixture takes its names
 * from GameManager's character records instead of the fixed table.
 */
#include "MarkupTestSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "foundation/GameManager.h"
#include "foundation/CharacterData.h"
#include "story/script/ScriptManager.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Options = std::map<std::string, std::string>;
using Index = std::map<int, std::vector<markup_oracle::Command>>;

// Number 3 has an empty short name but a full one, so "[c no=3]" finds nothing to insert and stays
// as a command, while "[cf no=3]" is replaced. Numbers missing here, such as 7, 9, 42 and 99,
// stand for unknown characters.
const markup_oracle::Names kNames = {
    {1, {"ユウ", "星野ユウ"}},
    {2, {"Ann", "Ann Lee"}},
    {3, {"", "Nameless Full"}},
};

class MarkupParserTest : public ::testing::Test {
protected:
    void SetUp() override { markup_oracle::installNames(kNames); }
    // Dropping the singleton also drops its index and command storage, so a test starts without
    // leftovers from the one before.
    void TearDown() override { ScriptManager::deleteInstance(); }

    static markup_oracle::Result parse(const std::string& text) { return markup_oracle::parseWithScriptManager(text); }

    // An ASSERT here leaves only this helper, not the calling test, so a loop over many inputs
    // goes on after a mismatch. The input is therefore printed with the failure.
    static void expectSameAsOracle(const std::string& text) {
        const markup_oracle::Result expected = markup_oracle::run(text, kNames);
        const markup_oracle::Result actual = parse(text);
        ASSERT_EQ(actual.text, expected.text) << "input: " << text;
        ASSERT_EQ(actual.index, expected.index) << "input: " << text;
    }
};

TEST_F(MarkupParserTest, WorkedExampleKeepsCommandsAtTheirLetters) {
    const markup_oracle::Result result = parse("Hello[w time=0.5] world[se name=\"door\"]!");
    EXPECT_EQ(result.text, "Hello\r world\r!");
    // Counted in UTF-16 units: "Hello" fills 0 to 4, the first mark is 5, " world" fills 6 to 11,
    // the second mark is 12 and "!" is 13, which makes 14. A kept command takes up one unit, so
    // later positions count the marks before them.
    EXPECT_EQ(vq::StringUtils::utf16Length(result.text), 14u);
    const Index expected = {{5, {{"w", {{"time", "0.5"}}}}}, {12, {{"se", {{"name", "door"}}}}}};
    EXPECT_EQ(result.index, expected);

    const markup_oracle::Result named = parse("[c no=1]さん");
    EXPECT_EQ(named.text, "ユウさん");
    EXPECT_TRUE(named.index.empty());
}

struct MarkupCase {
    const char* input;
    const char* text;
    Index index;
};

TEST_F(MarkupParserTest, GrammarAndPositions) {
    // Options are cut at spaces first and at "=" afterwards. "[se name = x]" gives the pieces
    // "name", "=" and "x": the outer two have no "=", the middle one has an empty key, and no
    // option is left. "a=b=c" falls into three parts and is dropped too, while "a=" is kept with
    // an empty value.
    const std::vector<MarkupCase> cases = {
        {"no command here", "no command here", {}},
        {"[w]abc", "\rabc", {{0, {{"w", {}}}}}},
        {"ab[shake][se name=x]c", "ab\r\rc", {{2, {{"shake", {}}}}, {3, {{"se", {{"name", "x"}}}}}}},
        {"[se  name=x]", "\r", {{0, {{"se", {{"name", "x"}}}}}}},
        {"[se name = x]", "\r", {{0, {{"se", {}}}}}},
        {"[tint color='0xffffffff']", "\r", {{0, {{"tint", {{"color", "0xffffffff"}}}}}}},
        {"[se name=\"'door'\"]", "\r", {{0, {{"se", {{"name", "door"}}}}}}},
        {"[x a=b=c]", "\r", {{0, {{"x", {}}}}}},
        {"[w time=1 time=2]", "\r", {{0, {{"w", {{"time", "2"}}}}}}},
        {"[f a= =b = k=v]", "\r", {{0, {{"f", {{"a", ""}, {"k", "v"}}}}}}},
        {"[w\ttime=1]", "\r", {{0, {{"w\ttime=1", {}}}}}},
        {"[]", "\r", {{0, {{"", {}}}}}},
        {"[c no=99]", "\r", {{0, {{"c", {{"no", "99"}}}}}}},
        {"[c]x", "\rx", {{0, {{"c", {}}}}}},
        {"[c no=3]", "\r", {{0, {{"c", {{"no", "3"}}}}}}},
        {"[cf no=3]", "Nameless Full", {}},
        {"[c no=1][cf no=2]!", "ユウAnn Lee!", {}},
        {"[c no=2][w]", "Ann\r", {{3, {{"w", {}}}}}},
        {"あい[w]", "あい\r", {{2, {{"w", {}}}}}},
        {"😀[w]", "😀\r", {{2, {{"w", {}}}}}},
        {"a[b", "a[b", {}},
        {"a]b", "a]b", {}},
        {"][w]", "]\r", {{1, {{"w", {}}}}}},
        // A "[" inside an open command: it starts at the later bracket but removes
        // as much as the whole stretch from the first, eating "cde".
        {"x[ab[w]cdef", "x[ab\rf", {{4, {{"ab[w", {}}}}}},
        // The same removal cutting a surrogate pair: its lone half reads as U+FFFD.
        {"[a[b]x😀!", "[a\r\xEF\xBF\xBD" "!", {{2, {{"a[b", {}}}}}},
        {"[a[b]x😀c]", "\r", {{0, {{"a\r\xEF\xBF\xBD" "c", {}}}}, {2, {{"a[b", {}}}}}},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.input);
        const markup_oracle::Result result = parse(c.input);
        EXPECT_EQ(result.text, c.text);
        // Positions are those noted when the command was taken out, and they are not corrected
        // later. In "[a[b]x😀c]" the inner command is noted at 2, then the outer one swallows that
        // mark and is noted at 0, so the final text is one unit long and still has an entry at 2.
        EXPECT_EQ(result.index, c.index);
        // Running the oracle on the same inputs ties it to the hand-written results as well, which
        // gives the random comparisons below their footing.
        expectSameAsOracle(c.input);
    }
}

TEST_F(MarkupParserTest, TextWithoutCommandsComesBackByteForByte) {
    // The bracket is never closed, so there is no command to handle and the invalid bytes must
    // survive instead of turning into U+FFFD.
    const std::string broken = "ab\xff\xfe[cd";
    EXPECT_EQ(ScriptManager::getInstance()->setTextScript(broken, true), broken);
    // Once a command is handled the text is re-encoded, as the pass-by-pass form does.
    expectSameAsOracle("ab\xff[w]");
}

// Joins between 0 and maxLength pieces, so the limit counts pieces and not bytes. The alphabet
// must not be empty, or size() - 1 would wrap around. An entry listed twice is drawn twice as
// often.
std::string randomText(std::mt19937& rng, const std::vector<std::string>& alphabet, size_t maxLength) {
    std::uniform_int_distribution<size_t> length(0, maxLength);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (size_t n = length(rng); n > 0; --n) {
        text += alphabet[pick(rng)];
    }
    return text;
}

TEST_F(MarkupParserTest, MatchesThePassByPassFormOnRandomTexts) {
    // Brackets and spaces are listed twice so that complete commands turn up more often. The cut
    // sequence "\xe3\x81" can land before any other piece, including a bracket.
    const std::vector<std::string> alphabet = {"[", "]", "[", "]", "a", "b", " ", " ", "=", "'", "\"", "\r", "\t",
                                               "c", "f", "no=1", "no=2", "no=9", "あ", "😀", "\xff", "\xe3\x81"};
    // A fixed seed makes a failing text come up again on the next run with the same library.
    std::mt19937 rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        expectSameAsOracle(randomText(rng, alphabet, 40));
    }
}

// The samples sit on the edges of the three-byte range: U+0800 is its first letter, U+D7FF and
// U+E000 enclose the surrogates, and U+FFFF is its last. In "\xe3\x41" the second byte is a plain
// "A", which cannot continue a sequence.
TEST_F(MarkupParserTest, MalformedThreeByteLettersAroundCommandsMatchThePassByPassForm) {
    // Three-byte letters are decoded in line: overlong forms, encoded
    // surrogates and sequences cut by the end of the text must turn out as the
    // general conversion has them, before and after a command.
    const char* const texts[] = {
        "\xe0\x80\x80[w]あ",     "あ[w]\xed\xa0\x80い",      "\xed\x9f\xbf[l]\xee\x80\x80", "[se name=x]\xe3\x81",
        "[w]\xe3",               "\xe3\x81[w]\x81",          "\xef\xbf\xbf[c no=1]\xe0\xa0\x80", "あ\xe3\x41[w]",
        "😀[w]あ\xc3\xa9[l]い", "[w]\xf0\x9f\x98[l]あ",
    };
    for (const char* text : texts) {
        expectSameAsOracle(text);
    }
}

TEST_F(MarkupParserTest, MatchesThePassByPassFormOnGeneratedMessages) {
    // Messages as authors write them, with a stray bracket now and then.
    const std::vector<std::string> pieces = {
        "こんにちは", "Hello", " ", "。", "😀", "[w time=0.5]", "[l]", "[shake]", "[se name=\"door\"]",
        "[f color='0xffff0000' scale=1.5]", "[us]", "[ue]", "[c no=1]", "[cf no=2]", "[c no=7]",
        "[move x=10 y=-3 time=0.2]", "[abort time=1]", "[", "]", "[x a=b=c]", "[se  name = x]"};
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        expectSameAsOracle(randomText(rng, pieces, 30));
    }
}

// Each "a[w]" shrinks to two bytes, "a" and the mark, so 50000 of them give 100000 bytes. Command
// i, counted from 0, sits at 2i + 1, which puts the first at 1 and the last at 2 * 49999 + 1 =
// 99999. The oracle is left out because its time grows with the square of the length.
TEST_F(MarkupParserTest, TensOfThousandsOfCommandsInOneText) {
    std::string text;
    for (int i = 0; i < 50000; ++i) {
        text += "a[w]";
    }
    const std::string processed = ScriptManager::getInstance()->setTextScript(text, true);
    ASSERT_EQ(processed.size(), 100000u);
    const ScriptManager::CommandIndex& index = ScriptManager::getInstance()->getCommandIndex();
    ASSERT_EQ(index.size(), 50000u);
    EXPECT_EQ(index.begin()->first, 1);
    EXPECT_EQ(index.rbegin()->first, 99999);
}

TEST_F(MarkupParserTest, ClearFlagDecidesWhetherTheIndexStartsOver) {
    ScriptManager* manager = ScriptManager::getInstance();
    manager->setTextScript("[w]", true);
    // Without clearing, the entry at 0 from the first text stays. The new position counts from the
    // start of this text alone, so "se" lands at 2 and is not shifted by the earlier text.
    manager->setTextScript("ab[se]", false);
    EXPECT_EQ(manager->getCommandFromIndex(0).size(), 1u);
    ASSERT_EQ(manager->getCommandFromIndex(2).size(), 1u);
    EXPECT_EQ(manager->getCommandFromIndex(2)[0]->getCommand(), "se");

    manager->setTextScript("ab[se]", true);
    EXPECT_TRUE(manager->getCommandFromIndex(0).empty());
    EXPECT_EQ(manager->getCommandFromIndex(2).size(), 1u);
    EXPECT_TRUE(manager->getCommandFromIndex(-1).empty());
}

// The parser reuses the storage of the commands of the last text; what one
// text leaves must never show in the next, and a command somebody still
// holds must keep what it was parsed with.
TEST_F(MarkupParserTest, TheNextTextLeavesHeldCommandsAsTheyWere) {
    ScriptManager* manager = ScriptManager::getInstance();
    manager->setTextScript("[move x=1 y=2][se name=a]", true);
    // The list is copied out, since the next call with the clear flag empties the index it came
    // from.
    const ScriptCommandList held = manager->getCommandFromIndex(1);

    const struct {
        const char* text;
        Options options;
    } cases[] = {
        {"[move x=3]", {{"x", "3"}}},
        {"[move y=5 x=1 x=2]", {{"x", "2"}, {"y", "5"}}},
        {"[move z=1 y=2]", {{"y", "2"}, {"z", "1"}}},
        {"[move]", {}},
        {"[move a=b=c x=7]", {{"x", "7"}}},
    };
    // The order of the cases matters, as each is parsed over what the previous one left. After
    // "x=1 y=2", the text "[move x=3]" would show a stale y if old options were not removed;
    // comparing the whole map catches that.
    for (const auto& c : cases) {
        manager->setTextScript(c.text, true);
        const ScriptCommandList now = manager->getCommandFromIndex(0);
        ASSERT_EQ(now.size(), 1u) << c.text;
        EXPECT_EQ(now[0]->getCommand(), "move") << c.text;
        EXPECT_EQ(now[0]->getOptions(), c.options) << c.text;
        EXPECT_EQ(manager->getCommandIndex().size(), 1u) << c.text;
    }
    // The second command has the same name and position as the held one, so writing into the held
    // storage would turn its "a" into "c".
    manager->setTextScript("[se name=b][se name=c]", true);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]->getCommand(), "se");
    EXPECT_EQ(held[0]->getOptions(), (Options{{"name", "a"}}));
    EXPECT_EQ(manager->getCommandFromIndex(1)[0]->getOptions(), (Options{{"name", "c"}}));
}

// The story parses a message as a value and hands its commands back when
// the next message replaces it; the storage handed back must never show
// through in a later text.
TEST_F(MarkupParserTest, MessagesHandedBackLeaveNothingInTheNext) {
    ScriptManager* manager = ScriptManager::getInstance();
    const std::vector<std::string> pieces = {"あ", "Hi", "[w time=0.5]", "[w time=1]", "[w]", "[l]",
                                             "[se name=a]", "[se name=b]", "[se]", "[c no=1]", "[c no=9]",
                                             "[f color='0xff00ff00' scale=2]", "[f scale=2]", "[move x=1 y=2]"};
    std::mt19937 rng(11);
    ParsedText previous;
    for (int i = 0; i < 3000; ++i) {
        const std::string text = randomText(rng, pieces, 12);
        ParsedText parsed = manager->parseText(text);
        // The new message is parsed before the old commands go back, so both exist for a moment.
        // The checks come after the hand-back and would also notice if it disturbed the new
        // message. The first round hands back an empty set.
        manager->recycle(std::move(previous.commands));
        const markup_oracle::Result expected = markup_oracle::run(text, kNames);
        ASSERT_EQ(parsed.text, expected.text) << text;
        ASSERT_EQ(markup_oracle::indexOf(parsed.commands), expected.index) << text;
        previous = std::move(parsed);
    }
}

TEST_F(MarkupParserTest, AHandedBackCommandIsMadeAgainFromItsText) {
    ScriptManager* manager = ScriptManager::getInstance();
    // One that a reader held and changed, and one that a reader still holds.
    ParsedText first = manager->parseText("[w time=1][se name=a]");
    // The changed value must not survive: if the command were reused by its text without being
    // refilled, the next parse would report time 9 instead of 1.
    first.commands.at(0).front()->setOptions({{"time", "9"}});
    // This reference outlives the hand-back, so the object still has a reader and must not be
    // given out again.
    const vq::RefPtr<ScriptCommand> held = first.commands.at(1).front();
    manager->recycle(std::move(first.commands));

    // Later rounds parse over commands the round before handed back, so reuse is tested repeatedly
    // and not just after the first message.
    for (int round = 0; round < 3; ++round) {
        ParsedText again = manager->parseText("[w time=1][se name=a]");
        EXPECT_EQ(again.commands.at(0).front()->getOptions(), (Options{{"time", "1"}}));
        EXPECT_EQ(again.commands.at(1).front()->getOptions(), (Options{{"name", "a"}}));
        EXPECT_NE(again.commands.at(1).front().get(), held.get());
        manager->recycle(std::move(again.commands));
    }
    EXPECT_EQ(held->getOptions(), (Options{{"name", "a"}}));
}

TEST_F(MarkupParserTest, IsExistCommandLooksAtEveryKeptCommand) {
    ScriptManager* manager = ScriptManager::getInstance();
    EXPECT_TRUE(manager->isExistCommand("あいう[w]えお[l]", "l"));
    EXPECT_FALSE(manager->isExistCommand("あいう[w]えお[l]", "L"));
    // Name commands that were replaced are not kept.
    EXPECT_FALSE(manager->isExistCommand("[c no=1]", "c"));
    // Number 42 has no name, so nothing replaces the command and it is kept.
    EXPECT_TRUE(manager->isExistCommand("[c no=42]", "c"));
}

TEST_F(MarkupParserTest, SingleCommandsAndOptions) {
    // The commands made below come back as raw pointers and belong to the current pool, so they
    // may be used only while this scope is open.
    vq::AutoreleasePool::Scope pool;
    ScriptManager* manager = ScriptManager::getInstance();
    ScriptCommand* command = manager->getCommand(u"[tint color='0xff00ff00' time=0.3]");
    EXPECT_EQ(command->getCommand(), "tint");
    EXPECT_TRUE(manager->isExistOption(command, "color"));
    EXPECT_FALSE(manager->isExistOption(command, "Color"));
    EXPECT_EQ(command->getOptions().at("color"), "0xff00ff00");
    EXPECT_TRUE(vq::AutoreleasePool::current().contains(command));

    ScriptCommand* made = manager->createCommand("c", {{"no", "2"}});
    EXPECT_EQ(manager->getReplaceFromCommand(made), "Ann");
    EXPECT_EQ(manager->getReplaceFromCommand(manager->createCommand("cf", {{"no", "2"}})), "Ann Lee");
    EXPECT_EQ(manager->getReplaceFromCommand(manager->createCommand("w", {{"no", "2"}})), "");
    // The number does not fit an int; it has to end as an unknown character and give an empty
    // replacement, not wrap round to some other number.
    EXPECT_EQ(manager->getReplaceFromCommand(manager->createCommand("c", {{"no", "99999999999"}})), "");
}

class NameReplacementTest : public ::testing::Test {
protected:
    void TearDown() override {
        ScriptManager::deleteInstance();
        GameManager::deleteInstance();
    }
    static void addHero(const std::string& name) {
        vq::AutoreleasePool::Scope pool;
        CharacterData* hero = CharacterData::create();
        hero->setNo(1);
        hero->setName(name);
        hero->setFullName("主人公 " + name);
        // The record is stored before the pool scope closes, and tests go on using it after this
        // helper returns, so the list has to keep it alive. It must also be in place before the
        // list is passed to the script manager on the next line.
        GameManager::getInstance()->_characterList[1] = hero;
        ScriptManager::getInstance()->setCharacterData(GameManager::getInstance()->_characterList);
    }
};

TEST_F(NameReplacementTest, ARenamedHeroShowsInTheNextText) {
    addHero("ユウ");
    ScriptManager* manager = ScriptManager::getInstance();
    EXPECT_EQ(manager->setTextScript("[c no=1]さん", true), "ユウさん");
    // The rename is made on the record alone, with no second setCharacterData, so the parser has
    // to read the name when it handles the text.
    GameManager::getInstance()->getCharacter(1)->setName("カイ");
    EXPECT_EQ(manager->setTextScript("[c no=1]さん", true), "カイさん");

    // The table holds its own reference to the registry's record.
    GameManager::deleteInstance();
    EXPECT_EQ(manager->setTextScript("[c no=1]", true), "カイ");
}

TEST_F(NameReplacementTest, AnInsertedNameIsNeverReadAsMarkup) {
    // A player may type brackets into the hero's name; read again, "[c no=1]"
    // would stand for itself for ever.
    addHero("[c no=1]");
    ScriptManager* manager = ScriptManager::getInstance();
    // The inserted name is 8 units long and "です" adds 2, which puts the mark for "[w]" at 10.
    // Expected texts are written out here because the oracle would read the inserted name as
    // markup again.
    EXPECT_EQ(manager->setTextScript("[c no=1]です[w]", true), "[c no=1]です\r");
    EXPECT_EQ(manager->getCommandIndex().size(), 1u);
    EXPECT_EQ(manager->getCommandFromIndex(10).size(), 1u);

    GameManager::getInstance()->getCharacter(1)->setName("[w");
    // The name's open bracket meets a closing one from the message, yet the two must not join into
    // a command "wa".
    EXPECT_EQ(manager->setTextScript("[c no=1]a]", true), "[wa]");
    EXPECT_TRUE(manager->getCommandIndex().empty());
}

} // namespace

/*
 * Feeds PO texts to a translation catalog, from strings and from a folder tree, and checks what
 * lookups answer afterwards. Parsing collects entries and logs a warning for each faulty one; the
 * catalog is then searched directly or installed as the current language, where tr() asks the
 * shared entries and sceneText() asks a scene's own entries first. A lookup that finds nothing
 * gives the original text back. The installed catalog is global state, so the test that installs
 * one puts an empty one in its place at the end.
 */
#include "engine/text/Translation.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// find() answers with a null pointer when there is no translation. The marker turns that into a
// text that can be compared and that differs from an empty translation.
std::string lookup(const vq::TranslationCatalog& catalog, const std::string& original, const std::string& context = "") {
    const std::string* found = catalog.find(original, context);
    return found ? *found : "<none>";
}

// Covers the header, strings continued over several lines, escapes, contexts, and untranslated and
// obsolete entries in one text. The same original appears with and without a context and must give
// two separate answers.
TEST(TranslationCatalog, ReadsThePoFormatAsTranslatorsWriteIt) {
    const char* po = "# A translator's comment\n"
                     "msgid \"\"\n"
                     "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                     "\n"
                     "#: scenes/scene101.json\n"
                     "msgid \"[c no=1]おはよう。\"\n"
                     "msgstr \"[c no=1] Good morning.\"\n"
                     "\n"
                     "msgid \"\"\n"
                     "\"一行目\\n\"\n"
                     "\"二行目\"\n"
                     "msgstr \"\"\n"
                     "\"Line one\\n\"\n"
                     "\"line \\\"two\\\" \\\\ end\"\n"
                     "\n"
                     "msgctxt \"title button\"\n"
                     "msgid \"はじめから\"\n"
                     "msgstr \"New Game\"\n"
                     "msgid \"はじめから\"\n"
                     "msgstr \"From the start\"\n"
                     "\n"
                     "msgid \"未訳\"\n"
                     "msgstr \"\"\n"
                     "\n"
                     "#~ msgid \"古い\"\n"
                     "#~ msgstr \"Old\"\n"
                     "\n"
                     "#~ #, c-format\n" // an obsolete entry keeps its flags
                     "#~ msgid \"のこり %d\"\n"
                     "#~ msgstr \"%d left\"\n";
    vq::TranslationCatalog catalog;
    // Only entries that can answer are counted: the greeting, the two-line text and the two
    // entries for the same original. entries() holds seven, these four plus one untranslated and
    // two obsolete; the header with its empty msgid is in neither number.
    EXPECT_EQ(catalog.addPoText(po, "fixture.po"), 4);
    EXPECT_EQ(lookup(catalog, "[c no=1]おはよう。"), "[c no=1] Good morning.");
    EXPECT_EQ(lookup(catalog, "一行目\n二行目"), "Line one\nline \"two\" \\ end");
    EXPECT_EQ(lookup(catalog, "はじめから", "title button"), "New Game");
    EXPECT_EQ(lookup(catalog, "はじめから"), "From the start");
    EXPECT_EQ(lookup(catalog, "未訳"), "<none>") << "an empty msgstr falls back to the original";
    EXPECT_EQ(lookup(catalog, "古い"), "<none>") << "obsolete entries never answer";
    ASSERT_EQ(catalog.entries().size(), 7u) << "the untranslated and the obsolete are kept for the checks";
    EXPECT_TRUE(catalog.entries().back().obsolete);
    EXPECT_EQ(catalog.entries()[0].line, 6);
}

// Each hostile file loses only its faulty entry, with a warning that names the line.
TEST(TranslationCatalog, AFaultyEntryIsLeftOutWithAWarningAndTheRestStays) {
    // Each text has one sound entry, and the warning is matched together with its line number
    // where that is given. A missing msgstr is reported at the line where its entry begins, not
    // where the next one shows that it is missing.
    const struct {
        const char* name;
        const char* po;
        const char* warning;
    } cases[] = {
        {"unclosed quote", "msgid \"あ\nmsgstr \"A\"\nmsgid \"い\"\nmsgstr \"I\"\n", ":1: a broken string"},
        {"bad escape", "msgid \"あ\"\nmsgstr \"A\\q\"\nmsgid \"い\"\nmsgstr \"I\"\n", ":2: a broken string"},
        {"no msgstr", "msgid \"あ\"\n\nmsgid \"い\"\nmsgstr \"I\"\n", ":1: an entry without msgstr"},
        {"stray string", "\"loose\"\nmsgid \"い\"\nmsgstr \"I\"\n", ":1: a string outside an entry"},
        {"unknown keyword", "msgid \"あ\"\nmsgfoo \"A\"\nmsgid \"い\"\nmsgstr \"I\"\n", ":2: a keyword out of place"},
        {"twice", "msgid \"い\"\nmsgstr \"I\"\nmsgid \"い\"\nmsgstr \"Other\"\n", "a second entry"},
        {"binary", "\x01\x02\xff msgid\nmsgid \"い\"\nmsgstr \"I\"\n", ":1:"},
        {"cut off", "msgid \"い\"\nmsgstr \"I\"\nmsgid \"う\"", "without msgstr"},
    };
    for (const auto& c : cases) {
        vqtest::LogCapture log;
        vq::TranslationCatalog catalog;
        catalog.addPoText(c.po, "hostile.po");
        // In the case with a repeated entry this also shows that the first one wins: "I" stays and
        // "Other" is dropped.
        EXPECT_EQ(lookup(catalog, "い"), "I") << c.name;
        EXPECT_EQ(lookup(catalog, "あ"), "<none>") << c.name;
        EXPECT_TRUE(log.contains(c.warning)) << c.name;
    }
}

TEST(TranslationCatalog, ReadsEveryPoFileOfAFolderTreeAndLookupsFallBack) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("velquor-po-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Creates the root as well, which the streams below need. Each of them is a temporary that
    // closes at the end of its statement, so the files are complete before the folder is read.
    fs::create_directories(root / "scenes");
    std::ofstream(root / "ui.po") << "msgid \"はい\"\nmsgstr \"Yes\"\n\nmsgid \"セーブ\"\nmsgstr \"Save\"\n";
    // A second shared file may repeat an entry word for word; saying something else is a fault.
    std::ofstream(root / "words.po") << "msgid \"セーブ\"\nmsgstr \"Save\"\n\nmsgid \"はい\"\nmsgstr \"Yep\"\n";
    // Each scene's file answers for its own scene only, before the shared files.
    std::ofstream(root / "scenes" / "scene101.po") << "msgid \"おはよう\"\nmsgstr \"Morning\"\n\nmsgid \"はい\"\nmsgstr \"Sure\"\n";
    std::ofstream(root / "scenes" / "scene102.po") << "msgid \"おはよう\"\nmsgstr \"Good morning\"\n";
    std::ofstream(root / "notes.txt") << "msgid \"いいえ\"\nmsgstr \"No\"\n";
    vq::TranslationCatalog catalog;
    {
        vqtest::LogCapture log;
        // Two entries from ui.po, two from scene 101 and one from scene 102. words.po adds none:
        // its first entry repeats ui.po exactly and passes silently, its second contradicts it and
        // is refused with a warning.
        EXPECT_EQ(catalog.addFolder(root.string()), 5);
        EXPECT_TRUE(log.contains("words.po:4: a second entry for the same original says something else"));
        EXPECT_FALSE(log.contains("words.po:1:"));
    }
    // The catalog is moved away here and must not be used afterwards.
    vq::Translation::install("en", std::move(catalog));
    EXPECT_EQ(vq::tr("はい"), "Yes");
    EXPECT_EQ(vq::tr("セーブ"), "Save");
    EXPECT_EQ(vq::Translation::sceneText(101, "はい"), "Sure");
    EXPECT_EQ(vq::Translation::sceneText(102, "はい"), "Yes") << "a scene without its own falls back to the shared";
    EXPECT_EQ(vq::Translation::sceneText(101, "おはよう"), "Morning");
    EXPECT_EQ(vq::Translation::sceneText(102, "おはよう"), "Good morning");
    EXPECT_EQ(vq::tr("おはよう"), "おはよう") << "a scene's entry answers no shared lookup";
    EXPECT_EQ(vq::tr("いいえ"), "いいえ") << "only .po files are read";
    // With an empty catalog tr() gives the originals back, and later tests do not see the English
    // texts.
    vq::Translation::install("ja", vq::TranslationCatalog());
    EXPECT_EQ(vq::tr("はい"), "はい");
    fs::remove_all(root);

    vqtest::LogCapture log;
    // The whole tree has just been removed, so this path cannot exist. That must give a count of
    // zero and a warning, not an exception.
    EXPECT_EQ(vq::TranslationCatalog().addFolder((root / "missing").string()), 0);
    EXPECT_TRUE(log.contains("no folder"));
}

} // namespace

/*
 * Tests how save archives are built, read and refused, on two levels. The SaveArchive tests make
 * ZIP data in memory, change single header fields or data bytes, and expect a refusal with a
 * fitting reason and an emptied result. The SaveTest ones put such bytes where a save belongs and
 * go through SaveManager, which must start a fresh record and set the unreadable file aside. The
 * small helpers at the top patch the ZIP headers by offset, so the tests depend on the fixed
 * layout of the ZIP format.
 */
#include "SaveTestSupport.h"

#include <cstdint>
#include <cstring>

using savetest::SaveTest;
using vq::Value;
using vq::ValueMap;
using vq::ValueVector;

namespace {

// ZIP stores numbers with the lowest byte first, so the loop starts at the highest: bytes 10 27 00
// 00 (hex) give 0x2710, or 10000. The cast to unsigned char keeps bytes above 0x7f from being
// sign-extended. Four bytes must exist from the offset on.
uint32_t readLe32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return v;
}

// The reverse of readLe32. It overwrites four bytes in place, so the archive keeps its length and
// its other offsets stay right.
void writeLe32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
}

// Offset of the first central directory header.
size_t centralDirectory(const std::string& zip) {
    // Searches from the back because the end record closes the archive. The start of the directory
    // stands 16 bytes into that record; without a record the result is 0.
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    return end == std::string::npos ? 0 : readLe32(zip, end + 16);
}

// A failed build is reported by EXPECT, which does not stop the test: the caller still gets
// whatever is in zip.
std::string archiveOf(const std::vector<SaveArchive::Entry>& entries, const std::string& password) {
    std::string zip;
    EXPECT_TRUE(SaveArchive::buildArchive(entries, password, zip));
    return zip;
}

} // namespace

// An empty password means no encryption. The long run of one letter guarantees that the deflated
// entry is shorter than its text.
TEST(SaveArchive, EntryRoundTripsWithAndWithoutPassword) {
    const std::string text = std::string(3000, 'x') + "end";
    for (const std::string password : {"Vq0pO7cC0sA2pL4oD6eK", ""}) {
        const std::string zip = archiveOf({{"save001.plist", text}}, password);
        std::string out;
        EXPECT_TRUE(SaveArchive::readEntryFromData(zip, "save001.plist", password, true, out));
        EXPECT_EQ(out, text);
        EXPECT_LT(zip.size(), text.size()); // deflated
        // Bit 0 of the general-purpose flags marks encryption; the method is deflate (8).
        EXPECT_EQ(zip[6] & 1, password.empty() ? 0 : 1);
        // The archive starts with the entry's local header, so its fields can be read at fixed
        // offsets from the first byte.
        EXPECT_EQ(zip[8], 8);
    }
}

// Each variant is a copy of one good archive with a single thing changed, so the reason given can
// be tied to that change.
TEST(SaveArchive, ReadingRefusesWhatCannotBeTrusted) {
    const std::string key = "Vq0pO7cC0sA2pL4oD6eK";
    const std::string good = archiveOf({{"save000.plist", std::string(3000, 'a')}}, key);

    std::string oversized = good;
    // Offset 24 of a directory header holds the uncompressed size. The data still inflates to 3000
    // bytes; the claim of 9 MiB alone must be enough for a refusal.
    writeLe32(oversized, centralDirectory(oversized) + 24, 9u * 1024u * 1024u);
    std::string huge = good;
    // Close to the largest 32-bit number, to catch size arithmetic that overflows, but not
    // 0xffffffff, which has a special meaning in ZIP64.
    writeLe32(huge, centralDirectory(huge) + 24, 0xfffffff0u);
    std::string shortened = good;
    // Only the directory is changed, so it now disagrees with the local header, and the entry is
    // refused when it is opened.
    writeLe32(shortened, centralDirectory(shortened) + 24, 100);
    // The same lie in both headers reaches the inflater, which must stop at the claimed size.
    std::string shortBoth = shortened;
    // Offset 22 is the uncompressed size in the local header, which starts at byte 0. With both
    // headers agreeing, only the inflating itself can show that 100 is less than the real 3000.
    writeLe32(shortBoth, 22, 100);
    std::string longBoth = good;
    // The opposite lie: 4000 bytes are promised, but the data ends after 3000.
    writeLe32(longBoth, 22, 4000);
    writeLe32(longBoth, centralDirectory(longBoth) + 24, 4000);
    std::string flipped = good;
    // The fixed local header takes 30 bytes and the name save000.plist 13, so the data starts at
    // 43 and byte 63 is changed. The reader cannot tell such damage from a wrong key, hence the
    // expected reason "another password".
    flipped[30 + 13 + 20] ^= 0x10; // inside the encrypted data
    std::string badMethod = good;
    // Offset 10 of the directory header is the compression method; 12 is neither stored (0) nor
    // deflate (8).
    badMethod[centralDirectory(badMethod) + 10] = 12;

    const struct {
        const char* what;
        std::string zip;
        const char* name;
        std::string password;
        // When true, an archive holding more than one entry is refused even if the wanted one is
        // in it.
        bool onlyEntry;
        const char* reason;
    } cases[] = {
        {"not a ZIP", "plain text, not an archive", "save000.plist", key, true, "not a ZIP"},
        {"empty", "", "save000.plist", key, true, "not a ZIP"},
        {"truncated", good.substr(0, good.size() / 2), "save000.plist", key, true, "not a ZIP"},
        {"directory cut off", good.substr(0, good.size() - 10), "save000.plist", key, true, ""},
        {"bit flipped", flipped, "save000.plist", key, true, "another password"},
        {"oversized claim", oversized, "save000.plist", key, true, "more than a save can be"},
        {"huge claim", huge, "save000.plist", key, true, "more than a save can be"},
        {"short claim", shortened, "save000.plist", key, true, "cannot be opened"},
        {"short claim in both headers", shortBoth, "save000.plist", key, true, "does not inflate to its size"},
        {"long claim in both headers", longBoth, "save000.plist", key, true, "does not inflate to its size"},
        {"unknown method", badMethod, "save000.plist", key, true, "compression method"},
        {"wrong password", good, "save000.plist", "Another1Password2345", true, "another password"},
        {"no password", good, "save000.plist", "", true, "no password was given"},
        {"other name", good, "save001.plist", key, true, "no entry named save001.plist"},
        {"name case", good, "SAVE000.plist", key, true, "no entry named"},
        {"two entries", archiveOf({{"save000.plist", "a"}, {"extra.txt", "b"}}, key), "save000.plist", key, true,
         "2 entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with old text to show that a failed read empties the result and does not leave it
        // as it was.
        std::string out = "stale";
        std::string reason;
        EXPECT_FALSE(SaveArchive::readEntryFromData(c.zip, c.name, c.password, c.onlyEntry, out, &reason));
        EXPECT_TRUE(out.empty());
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    // Without the one-entry rule an entry is found among others.
    std::string out;
    EXPECT_TRUE(SaveArchive::readEntryFromData(archiveOf({{"a.plist", "1"}, {"b.plist", "2"}}, key), "b.plist", key,
                                               false, out));
    EXPECT_EQ(out, "2");
}

// Other entries beside the save's own (left by a tool that repacked the
// archive, say) are ignored; the entry of the expected name is read.
TEST_F(SaveTest, ArchivesWithOtherEntriesAreReadByTheEntryName) {
    // The hero name marks the right entry: it can only come back if that one was read, and not a
    // neighbour or the entry whose name differs in case.
    const std::string plist = vq::Plist::getStringFromValueMap({{"HeroName", Value("ひかり")}});
    const struct {
        const char* what;
        std::vector<SaveArchive::Entry> entries;
    } cases[] = {
        {"an entry after it", {{"save000.plist", plist}, {"save000.plist.bak", "old"}}},
        {"entries before it", {{"__MACOSX/._save000.plist", "meta"}, {"README", "x"}, {"save000.plist", plist}}},
        {"a name differing in case", {{"SAVE000.PLIST", "not this one"}, {"save000.plist", plist}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveManager::deleteInstance();
        putBytes(0, archiveOf(c.entries, key()));
        ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
        EXPECT_EQ(SaveManager::getInstance()->getSaveCommonData()->getHeroName(), "ひかり");
        // The archive was read successfully, so writing over it must not leave a kept copy. The
        // extra entries do not make it count as damaged.
        ASSERT_TRUE(SaveManager::getInstance()->writeCommonData());
        EXPECT_EQ(saveFiles(), std::vector<std::string>{"save000.sav"}) << "a sound save is simply replaced";
    }
}

TEST(SaveArchive, RefusesFilesLargerThanAnySave) {
    vqtest::TempDir dir;
    // One byte over the limit. Zero bytes are no ZIP either, so the reason checked below shows
    // that the size is judged first.
    const std::string path = dir.write("big.sav", std::string(SaveArchive::MAX_ARCHIVE_SIZE + 1, '\0'));
    std::string out;
    std::string reason;
    EXPECT_FALSE(SaveArchive::readEntry(path, "save000.plist", "k", true, out, &reason));
    EXPECT_NE(reason.find("more than a save can be"), std::string::npos) << reason;
    // A missing file and an empty path are ordinary failures that give false.
    EXPECT_FALSE(SaveArchive::readEntry(dir.path() + "missing.sav", "save000.plist", "k", true, out, &reason));
    EXPECT_FALSE(SaveArchive::readEntry("", "save000.plist", "k", true, out, &reason));
}

TEST(SaveArchive, CreatesAnArchiveFromFilesLeavingOutTheUnreadable) {
    vqtest::TempDir dir;
    const std::string a = dir.write("a.plist", "first");
    const std::string target = dir.path() + "out.sav";
    vqtest::LogCapture log;
    // False here means that not everything went in. The archive is still written with the file
    // that could be read, as the next read shows.
    EXPECT_FALSE(SaveArchive::createArchive({a, dir.path() + "gone.plist"}, target, "pw"));
    EXPECT_TRUE(log.contains("gone.plist"));
    std::string out;
    EXPECT_TRUE(SaveArchive::readEntry(target, "a.plist", "pw", true, out));
    EXPECT_EQ(out, "first");
    // Nothing readable at all: the old archive stays.
    EXPECT_FALSE(SaveArchive::createArchive({dir.path() + "gone.plist"}, target, "pw"));
    // The entry from the first call is still there, so a call with nothing to store does not
    // replace the target.
    EXPECT_TRUE(SaveArchive::readEntry(target, "a.plist", "pw", true, out));
}

// Every kind of damaged archive: the read fails with the log line, the next
// save writes a fresh record, and the damaged file is kept byte for byte.
TEST_F(SaveTest, HostileArchivesGiveAFreshRecordAndAreKept) {
    const std::string plist = vq::Plist::getStringFromValueMap({{"HeroName", Value("old")}});
    const std::string good = archiveOf({{"save000.plist", plist}}, key());
    std::string flipped = good;
    flipped[flipped.size() / 3] ^= 0x01;
    std::string oversized = good;
    // One byte more than 8 MiB, the smallest claim that must be refused.
    writeLe32(oversized, centralDirectory(oversized) + 24, 8u * 1024u * 1024u + 1u);
    // Builds the entry under the name that belongs to the slot: 0 gives save000.plist and 1 gives
    // save001.plist.
    const auto entry = [](int n, const std::string& text) {
        return std::vector<SaveArchive::Entry>{{vq::StringUtils::format("save%03d.plist", n), text}};
    };
    const auto typed = [](const ValueMap& dict) { return vq::Plist::getStringFromValueMap(dict); };
    std::vector<SaveArchive::Entry> crowded;
    // The <= adds MAX_ENTRIES + 1 extras. The real entry comes after them, so the archive is
    // refused for its number of entries although it holds a good save.
    for (unsigned long long i = 0; i <= SaveArchive::MAX_ENTRIES; ++i) {
        crowded.push_back({"extra" + std::to_string(i), "x"});
    }
    crowded.push_back({"save000.plist", plist});

    const struct {
        const char* what;
        int slot;
        std::string bytes;
    } cases[] = {
        {"truncated", 0, good.substr(0, good.size() - 30)},
        {"bit flipped", 0, flipped},
        {"oversized entry", 0, oversized},
        {"wrong password", 0, archiveOf(entry(0, plist), "Wrong1Password123456")},
        {"not a ZIP", 0, "not a zip archive at all"},
        {"empty file", 0, ""},
        {"another entry name", 0, archiveOf(entry(1, plist), key())},
        {"more entries than any save has", 0, archiveOf(crowded, key())},
        {"entry not a plist", 0, archiveOf(entry(0, "{\"HeroName\": \"json\"}"), key())},
        {"empty dictionary", 0, archiveOf(entry(0, typed({})), key())},
        {"slot truncated", 1, archiveOf(entry(1, typed({{"PlayingChapter", Value(2)}})), key()).substr(0, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty save folder, because the kept files are counted at the end.
        startOver();
        putBytes(c.slot, c.bytes);
        SaveManager* saves = SaveManager::getInstance();
        vqtest::LogCapture log;
        if (c.slot == 0) {
            EXPECT_FALSE(saves->readCommonData());
            // A failed common read leaves no record, and the write below has to make one. A failed
            // slot read, in the other branch, already provides a fresh record.
            EXPECT_EQ(saves->getSaveCommonData(), nullptr);
            ASSERT_TRUE(saves->writeCommonData());
            EXPECT_EQ(readArchive(0).at("HeroName"), Value("僕"));
        } else {
            EXPECT_FALSE(saves->readSaveData());
            ASSERT_NE(saves->getSaveData(), nullptr);
            // 0 is the value of a new record; the archive that was cut off had been built with 2.
            EXPECT_EQ(saves->getSaveData()->getPlayingChapter(), 0);
            ASSERT_TRUE(saves->writeSaveData());
            EXPECT_EQ(readArchive(1).at("PlayingChapter"), Value(0));
        }
        // The log text is matched letter for letter, spelling included, so a change of wording in
        // the save code has to be made here too.
        EXPECT_TRUE(log.contains(archivePath(c.slot) + " is not found or read faild."));
        EXPECT_TRUE(log.contains("kept as " + archivePath(c.slot) + ".unreadable-"));
        const std::vector<std::string> files = saveFiles();
        // The folder must hold the new archive and the kept copy. The new one's name is the
        // beginning of the other's, so in name order it comes first and files[1] is the copy.
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(bytesOf(saveFolder() + files[1]), c.bytes);
    }
}

// No read comes first, so the write itself has to look at the existing file and set it aside
// before replacing it.
TEST_F(SaveTest, AWriteWithoutAReadStillKeepsAnUnreadableArchive) {
    putBytes(1, "garbage");
    SaveManager* saves = SaveManager::getInstance();
    vqtest::LogCapture log;
    ASSERT_TRUE(saves->writeSaveData());
    EXPECT_TRUE(log.contains("kept as"));
    EXPECT_EQ(saveFiles().size(), 2u);
    // A sound archive from an earlier run is simply replaced.
    SaveManager::deleteInstance();
    // Cleared because the "kept as" line of the first write would otherwise still be found.
    log.clear();
    ASSERT_TRUE(SaveManager::getInstance()->writeSaveData());
    EXPECT_FALSE(log.contains("kept as"));
    // Still the current archive and the one copy from before: the second write adds no other file.
    EXPECT_EQ(saveFiles().size(), 2u);
}

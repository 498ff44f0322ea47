// What may stand in the save folder where an archive or its temporary file
// goes: a planted link is never written through, a leftover never reused,
// and a folder in the way is moved aside so that saving goes on.
#include "SaveTestSupport.h"

#include <sys/stat.h>

#include <filesystem>

using savetest::SaveTest;
using vq::Value;

namespace fs = std::filesystem;

// The cases share one body: startOver empties the save folder, the case plants its obstacle at the
// temporary path of archive 0, and a single writeCommonData has to get past it. victim and nowhere
// lie beside the save folder, not in it, so saveFiles never lists them.
TEST_F(SaveTest, TheTemporaryFileIsAlwaysMadeNew) {
    const std::string victim = _dir.path() + "victim.txt";
    const std::string nowhere = _dir.path() + "created-through-the-link";
    const struct {
        const char* what;
        std::function<void(const std::string& temporary)> plant;
    } cases[] = {
        {"a link to another file", [&](const std::string& t) { fs::create_symlink(victim, t); }},
        {"a dangling link", [&](const std::string& t) { fs::create_symlink(nowhere, t); }},
        {"a link to itself", [&](const std::string& t) { fs::create_symlink(t, t); }},
        {"a read-only leftover",
         [&](const std::string& t) {
             vq::FileUtils::getInstance()->writeStringToFile("half a save", t);
             // Mode 0400 denies writing even to the owner, so opening the leftover for writing
             // would fail, while removing it needs write permission on the folder only. The mode
             // comes last because the content has to be written first.
             chmod(t.c_str(), 0400);
         }},
    };
    // Root would write to a file of mode 0400 regardless, so that case proves something only in
    // here. A failed ASSERT leaves the lambda and skips the remaining cases; the child's exit
    // status then fails the test in the parent.
    withoutPrivileges([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            startOver();
            // Written again for each case, so that damage done in one case is not blamed on the
            // next.
            vq::FileUtils::getInstance()->writeStringToFile("precious", victim);
            vq::FileUtils::createDirectory(saveFolder());
            const std::string temporary = SaveArchive::temporaryPathFor(archivePath(0));
            c.plant(temporary);

            vqtest::LogCapture log;
            ASSERT_TRUE(SaveManager::getInstance()->writeCommonData()) << (log.lines().empty() ? "" : log.lines()[0]);
            EXPECT_TRUE(bytesOf(victim) == "precious") << "written through the link";
            // symlink_status does not follow links, so a dangling link left at this path would
            // count as existing too.
            EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
            EXPECT_EQ(readArchive(0).at("HeroName"), Value("僕"));
            // The exact list also proves that the temporary name is gone after the save.
            EXPECT_EQ(saveFiles(), std::vector<std::string>{"save000.sav"});
        }
    });
}

TEST_F(SaveTest, AFolderInTheWayIsMovedAsideAndTheSaveWritten) {
    const struct {
        const char* what;
        const char* folder; // created in the save folder, with a file inside
        bool readFirst;     // the launch reads the save before it writes
    } cases[] = {
        {"at the archive's name, read first", "save000.sav", true},
        {"at the archive's name, written at once", "save000.sav", false},
        {"at the temporary name", "save000.sav.tmp", true},
        {"at the slot's temporary name", "save001.sav.tmp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        const std::string folder = saveFolder() + c.folder;
        vq::FileUtils::createDirectory(folder);
        vq::FileUtils::getInstance()->writeStringToFile("kept", folder + "/inside.txt");
        // The number in the folder name picks the save: "save001.sav.tmp" gives slot 1 and the
        // slot calls, the other names give 0 and the common calls.
        const int slot = std::string(c.folder).find("001") != std::string::npos ? 1 : 0;

        SaveManager* saves = SaveManager::getInstance();
        vqtest::LogCapture log;
        if (c.readFirst) {
            EXPECT_FALSE(slot == 0 ? saves->readCommonData() : saves->readSaveData());
        }
        ASSERT_TRUE(slot == 0 ? saves->writeCommonData() : saves->writeSaveData());
        EXPECT_FALSE(readArchive(slot).empty());
        const std::vector<std::string> files = saveFiles();
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0], vq::StringUtils::format("save%03d.sav", slot));
        // rfind with position 0 can match only at the start, so this checks a prefix:
        // "save000.sav.tmp" has to become "save000.sav.tmp." plus a suffix.
        EXPECT_EQ(files[1].rfind(std::string(c.folder) + ".", 0), 0u) << files[1];
        EXPECT_EQ(bytesOf(saveFolder() + files[1] + "/inside.txt"), "kept");
        // The capture spans both the read and the write, so either of them may log the move.
        EXPECT_TRUE(log.contains(saveFolder() + files[1])) << "the log says where it went";
    }
}

// Opened like a file, a FIFO would wait for a writer for ever.
TEST_F(SaveTest, AFifoAtTheArchiveNameIsSetAsideWithoutWaiting) {
    vq::FileUtils::createDirectory(saveFolder());
    ASSERT_EQ(mkfifo(archivePath(0).c_str(), 0600), 0);
    SaveManager* saves = SaveManager::getInstance();
    vqtest::LogCapture log;
    // If the read did wait, the test would hang here instead of failing.
    EXPECT_FALSE(saves->readCommonData());
    ASSERT_TRUE(saves->writeCommonData());
    const std::vector<std::string> files = saveFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "save000.sav");
    // The FIFO itself has to turn up under the new name; a regular file made from its contents
    // would not pass.
    EXPECT_TRUE(fs::is_fifo(saveFolder() + files[1])) << files[1];
    EXPECT_EQ(readArchive(0).at("HeroName"), Value("僕"));
}

// Saves that cannot be opened and folders that cannot be written, as a
// player meets them: the save is never taken for damaged or missing, and
// the player is told on screen, once.
#include "SaveTestSupport.h"

#include "ui/ScreenNotice.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

using savetest::SaveTest;
using vq::Value;
using vq::ValueMap;

// Makes saves unreadable or unwritable with real permission bits and a file size limit, then
// checks the files, the log and the notice on screen together. A save that cannot be read turns
// saving off and its bytes stay as they were; a failed write leaves saving on, and the next
// success ends the trouble. Both tests work inside withoutPrivileges, because permission bits do
// not hold back root. Each case starts over, breaks something, checks, and mends it again before
// the next one.
TEST_F(SaveTest, ASaveThatCannotBeOpenedIsLeftAloneAndSavingIsOff) {
    ScreenNotice::listen(); // as the application does at start
    const struct {
        const char* what;
        // Also picks which read is tried, even when it is the folder that is shut.
        int slot;
        bool shutFolder; // else the file itself
        // For a folder the execute bit is the right to search it: with 0600 its names can be
        // listed, but the files in it cannot be opened.
        mode_t mode;
        const char* told; // what the notice gives as the reason
    } cases[] = {
        {"common save without read permission", 0, false, 0200, "開く権限がありません"},
        {"slot save without any permission", 1, false, 0000, "開く権限がありません"},
        {"save folder that cannot be listed or searched", 0, true, 0000, "セーブフォルダを開けません"},
        {"save folder that can be listed but not searched", 1, true, 0600, "セーブフォルダを開けません"},
    };
    withoutPrivileges([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            startOver();
            putArchive(0, ValueMap{{"HeroName", Value("たろう")}});
            putArchive(1, ValueMap{{"PlayingChapter", Value(4)}});
            // The bytes are taken before the chmod, as they may not be readable after it.
            const std::string common = bytesOf(archivePath(0));
            const std::string slot = bytesOf(archivePath(1));
            const std::string shut = c.shutFolder ? saveFolder() : archivePath(c.slot);
            ASSERT_EQ(chmod(shut.c_str(), c.mode), 0);

            SaveManager* saves = SaveManager::getInstance();
            vqtest::LogCapture log;
            EXPECT_FALSE(c.slot == 0 ? saves->readCommonData() : saves->readSaveData());
            EXPECT_TRUE(saves->isSavingOff());
            // The launch goes on: a new record is made, but nothing is written over the save.
            EXPECT_FALSE(saves->writeCommonData());
            // One unreadable archive turns off saving for both, including the one that could still
            // be written.
            EXPECT_FALSE(saves->writeSaveData());
            EXPECT_FALSE(saves->writeCommonData());
            // Three refused writes came after the failed read, yet the log and the screen tell of
            // it once.
            EXPECT_EQ(log.count("cannot be opened"), 1);
            EXPECT_FALSE(log.contains("kept as"));
            const std::vector<std::string> notices = ScreenNotice::getTexts();
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_NE(notices[0].find("セーブをオフにしました"), std::string::npos) << notices[0];
            EXPECT_NE(notices[0].find(c.told), std::string::npos) << notices[0];

            // Access has to come back before the files can be listed and compared. A folder needs
            // 0700, since 0600 would leave it unsearchable.
            ASSERT_EQ(chmod(shut.c_str(), c.shutFolder ? 0700 : 0600), 0);
            // Exactly the two archives: no temporary file and no copy under another name.
            EXPECT_EQ(saveFiles(), (std::vector<std::string>{"save000.sav", "save001.sav"}));
            EXPECT_TRUE(bytesOf(archivePath(0)) == common && bytesOf(archivePath(1)) == slot) << "left as they were";
        }
    });
}

TEST_F(SaveTest, AFailedWriteIsToldOnceUntilASaveWorksAgain) {
    ScreenNotice::listen(); // as the application does at start
    const struct {
        const char* what;
        // Both are called once in each round, so they must work when repeated.
        std::function<void()> breakIt, mendIt;
        const char* told;
    } cases[] = {
        {"read-only save folder", [&] { chmod(saveFolder().c_str(), 0500); },
         [&] { chmod(saveFolder().c_str(), 0700); }, "書き込む権限がありません"},
        {"no room for the file",
         [] {
             // By default this signal ends the process when a file grows past the limit; ignored,
             // it lets the write fail with an error instead.
             std::signal(SIGXFSZ, SIG_IGN);
             // Only the soft limit drops to 64 bytes. The hard limit stays open, so the process
             // can raise the soft one again without privileges.
             const rlimit tiny{64, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &tiny);
         },
         [] {
             const rlimit any{RLIM_INFINITY, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &any);
         },
         "セーブできませんでした"},
        {"writable folder that cannot be made",
         [&] {
             // The parent folder loses its write permission, so the new folder below cannot be
             // created in it.
             chmod(_dir.path().c_str(), 0500);
             vq::FileUtils::getInstance()->setWritablePath(_dir.path() + "elsewhere");
         },
         [&] {
             chmod(_dir.path().c_str(), 0700);
             vq::FileUtils::getInstance()->setWritablePath(_dir.path());
         },
         "書き込む権限がありません"},
    };
    withoutPrivileges([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            startOver();
            SaveManager* saves = SaveManager::getInstance();
            // A first good save makes the folder that the first case locks, and shows that saving
            // works before anything is broken.
            ASSERT_TRUE(saves->writeCommonData());
            vqtest::LogCapture log;
            // The second round shows that a success in between makes a new failure worth telling
            // again.
            for (int round = 0; round < 2; ++round) {
                c.breakIt();
                EXPECT_FALSE(saves->writeCommonData());
                // Two more failures follow, one of them for the other archive, and neither may add
                // a line to this count.
                const size_t linesOfOneFailure = log.lines().size();
                EXPECT_FALSE(saves->writeSaveData());
                EXPECT_FALSE(saves->writeCommonData());
                EXPECT_EQ(log.lines().size(), linesOfOneFailure) << "nothing more is said while it keeps failing";
                // Mended before the ASSERTs that follow, so leaving early there does not keep the
                // folder locked or the size limit in force.
                c.mendIt();
                // The log runs across both rounds, so the count is 1 in the first and 2 in the
                // second.
                EXPECT_EQ(log.count("was not saved"), round + 1);
                const std::vector<std::string> notices = ScreenNotice::getTexts();
                ASSERT_EQ(notices.size(), 1u) << "round " << round;
                EXPECT_NE(notices[0].find(c.told), std::string::npos) << notices[0];
                EXPECT_FALSE(saves->isSavingOff()) << "the saves themselves are sound";

                ASSERT_TRUE(saves->writeCommonData());
                EXPECT_EQ(log.count("saving works again"), round + 1);
                // Without this, the notice of the first round could still be there and be counted
                // in the second.
                vq::Director::getInstance()->reset(); // the notice has gone by
            }
            // Read from the file itself, to show that the archive is whole after the failures and
            // the last good save.
            EXPECT_EQ(readArchive(0).at("HeroName"), Value("僕"));
        }
    });
}

// Links planted in the writable folder, where the desktop build writes its
// files and folders: whatever they point at is never written, a linked folder
// is refused with one log line and one notice, and the game goes on.

#include "HostBridgeTestSupport.h"

#include "engine/base/NoFollowFile.h"
#include "persistence/SaveManager.h"
#include "services/desktop/AnalyticsLog.h"
#include "services/desktop/DesktopHost.h"
#include "services/desktop/DesktopNotice.h"
#include "services/desktop/DesktopShare.h"
#include "ui/ScreenNotice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

using hosttest::readFile;

// The moment keepShare names its files after, fixed.
constexpr std::time_t kShareTime = 1798092930;
std::string shareStamp() { return hosttest::localStamp(kShareTime); }

class PlantedLinks : public hosttest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        vq::NoFollowFile::resetReports();
        PlatformEx::installLinkedFolderNotices();
        victimFile = elsewhere.write("victim.txt", "the player's own file\n");
        victimFolder = elsewhere.path() + "folder";
        fs::create_directories(victimFolder);
    }
    void TearDown() override {
        vq::NoFollowFile::setLinkedFolderHandler(nullptr);
        vq::NoFollowFile::resetReports();
        SaveManager::deleteInstance();
        StageTest::TearDown();
    }

    // The log lines go to a file only without the capture's sink.
    static void logToFile(const std::string& path, const std::string& line) {
        vq::LogSink capture = vq::setLogSink(nullptr);
        vq::setLogQuiet(true);
        vq::setLogFile(path);
        vq::log("%s", line.c_str());
        vq::setLogFile("");
        vq::setLogQuiet(false);
        vq::setLogSink(std::move(capture));
    }

    vqtest::TempDir elsewhere;
    std::string victimFile;
    std::string victimFolder;
    hosttest::RecordingHost host;
};

TEST_F(PlantedLinks, NothingIsWrittenThroughALinkAndALinkedFolderIsRefusedOnce) {
    const std::string victimText = readFile(victimFile);
    const std::string absent = elsewhere.path() + "made-through-a-dangling-link";
    struct Case {
        const char* what;
        std::string at;     // the name in the writable folder the link is planted at
        std::string target; // what it points at
        bool folder;        // a folder of the game is a link: refused, with one line and one notice
        std::function<void()> write;
    };
    const Case cases[] = {
        {"the share's screenshot", "screenshot.jpg", victimFile, false,
         [&] {
             hosttest::HostInstalled installed(&host);
             GameManager::getInstance()->openShareDialog("");
             frames(2);
             EXPECT_EQ(host.images.size(), 1u) << "the share still goes out";
         }},
        {"the analytics records", "analytics.jsonl", victimFile, false,
         [&] {
             PlatformEx::AnalyticsRecord record;
             record.category = "アプリ";
             EXPECT_TRUE(PlatformEx::AnalyticsLog(data.path() + "analytics.jsonl").append(record));
         }},
        {"the log file", "log/velquor.log", victimFile, false,
         [&] { logToFile(data.path() + "log/velquor.log", "a line of the run"); }},
        {"a kept share's text, through a dangling link", "shares/" + shareStamp() + ".txt", absent, false,
         [&] {
             PlatformEx::KeptShare kept;
             EXPECT_TRUE(PlatformEx::keepShare("シェア", "", data.path(), kShareTime, kept));
             EXPECT_EQ(fs::path(kept.text).filename(), shareStamp() + "-2.txt") << "the next free name";
         }},
        {"the shares folder", "shares", victimFolder, true,
         [&] {
             const std::string shot = data.write("shot.jpg", "picture");
             PlatformEx::DesktopHost::getInstance().openShareDialog("シェア", shot.c_str());
             PlatformEx::DesktopHost::getInstance().openShareDialog("シェア", shot.c_str());
         }},
        {"the save folder", "save", victimFolder, true,
         [&] {
             SaveManager* saves = SaveManager::getInstance();
             EXPECT_FALSE(saves->readCommonData());
             EXPECT_FALSE(saves->writeCommonData());
             EXPECT_FALSE(saves->writeSaveData());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string link = data.path() + c.at;
        fs::create_directories(fs::path(link).parent_path());
        fs::create_symlink(c.target, link);
        log.clear();

        c.write();
        frame(); // the notices are built at the start of a frame

        EXPECT_EQ(readFile(victimFile), victimText) << "the link's target is left as it was";
        EXPECT_FALSE(fs::exists(fs::symlink_status(absent))) << "nothing is made where a dangling link points";
        EXPECT_TRUE(fs::is_empty(victimFolder)) << "nothing is written into the folder a link points at";
        const std::vector<std::string> notices = ScreenNotice::getTexts();
        if (c.folder) {
            EXPECT_EQ(log.count(c.at == "save" ? "cannot be opened" : "is a link"), 1) << "one log line";
            EXPECT_EQ(notices.size(), 1u) << "one notice";
        } else {
            EXPECT_FALSE(log.contains("is a link"));
            EXPECT_TRUE(notices.empty()) << (notices.empty() ? "" : notices[0]);
        }
        if (!c.folder && fs::is_regular_file(fs::symlink_status(link))) {
            EXPECT_FALSE(readFile(link).empty()) << "the game's own file took the link's place";
        }

        fs::remove_all(data.path() + fs::path(c.at).begin()->string());
        vq::Director::getInstance()->setNotificationNode(nullptr);
        SaveManager::deleteInstance();
    }
}

// A folder refused before anyone could show it (the log's, at start-up) is
// told once a notice can be given; a folder is told once however often it is met.
TEST_F(PlantedLinks, ARefusalIsToldOnceAndOneToldBeforeTheHandlerWaitsForIt) {
    vq::NoFollowFile::setLinkedFolderHandler(nullptr);
    const std::string linked = data.path() + "log";
    fs::create_symlink(victimFolder, linked);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vq::NoFollowFile::prepareFolder(linked), vq::NoFollowFile::FolderState::LINKED);
    }
    EXPECT_EQ(log.count("is a link"), 1);
    std::vector<std::string> told;
    vq::NoFollowFile::setLinkedFolderHandler([&](const std::string& folder) { told.push_back(folder); });
    EXPECT_EQ(told, (std::vector<std::string>{data.path() + "log"}));
    EXPECT_EQ(vq::NoFollowFile::prepareFolder(linked), vq::NoFollowFile::FolderState::LINKED);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_NE(PlatformEx::linkedFolderNotice(linked).find("「log/」"), std::string::npos);
}

} // namespace

// `--data-dir saves` names a folder relative to where the game was started:
// the saves must be read back from there on the next launch, whatever the
// asset search paths hold under the same relative name.
#include "SaveTestSupport.h"

#include <cstring>

#include <filesystem>

using savetest::SaveTest;
using vq::Value;
using vq::ValueMap;

namespace {

// Starts each test with the working folder in one temporary folder and the asset root in another,
// so that the same relative name can mean two different places.
class RelativeDataFolder : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        vq::FileUtils* files = vq::FileUtils::getInstance();
        // The asset root and the working folder belong to the whole process. They are noted before
        // being changed, so that TearDown can put them back for the tests that follow.
        _previousRoot = files->getDefaultResourceRootPath();
        _previousCwd = std::filesystem::current_path();
        std::filesystem::current_path(_dir.path());
        files->setDefaultResourceRootPath(_assets.path());
    }
    void TearDown() override {
        // Leaves the temporary folder before the base class tears down, so that the process does
        // not stand in a folder that is being removed.
        std::filesystem::current_path(_previousCwd);
        vq::FileUtils::getInstance()->setDefaultResourceRootPath(_previousRoot);
        SaveTest::TearDown();
    }

    vqtest::TempDir _assets;
    std::string _previousRoot;
    std::filesystem::path _previousCwd;
};

TEST_F(RelativeDataFolder, SavesAreReadBackFromWhereTheyWereWritten) {
    std::string decoyArchive;
    ASSERT_TRUE(SaveArchive::buildArchive(
        {{"save000.plist", vq::Plist::getStringFromValueMap({{"KataCount", Value(666)}})}}, key(), decoyArchive));
    const struct {
        const char* what;
        const char* decoy; // what the assets hold at saves/save/save000.sav ("" nothing)
    } cases[] = {
        {"nothing of that name among the assets", ""},
        {"a damaged file of that name among the assets", "garbage"},
        {"another save of that name among the assets", decoyArchive.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both places are emptied, so that neither the last case's save nor its decoy can affect
        // this one.
        std::filesystem::remove_all(_dir.path() + "saves");
        std::filesystem::remove_all(_assets.path() + "saves");
        if (*c.decoy) {
            _assets.write("saves/save/save000.sav", std::string(c.decoy, std::strlen(c.decoy)));
        }
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setWritablePath("saves");
        // A relative name is made absolute at once and gets a closing slash. The expected path
        // comes from current_path() because the system may spell it differently from _dir.path(),
        // for example behind a symbolic link.
        EXPECT_EQ(files->getWritablePath(), (std::filesystem::current_path() / "saves/").string());

        SaveManager::deleteInstance();
        SaveManager* saves = SaveManager::getInstance();
        saves->setSaveCommonData(SaveCommonData::create());
        saves->getSaveCommonData()->setKataCount(5);
        ASSERT_TRUE(saves->writeCommonData());

        // The next launch, from the same folder.
        SaveManager::deleteInstance();
        // Names the folder in relative form again, as a new start with the same option would.
        files->setWritablePath("saves");
        vqtest::LogCapture log;
        ASSERT_TRUE(SaveManager::getInstance()->readCommonData()) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_EQ(SaveManager::getInstance()->getSaveCommonData()->getKataCount(), 5);
        // A single file shows that the save was not taken for damaged, which would have left a
        // kept copy beside it.
        EXPECT_EQ(vq::FileUtils::listFiles(_dir.path() + "saves/save/"), std::vector<std::string>{"save000.sav"});
    }
}

// The relative name must be resolved when it is set, not when it is used.
TEST_F(RelativeDataFolder, TheFolderStaysWhereItWasNamedWhenTheWorkingFolderChanges) {
    vq::FileUtils* files = vq::FileUtils::getInstance();
    // Worked out before the working folder changes, as current_path() gives another answer
    // afterwards.
    const std::string expected = (std::filesystem::current_path() / "data/").string();
    // The name is tidied as well: "./saves/../data" must come out as plain data/, although no
    // saves folder has been made here.
    files->setWritablePath("./saves/../data");
    std::filesystem::current_path(_assets.path());
    EXPECT_EQ(files->getWritablePath(), expected);
    // Nothing in the test creates this folder, so the FileUtils calls must have done it.
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

} // namespace

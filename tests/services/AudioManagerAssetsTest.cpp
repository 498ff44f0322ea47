// Every sound the program itself asks for is in the sample game.

#include "AudioManagerTestFixture.h"

#include "engine/base/Json.h"

namespace audiotest {
namespace {

// Checks the sample game's own audio list and files without decoding or playing a sound. SetUp
// swaps the audio fixtures for the real asset root and loads the list, so the manager's lookups
// run on shipped data. One test starts from keys written out below; the other starts from the
// voices in the character data and from the list's two tables. A file passes as Ogg on its first
// four bytes alone.
class AudioManagerAssetsTest : public AudioManagerTest {
protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        useRoot(VELQUOR_ASSETS_DIR "/");
        ASSERT_TRUE(manager->readAudioListFile("data/audio.json"));
    }
    // A real Ogg stream, not a placeholder under the right name.
    void expectOgg(const std::string& key, const std::string& file) {
        // The size check must come before the four-byte slice, which would run past the end of a
        // shorter file. ASSERT leaves only this helper, so the calling loop goes on to its next
        // key.
        const std::vector<uint8_t> data = files->getDataFromFile(file);
        ASSERT_GE(data.size(), 4u) << key << " -> " << file;
        EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "OggS") << key << " -> " << file;
    }
};

TEST_F(AudioManagerAssetsTest, EveryKeyTheProgramPlaysHasItsFile) {
    const char* music[] = {"title", "chapter_select", "game01", "game02", "game_clear"};
    const char* effects[] = {"ui_ok",    "ui_cancel", "ui_start",  "award",     "camera",   "condition_burst",
                             "convenience", "kiduki", "lvup",      "task_drop", "task_end", "task_pop",
                             "view_next", "key_press", "key_enter", "hirameki", "girl01",   "boy01",
                             "ginen",    "bomb",      "damage",    "damage2"};
    for (const char* key : music) {
        const std::string file = manager->getFileName(AudioManager::AudioType::BGM, key);
        ASSERT_TRUE(files->isFileExist(file)) << key << " -> " << file;
        expectOgg(key, file);
    }
    for (const char* key : effects) {
        const std::string file = manager->getFileName(AudioManager::AudioType::SE, key);
        ASSERT_TRUE(files->isFileExist(file)) << key << " -> " << file;
        expectOgg(key, file);
    }
}

TEST_F(AudioManagerAssetsTest, EveryCharacterVoiceAndListedFileExists) {
    rapidjson::Document doc;
    ASSERT_TRUE(vq::json::parse(files->getStringFromFile("data/characters.json"), doc));
    const rapidjson::Value* characters = vq::json::readArray(doc, "Characters", "characters.json");
    ASSERT_NE(characters, nullptr);
    for (const auto& character : characters->GetArray()) {
        std::string voice;
        // A character with no voice, or an empty one, is passed over and is no failure.
        if (vq::json::readString(character, "Voice", voice, "characters.json") && !voice.empty()) {
            const std::string file = manager->getFileName(AudioManager::AudioType::SE, voice);
            EXPECT_TRUE(files->isFileExist(file)) << "voice " << voice;
        }
    }
    // The listed names are used as they stand, without getFileName, so an entry that leaves out
    // its extension fails here.
    for (const auto* table : {&manager->getBgmTable(), &manager->getSeTable()}) {
        for (const auto& [key, file] : *table) {
            EXPECT_TRUE(files->isFileExist(file)) << key << " -> " << file;
            expectOgg(key, file);
        }
    }
}

} // namespace
} // namespace audiotest

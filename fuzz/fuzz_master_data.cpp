// Feeds arbitrary bytes to the readers of the master data files and the audio
// list. The first byte picks the file; the rest is its text. Every reader must
// take any text without asserting or crashing (wrong types are logged and
// read as absent), and the registry must stay usable afterwards.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "foundation/GameManager.h"
#include "services/AudioManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The readers take their files through the search paths, so the input goes to
// a private folder, removed when the process ends.
struct DataFolder {
    std::string root;
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velquor-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        std::filesystem::create_directories(pattern + "/data");
        vq::FileUtils::getInstance()->setDefaultResourceRootPath(pattern);
        root = pattern + "/";
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

const std::string& dataRoot() {
    static const DataFolder folder;
    return folder.root;
}

constexpr const char* kFiles[] = {"data/characters.json", "data/settings.json", "data/awards.json",
                                  "data/audio.json"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (vq::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    const size_t which = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    vq::FileUtils* files = vq::FileUtils::getInstance();
    const std::string path = dataRoot() + kFiles[which];
    if (!files->writeStringToFile(text, path)) {
        std::abort();
    }
    {
        vq::AutoreleasePool::Scope pool;
        GameManager* registry = GameManager::getInstance();
        switch (which) {
        case 0: registry->readCharactersFile(); break;
        case 1: registry->readSettingsFile(); break;
        case 2: registry->readAwardsFile(); break;
        default: AudioManager::getInstance()->readAudioListFile(kFiles[3]); break;
        }
        // What the game asks of the tables right after launch must still work.
        registry->getCharacter(1);
        registry->getChapterData(1);
        AudioManager::getInstance()->getFileName(AudioManager::AudioType::BGM, "title");
    }
    GameManager::deleteInstance();
    AudioManager::deleteInstance();
    files->removeFile(path);
    return 0;
}

#include "persistence/SaveManager.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveArchive.h"

#include <ctime>

namespace {

std::string plainName(int n) { return vq::StringUtils::format(SaveManager::PLAIN_NAME_FORMAT, n); }
std::string archiveName(int n) { return vq::StringUtils::format(SaveManager::ARCHIVE_NAME_FORMAT, n); }

} // namespace

SaveManager* SaveManager::_instance = nullptr;

SaveManager* SaveManager::getInstance() {
    if (!_instance) {
        _instance = new SaveManager();
    }
    return _instance;
}

void SaveManager::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

SaveManager::SaveManager() = default;
SaveManager::~SaveManager() = default;

int SaveManager::getGameVersion() const { return _gameVersion; }
void SaveManager::setGameVersion(int version) { _gameVersion = version; }
int SaveManager::getSaveDataNo() const { return _saveDataNo; }
void SaveManager::setSaveDataNo(int no) { _saveDataNo = no; }
SaveCommonData* SaveManager::getSaveCommonData() const { return _saveCommonData.get(); }
void SaveManager::setSaveCommonData(SaveCommonData* data) { _saveCommonData = data; }
SaveData* SaveManager::getSaveData() const { return _saveData.get(); }
void SaveManager::setSaveData(SaveData* data) { _saveData = data; }

const std::string& SaveManager::cryptKey() { return GameSettings::CRYPT_KEY; }

std::string SaveManager::getSavePath(int n) {
    const std::string folder = vq::FileUtils::getInstance()->getWritablePath() + SAVE_FOLDER;
    if (!vq::FileUtils::isDirectoryExist(folder) && !vq::FileUtils::createDirectory(folder)) {
        vq::log("SaveManager: cannot create the save folder %s", folder.c_str());
    }
    return folder + plainName(n);
}

std::string SaveManager::getCryptSavePath(int n) {
    const std::string plain = getSavePath(n);
    return plain.substr(0, plain.size() - plainName(n).size()) + archiveName(n);
}

bool SaveManager::readSlotDictionary(int n, vq::ValueMap& out) {
    out.clear();
    _archiveStates.erase(n);
    const std::string path = getCryptSavePath(n);
    if (vq::FileUtils::getFileSize(path) < 0) {
        // A first launch has no archive yet: nothing to report beyond the caller's line.
        return false;
    }
    std::string text;
    std::string why;
    bool usable = SaveArchive::readEntry(path, plainName(n), cryptKey(), true, text, &why);
    if (!usable) {
        vq::log("SaveManager: %s refused: %s", path.c_str(), why.c_str());
    } else if (!vq::Plist::readData(text.data(), text.size(), out, path)) {
        usable = false;
    } else if (out.empty()) {
        vq::log("SaveManager: %s refused: an empty dictionary", path.c_str());
        usable = false;
    } else if (!(n == COMMON_SLOT ? checkCommonDictionary(out, why) : checkSaveDictionary(out, why))) {
        vq::log("SaveManager: %s refused: %s", path.c_str(), why.c_str());
        usable = false;
    }
    if (!usable) {
        out.clear();
    }
    _archiveStates[n] = usable ? ArchiveState::TRUSTED : ArchiveState::UNREADABLE;
    return usable;
}

bool SaveManager::keepUnreadableArchive(int n) {
    const std::string path = getCryptSavePath(n);
    if (vq::FileUtils::getFileSize(path) < 0) {
        return true;
    }
    auto state = _archiveStates.find(n);
    if (state == _archiveStates.end()) {
        // Not looked at in this run (a write before any read): look now.
        vq::ValueMap probe;
        readSlotDictionary(n, probe);
        state = _archiveStates.find(n);
    }
    if (state != _archiveStates.end() && state->second == ArchiveState::TRUSTED) {
        return true;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string kept = path + ".unreadable-" + stamp;
    for (int i = 2; vq::FileUtils::getFileSize(kept) >= 0 || vq::FileUtils::isDirectoryExist(kept); ++i) {
        kept = path + ".unreadable-" + stamp + "-" + std::to_string(i);
    }
    if (!vq::FileUtils::renameFile(path, kept)) {
        vq::log("SaveManager: %s cannot be read and cannot be kept aside; it is not replaced", path.c_str());
        return false;
    }
    _archiveStates.erase(n);
    vq::log("SaveManager: %s could not be read; kept as %s before a fresh save replaces it", path.c_str(),
            kept.c_str());
    return true;
}

bool SaveManager::writeSlotDictionary(int n, const vq::ValueMap& dict) {
    std::string text;
    if (!vq::Plist::writeToString(dict, text)) {
        return false;
    }
    const std::string path = getCryptSavePath(n);
    if (!keepUnreadableArchive(n)) {
        return false;
    }
    if (!SaveArchive::writeArchive({{plainName(n), text}}, path, cryptKey())) {
        vq::log("SaveManager: %s was not written", path.c_str());
        return false;
    }
    _archiveStates[n] = ArchiveState::TRUSTED;
    // An earlier version left the plain property list beside the archive; it
    // holds the save in the clear and is never read.
    const std::string plain = getSavePath(n);
    if (vq::FileUtils::getFileSize(plain) >= 0) {
        vq::FileUtils::removeFile(plain);
    }
    return true;
}

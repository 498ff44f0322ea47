/*
 * Moves one slot's dictionary between memory and its archive on disk, and remembers for each slot
 * what was learned about that archive. A read loads the file, unpacks its entry and parses the
 * property list, and leaves its verdict in _archiveStates. A write serializes first, lets
 * prepareArchiveForWrite act on that verdict, and then replaces the file. An archive that cannot
 * be opened sets _savingOff, which makes later writes return at once. Static initialization also
 * registers a listener that puts the registry's award states into the common save.
 */
#include "persistence/SaveManager.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "persistence/SaveArchive.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveNotices.h"

#include <cerrno>
#include <cstring>

namespace {

// Held in a function-local static, so it is built on first use, even when another file's static
// initializer calls in, and it does not belong to the manager instance.
SaveManager::NoticeListener& noticeListener() {
    static SaveManager::NoticeListener listener;
    return listener;
}

// Calling an empty std::function throws std::bad_function_call, hence the test before the call.
void tellPlayer(const std::string& text) {
    if (noticeListener()) {
        noticeListener()(text);
    }
}

// The number is padded to three digits: slot 1 gives the entry name save001.plist in the file
// save001.sav.
std::string plainName(int n) { return vq::StringUtils::format(SaveManager::PLAIN_NAME_FORMAT, n); }
std::string archiveName(int n) { return vq::StringUtils::format(SaveManager::ARCHIVE_NAME_FORMAT, n); }

} // namespace

SaveManager* SaveManager::_instance = nullptr;

namespace {

// The registry's award states go into the common save whenever it saves
// them: in every program that has saves at all, as this file is part of it.
void keepAwardStates(const std::map<int, AwardData::AwardStateType>& states) {
    SaveManager* saves = SaveManager::getInstance();
    if (SaveCommonData* common = saves->getSaveCommonData()) {
        common->AwardStateList = states;
    } else {
        // writeCommonData makes the first-launch record; the states go into it afterwards.
        saves->writeCommonData();
        // writeCommonData installs the new record before it tries the disk, so the record is here
        // even when that first write failed.
        if (SaveCommonData* created = saves->getSaveCommonData()) {
            created->AwardStateList = states;
        }
    }
    // The result can be dropped because writeSlotDictionary reports its own failures.
    saves->writeCommonData();
}

// The lambda runs for its side effect during static initialization; the bool just gives it
// something to initialize. The order against other files' statics is unspecified, so the
// registration must not depend on them.
[[maybe_unused]] const bool kKeepsAwardStates = [] {
    GameManager::setAwardStatesListener(&keepAwardStates);
    return true;
}();

} // namespace

void SaveManager::setNoticeListener(NoticeListener listener) { noticeListener() = std::move(listener); }

// There is no lock, so this relies on the main-thread rule. After deleteInstance the next call
// makes a manager without records, with unknown archive states and with saving on again.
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
    // The path is returned even when the folder cannot be made; the read or write that follows
    // then fails. The errno stays in _folderError, so reportWriteFailure can name the real cause,
    // and the flag keeps repeated path lookups from repeating the log line.
    if (!SaveFolder::makeFolder(folder, &_folderError) && !_folderReported) {
        _folderReported = true;
        vq::logWarning("SaveManager: cannot create the save folder %s: %s", folder.c_str(), std::strerror(_folderError));
    }
    return folder + plainName(n);
}

std::string SaveManager::getCryptSavePath(int n) {
    const std::string plain = getSavePath(n);
    // Cuts the plain name off the end and appends the archive name: "save/save001.plist" becomes
    // "save/" and then "save/save001.sav". This holds as long as getSavePath ends in exactly
    // plainName(n).
    return plain.substr(0, plain.size() - plainName(n).size()) + archiveName(n);
}

bool SaveManager::readSlotDictionary(int n, vq::ValueMap& out) {
    out.clear();
    // Forgotten up front, so a missing or blocked archive leaves the slot unknown instead of
    // keeping an older verdict.
    _archiveStates.erase(n);
    const std::string path = getCryptSavePath(n);
    std::string archive;
    int error = 0;
    switch (SaveFolder::readFile(path, SaveArchive::MAX_ARCHIVE_SIZE, archive, &error)) {
    case SaveFolder::ReadResult::OK: break;
    case SaveFolder::ReadResult::MISSING:
        // A first launch has no archive yet: nothing to report beyond the caller's line.
        return false;
    case SaveFolder::ReadResult::BLOCKED: turnSavingOff(path, error); return false;
    case SaveFolder::ReadResult::NOT_A_FILE: return refuseArchive(n, path, "a folder or special file stands there");
    case SaveFolder::ReadResult::TOO_LARGE: return refuseArchive(n, path, "larger than a save can be");
    }
    std::string text;
    std::string why;
    if (!SaveArchive::readEntryFromData(archive, plainName(n), cryptKey(), false, text, &why)) {
        return refuseArchive(n, path, why);
    }
    if (!vq::Plist::readData(text.data(), text.size(), out, path)) {
        return refuseArchive(n, path, "the entry is not a property list dictionary");
    }
    // A list that parses but has no keys would be applied as a successful read that changes
    // nothing, so it counts as damage.
    if (out.empty()) {
        return refuseArchive(n, path, "an empty dictionary");
    }
    _archiveStates[n] = ArchiveState::TRUSTED;
    return true;
}

// Returns false in every case, so a caller can log, mark the slot and leave in one statement. The
// mark makes the next write move the file aside.
bool SaveManager::refuseArchive(int n, const std::string& path, const std::string& why) {
    vq::logWarning("SaveManager: %s refused: %s", path.c_str(), why.c_str());
    _archiveStates[n] = ArchiveState::UNREADABLE;
    return false;
}

// Must come after readSlotDictionary, which resets the slot's state and would wipe this mark.
void SaveManager::keepOriginalBeforeNextWrite(int n) { _archiveStates[n] = ArchiveState::REPAIRED; }

void SaveManager::turnSavingOff(const std::string& path, int error) {
    if (_savingOff) {
        return;
    }
    // Set before the listener is called, so a save attempted from inside it already returns at
    // once.
    _savingOff = true;
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    const bool folderShut = !SaveFolder::canList(folder);
    vq::logWarning("SaveManager: %s cannot be opened (%s%s); it is left as it is and nothing is saved in this run",
            path.c_str(), std::strerror(error), folderShut ? ", its folder cannot be listed" : "");
    tellPlayer(SaveNotices::savingOff(error, folderShut));
}

bool SaveManager::reportWriteFailure(const std::string& path, const std::string& reason, int error) {
    // For example, ENOENT from the write with EACCES left by makeFolder shows the player the
    // permission problem, not a missing file.
    if (error == ENOENT && _folderError != 0) {
        // The file could not be made because its folder could not: say why that was.
        error = _folderError;
    }
    // One flag serves all slots: a failure in slot 1 after one in slot 0 stays quiet, and a
    // successful write of either slot arms the notice again.
    if (!_writeFailing) {
        _writeFailing = true;
        vq::logWarning("SaveManager: %s was not saved: %s (further failures are not logged until a save works again)",
                path.c_str(), reason.c_str());
        tellPlayer(SaveNotices::writeFailed(error));
    }
    return false;
}

bool SaveManager::prepareArchiveForWrite(int n, std::string& reason, int& error) {
    const std::string path = getCryptSavePath(n);
    // False with errno 0 means nothing is there to protect, so the write may go on, and a verdict
    // on a file since removed is dropped.
    if (!SaveFolder::exists(path, &error)) {
        _archiveStates.erase(n);
        if (error != 0) {
            // Whether a save is there cannot even be told: leave it be.
            turnSavingOff(path, error);
            return false;
        }
        return true;
    }
    if (_archiveStates.find(n) == _archiveStates.end()) {
        // Not looked at in this run (a write before any read): look now.
        vq::ValueMap probe;
        // The verdict is wanted, not the contents: the call fills _archiveStates or turns saving
        // off, and probe is thrown away.
        readSlotDictionary(n, probe);
        if (_savingOff) {
            return false;
        }
    }
    const auto state = _archiveStates.find(n);
    if (state == _archiveStates.end() || state->second == ArchiveState::TRUSTED) {
        return true;
    }
    std::string kept;
    if (state->second == ArchiveState::REPAIRED) {
        // A copy, not a move: the original stays in place until the new archive replaces it, so a
        // failed write still leaves a save at the path.
        if (!SaveFolder::copyAside(path, "original", kept, &error)) {
            reason = "a copy of the original cannot be kept beside it: " + std::string(std::strerror(error));
            return false;
        }
        vq::log("SaveManager: %s had values of the wrong kind or out of range; its original is kept as %s", path.c_str(), kept.c_str());
        // Marked now, before the write, so a retry after a failed write does not make a second
        // copy.
        state->second = ArchiveState::TRUSTED;
        return true;
    }
    // Asked before the move, since afterwards nothing stands at the path to look at.
    const bool folder = SaveFolder::isFolder(path);
    if (!SaveFolder::moveAside(path, "unreadable", kept, &error)) {
        reason = "it cannot be read and cannot be kept aside (" + std::string(std::strerror(error)) +
                 "), so it is not replaced";
        return false;
    }
    _archiveStates.erase(n);
    vq::log(folder ? "SaveManager: a folder stood at %s; kept as %s before a fresh save takes its place"
                   : "SaveManager: %s could not be read; kept as %s before a fresh save replaces it",
            path.c_str(), kept.c_str());
    return true;
}

bool SaveManager::writeSlotDictionary(int n, const vq::ValueMap& dict) {
    if (_savingOff) {
        // Said once, on screen and in the log, when it was turned off.
        return false;
    }
    const std::string path = getCryptSavePath(n);
    std::string text;
    // Serialized before the disk is touched, so a record that cannot be written does not cause the
    // old archive to be moved aside.
    if (!vq::Plist::writeToString(dict, text)) {
        return reportWriteFailure(path, "the record cannot be written as a property list", 0);
    }
    std::string reason;
    int error = 0;
    if (!prepareArchiveForWrite(n, reason, error)) {
        // When the preparation turned saving off, turnSavingOff has already told the player; a
        // second notice would repeat it.
        return _savingOff ? false : reportWriteFailure(path, reason, error);
    }
    if (!SaveArchive::writeArchive({{plainName(n), text}}, path, cryptKey(), &reason, &error)) {
        return reportWriteFailure(path, reason, error);
    }
    _archiveStates[n] = ArchiveState::TRUSTED;
    if (_writeFailing) {
        _writeFailing = false;
        vq::log("SaveManager: %s was saved; saving works again", path.c_str());
    }
    // An earlier version left the plain property list beside the archive; it
    // holds the save in the clear and is never read.
    const std::string plain = getSavePath(n);
    // Reached after the archive was written, so a failed save leaves this file alone too.
    if (SaveFolder::exists(plain) && !SaveFolder::isFolder(plain)) {
        vq::FileUtils::removeFile(plain);
    }
    return true;
}

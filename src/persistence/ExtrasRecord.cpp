/*
 * Passes non-empty picture names and track keys to the common save record; listen() hooks
 * noteTrack to the music, and nothing here writes the save.
 */
#include "persistence/ExtrasRecord.h"

#include "persistence/SaveManager.h"
#include "services/AudioManager.h"

namespace ExtrasRecord {

namespace {

// Creates and registers a record when the manager has none, so a note can come before any save
// exists.
SaveCommonData* commonRecord() {
    SaveManager* saves = SaveManager::getInstance();
    if (!saves->getSaveCommonData()) {
        saves->setSaveCommonData(SaveCommonData::create());
    }
    return saves->getSaveCommonData();
}

} // namespace

void notePicture(const std::string& file) {
    if (!file.empty()) {
        commonRecord()->SeenPictureList.insert(file);
    }
}

void noteTrack(const std::string& key) {
    if (!key.empty()) {
        commonRecord()->HeardTrackList.insert(key);
    }
}

void listen() { AudioManager::setMusicStartedListener(noteTrack); }

} // namespace ExtrasRecord

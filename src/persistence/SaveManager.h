#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "persistence/SaveCommonData.h"
#include "persistence/SaveData.h"

#include <map>
#include <string>

// Turns the two save records into password-protected archives in "save/" of
// the writable folder and back: slot 0 is the common record, slot 1 the play
// slot. Each record becomes an XML property list built in memory and packed
// as the single entry of a ZIP archive (see SaveArchive); no plain property
// list is ever put on disk.
//
// An archive is replaced atomically, so a crash at any moment leaves the old
// or the new one whole. An archive that exists but cannot be read is moved
// aside under a time-stamped name before a fresh one takes its place.
// Main thread only.
class SaveManager {
public:
    static constexpr const char* SAVE_FOLDER = "save/";
    static constexpr const char* PLAIN_NAME_FORMAT = "save%03d.plist";
    static constexpr const char* ARCHIVE_NAME_FORMAT = "save%03d.sav";
    static constexpr int COMMON_SLOT = 0;

    static SaveManager* getInstance();
    static void deleteInstance();

    virtual ~SaveManager();
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    // The "GameVersion" read from the common save (stored only).
    virtual int getGameVersion() const;
    virtual void setGameVersion(int version);
    // The selected play slot (1).
    virtual int getSaveDataNo() const;
    virtual void setSaveDataNo(int no);
    // The records; the setters retain the new record and release the old one.
    virtual SaveCommonData* getSaveCommonData() const;
    virtual void setSaveCommonData(SaveCommonData* data);
    virtual SaveData* getSaveData() const;
    virtual void setSaveData(SaveData* data);

    // writable folder + "save/" + "save%03d.plist" with n; creates "save/" first.
    // The name of the archive's entry; nothing is written there.
    std::string getSavePath(int n);
    // The same with "save%03d.sav": the archive of slot n.
    std::string getCryptSavePath(int n);

    // Writes the common record (creating the first-launch record when there is none).
    bool writeCommonData();
    // Reads the common archive into the common record. False (logged
    // "%s is not found or read faild.") when it is missing or unreadable;
    // nothing changes then.
    bool readCommonData();
    // Writes / reads the record of slot SaveDataNo. A failed read leaves a
    // fresh, empty slot record.
    bool writeSaveData();
    bool readSaveData();

    // Copies the common record into GameManager (and the volumes into
    // AudioManager); false when there is no common record.
    bool setInstanceFromCommonData();

    // The root dictionaries as they are written (building the common one
    // first sets StartDateTime to now while it is 0), and their readers,
    // which check every key's type before they change anything. Tools and
    // tests use them to look at a save without touching the files.
    vq::ValueMap buildCommonDictionary(int now);
    vq::ValueMap buildSaveDictionary();
    // False (the reason logged, nothing changed) when a present key holds the
    // wrong kind of value: a list or dictionary where a single value belongs,
    // or the reverse. Single values convert by Value's rules.
    bool applyCommonDictionary(const vq::ValueMap& dict);
    bool applySaveDictionary(const vq::ValueMap& dict);

protected:
    SaveManager();

private:
    // Unpacks and parses the single entry of slot n; logs why when an
    // existing archive cannot be used.
    bool readSlotDictionary(int n, vq::ValueMap& out);
    // Packs the dictionary as slot n's archive and replaces the old one whole.
    bool writeSlotDictionary(int n, const vq::ValueMap& dict);
    // Before an archive that was not read or written by us is replaced, checks
    // it and moves it aside when it cannot be read. False when it could not be kept.
    bool keepUnreadableArchive(int n);
    // GameSettings::CRYPT_KEY; never logged or shown.
    static const std::string& cryptKey();
    // The type rules of the two dictionaries; `why` names the first offending key.
    static bool checkCommonDictionary(const vq::ValueMap& dict, std::string& why);
    static bool checkSaveDictionary(const vq::ValueMap& dict, std::string& why);

    static SaveManager* _instance;

    int _gameVersion = 1;
    int _saveDataNo = 1;
    vq::RefPtr<SaveCommonData> _saveCommonData;
    vq::RefPtr<SaveData> _saveData;

    // What this run knows of each slot's archive on disk: read or written
    // whole by us, or there but unusable. Slots not listed are unknown.
    enum class ArchiveState { TRUSTED, UNREADABLE };
    std::map<int, ArchiveState> _archiveStates;
};

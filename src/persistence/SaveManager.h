#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "persistence/SaveCommonData.h"
#include "persistence/SaveData.h"

#include <functional>
#include <map>
#include <string>

// Turns the two save records into password-protected archives in "save/" of
// the writable folder and back: slot 0 is the common record, slot 1 the play
// slot. Each record becomes an XML property list built in memory and packed
// as the single entry of a ZIP archive (see SaveArchive); no plain property
// list is ever put on disk.
//
// An archive is replaced atomically, so a crash at any moment leaves the old
// or the new one whole. What happens to an archive that does not read well
// depends on why:
// - read and found damaged (or a folder standing in its place): moved aside
//   under a time-stamped name before a fresh one takes its place;
// - read with some values of the wrong kind, not numbers where numbers
//   belong, or out of their range: those are read as absent or brought into
//   range (each with a log line), the rest is kept, and a copy of the file is
//   kept aside before the record is next written;
// - not openable at all (permissions, a folder that cannot be searched, an
//   I/O error): left exactly as it is, saving is off for the rest of the run
//   and the player is told why on screen.
// A save that cannot be written is told on screen and in the log once, until
// a save works again. Main thread only.
class SaveManager {
public:
    static constexpr const char* SAVE_FOLDER = "save/";
    static constexpr const char* PLAIN_NAME_FORMAT = "save%03d.plist";
    static constexpr const char* ARCHIVE_NAME_FORMAT = "save%03d.sav";
    static constexpr int COMMON_SLOT = 0;

    static SaveManager* getInstance();
    static void deleteInstance();

    // Who tells the player on screen that saving failed: the interface layer
    // listens here (the save layer draws nothing itself). Kept across
    // deleteInstance(); without a listener a failure is only logged.
    using NoticeListener = std::function<void(const std::string& text)>;
    static void setNoticeListener(NoticeListener listener);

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

    // True once a save could not be opened in this run: nothing is written
    // until the next run, so that the save is not replaced unseen.
    bool isSavingOff() const { return _savingOff; }

    // The root dictionaries as they are written (building the common one
    // first sets StartDateTime to now while it is 0), and their readers,
    // which read key by key. Tools and tests use them to look at a save
    // without touching the files.
    vq::ValueMap buildCommonDictionary(int now);
    vq::ValueMap buildSaveDictionary();
    // A present key of the wrong kind (a list or dictionary where a single
    // value belongs, or the reverse) is logged and read as absent; every
    // other key is read, each number brought into its range (docs/saves.md)
    // with a log line when it had to change. False when some value was of
    // the wrong kind or changed.
    bool applyCommonDictionary(const vq::ValueMap& dict);
    bool applySaveDictionary(const vq::ValueMap& dict);

protected:
    SaveManager();

private:
    // Unpacks and parses the entry of slot n; logs why when an existing
    // archive cannot be used, and turns saving off when it cannot be opened.
    bool readSlotDictionary(int n, vq::ValueMap& out);
    // Packs the dictionary as slot n's archive and replaces the old one whole.
    bool writeSlotDictionary(int n, const vq::ValueMap& dict);
    // Before slot n's archive is replaced: one not looked at in this run is
    // looked at now; a damaged one is moved aside, of one read with mended values
    // a copy is kept. False (why in reason / error) when that cannot be done.
    bool prepareArchiveForWrite(int n, std::string& reason, int& error);
    // A read found some values of the wrong kind or out of range.
    void keepOriginalBeforeNextWrite(int n);
    // Slot n's archive was read and found damaged.
    bool refuseArchive(int n, const std::string& path, const std::string& why);
    void turnSavingOff(const std::string& path, int error);
    // Logs and shows a failed write, once until a write works again; false.
    bool reportWriteFailure(const std::string& path, const std::string& reason, int error);
    // GameSettings::CRYPT_KEY; never logged or shown.
    static const std::string& cryptKey();

    static SaveManager* _instance;

    int _gameVersion = 1;
    int _saveDataNo = 1;
    vq::RefPtr<SaveCommonData> _saveCommonData;
    vq::RefPtr<SaveData> _saveData;

    // What this run knows of each slot's archive on disk: read or written
    // whole by us, there but damaged, or read with values it had to mend
    // (its original not yet copied aside). Slots not listed are unknown.
    enum class ArchiveState { TRUSTED, UNREADABLE, REPAIRED };
    std::map<int, ArchiveState> _archiveStates;
    bool _savingOff = false;
    bool _writeFailing = false;
    bool _folderReported = false;
    int _folderError = 0; // why "save/" could not be made, the last time it was asked for
};

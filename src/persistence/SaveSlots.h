#pragma once

#include <cstddef>
#include <string>

// The player's save slots: numbered slots, shown in pages on the save and load
// screens, and the quick slot. Each slot is one file in "save/" of the
// writable folder, a password-protected ZIP archive like the two saves
// (SaveArchive) with three entries: the position (an opaque text that only
// the story reads), a small JPEG of the stage, and a property list with what
// the screens show (date and time, chapter and part, the line on screen).
//
// A slot is written as the saves are: to a temporary file made new, flushed,
// and renamed over the old one, so that a kill at any moment leaves the old
// slot or the new one whole. A slot file that reads as damaged is moved aside
// (slot-NN.sav.unreadable-TIME) before a new one takes its name, with a log
// line; one that cannot even be opened is never written over. Limits on every
// part keep a hostile file from costing more than a small read
// (docs/save-slots.md). Main thread only.
struct SaveSlotInfo {
    std::string position; // what the story restores; opaque here
    std::string picture;  // JPEG bytes ("" for none)
    int savedAt = 0;      // seconds since the epoch
    int chapterNo = 0;
    int route = 0;        // 0 route A, 1 route B
    int sceneType = 0;    // the slot record's scene types: 2 first half, 3 second half
    std::string chapterLabel; // "第1章 前編" as the screen shows it
    std::string line;         // the line on screen when it was saved
};

class SaveSlots {
public:
    static constexpr int PAGE_COUNT = 3;
    static constexpr int SLOTS_PER_PAGE = 6;
    static constexpr int SLOT_COUNT = PAGE_COUNT * SLOTS_PER_PAGE;
    // Numbered slots are 1 to SLOT_COUNT; the quick slot has its own number.
    static constexpr int QUICK_SLOT = 0;

    // Limits of what a slot holds and of what is read back.
    static constexpr size_t MAX_POSITION_SIZE = 256u * 1024u;
    static constexpr size_t MAX_PICTURE_SIZE = 128u * 1024u;
    static constexpr int MAX_PICTURE_SIDE = 1024; // a larger picture is not decoded
    static constexpr size_t MAX_LABEL_SIZE = 256;
    static constexpr size_t MAX_LINE_SIZE = 1024;
    static constexpr size_t MAX_INFO_SIZE = 8u * 1024u;
    static constexpr size_t MAX_FILE_SIZE = 512u * 1024u;

    static constexpr const char* POSITION_ENTRY = "position.bin";
    static constexpr const char* PICTURE_ENTRY = "picture.jpg";
    static constexpr const char* INFO_ENTRY = "slot.plist";

    enum class State {
        EMPTY,   // no file
        FILLED,  // read whole
        DAMAGED, // there but not a slot (cut short, wrong password, over a limit, ...)
        BLOCKED, // there, or maybe there, but it cannot be opened: it is left alone
    };
    struct Slot {
        State state = State::EMPTY;
        SaveSlotInfo info;
    };

    // Slots in folder (ending with '/'), with that archive password.
    SaveSlots(std::string folder, std::string password);
    // The game's slots: "save/" of the writable folder, the saves' password.
    static SaveSlots forGame();

    static bool isValidNumber(int slot) { return slot >= QUICK_SLOT && slot <= SLOT_COUNT; }
    // slot-01.sav ... slot-18.sav, slot-quick.sav.
    static std::string fileNameOf(int slot);
    std::string pathOf(int slot) const;

    // Reads a slot. A damaged one is logged (a warning naming the file and why)
    // and told as DAMAGED; a picture that breaks a limit is dropped with a log
    // line and the slot still loads.
    Slot read(int slot) const;
    // Writes the slot whole (see above). False with what failed in `why`.
    bool write(int slot, const SaveSlotInfo& info, std::string* why = nullptr) const;
    // Deletes the slot; a damaged one is moved aside instead, so nothing the
    // player did not see is lost. True when no slot is left at the number.
    bool remove(int slot, std::string* why = nullptr) const;

    // The archive bytes of a slot and their reader (tests, the benchmark).
    static bool pack(const SaveSlotInfo& info, const std::string& password, std::string& out, std::string* why = nullptr);
    static bool unpack(const std::string& archive, const std::string& password, SaveSlotInfo& out, std::string& why);

private:
    std::string _folder;
    std::string _password;
    // The game's slots write nothing in a run in which the saves were found
    // unopenable (SaveManager::isSavingOff): the player was told saving is off.
    bool _followsSavingOff = false;
};

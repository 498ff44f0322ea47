#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "persistence/SaveSlots.h"

#include <functional>
#include <string>

namespace vq {
class Node;
} // namespace vq

// The save and load screens: pages of six slots (three pages, and the quick
// slot on the load screen), each with its picture, date and time, chapter and
// part and the line on screen. Save into a slot (a filled one after a
// confirmation), load one (after a confirmation), delete one (after a
// confirmation). Quick save and quick load need no screen.
//
// The interface layer knows no story: the scene that opens the screen hands
// it what it needs as hooks. The layer is named "SaveLoadLayer"; it takes
// every tap and key while it is open (the back key closes it, or is left to
// a confirmation on top of it). Main thread only.
class SaveLoadLayer : public vq::Layer {
public:
    static constexpr const char* LAYER_NAME = "SaveLoadLayer";
    static constexpr const char* LAYOUT_FILE = "layers/SaveLoadLayer.csb";
    static constexpr const char* SLOT_LAYOUT_FILE = "layers/SaveLoadSlotLayer.csb";
    static constexpr int QUICK_PAGE = SaveSlots::PAGE_COUNT;

    enum class Mode { SAVE, LOAD };

    struct Hooks {
        // The position on screen with its chapter, part and line; the screen
        // adds the picture and the time. An empty position: nothing can be
        // saved here (the player is told). Absent on the title and the
        // chapter select, which only load.
        std::function<SaveSlotInfo()> capture;
        // Starts the story at a slot's position; false when it cannot.
        std::function<bool(const std::string& position)> start;
    };

    // Opens the screen on parent. The save screen first takes the picture of
    // the stage as it is drawn now, then opens on the next frame.
    static void open(vq::Node* parent, Mode mode, Hooks hooks, int theme = 0);
    // The screen itself, at once, with the picture a save will keep.
    static SaveLoadLayer* create(Mode mode, Hooks hooks, std::string picture, SaveSlots slots, int theme = 0);
    static SaveLoadLayer* findIn(vq::Node* parent);

    // Saves the position into the quick slot with the picture of the next
    // frame, and says so on screen. No confirmation: it is the quick slot.
    static void quickSave(Hooks hooks);
    // Starts the quick slot's position; false (and a notice) when there is none.
    static bool quickLoad(const Hooks& hooks);

    // The page shown: 0 to PAGE_COUNT - 1, or QUICK_PAGE (load screen only).
    void showPage(int page);
    int getPage() const { return _page; }
    Mode getMode() const { return _mode; }
    // What a tap on a slot and on its delete button do (tests call them too).
    void onSlotTapped(int slot);
    void onDeleteTapped(int slot);
    // The quick button: quick save on the save screen, quick load (after a confirmation) on the load screen.
    void onQuickTapped();
    // The back key: a confirmation on top must be answered; else the screen closes.
    void onBackKey();
    void close();

    // The texts a slot shows.
    static std::string dateText(int savedAt);
    static std::string numberText(int slot);
    // A question about a slot: the pattern's "%s" becomes the slot's name
    // ("No.05", or "クイックセーブ" for the quick slot, as its button asks).
    static std::string questionAbout(const char* pattern, int slot);

    bool init() override;

protected:
    SaveLoadLayer(Mode mode, Hooks hooks, std::string picture, SaveSlots slots, int theme);

private:
    void fillSlot(vq::Node* row, int slot);
    void saveInto(int slot);
    void loadFrom(int slot);
    void confirm(const std::string& message, std::function<void()> onOK);
    bool hasConfirmation() const;

    Mode _mode;
    Hooks _hooks;
    std::string _picture;
    SaveSlots _slots;
    int _theme;
    int _page = 0;
    bool _isLeaving = false;
    vq::Node* _panelSlots = nullptr;
    // The page each screen opened on last, so that it opens there again.
    static int _lastSavePage;
    static int _lastLoadPage;
};

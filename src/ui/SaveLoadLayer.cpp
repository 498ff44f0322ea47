/*
 * Builds the save or load screen from its layouts and turns taps into reads, writes, deletions and
 * starts of slots. init wires the fixed buttons once, while showPage builds the rows anew on each
 * page turn and again after a save or a deletion, so what is shown comes from a fresh read.
 * Actions that overwrite, delete or load go through confirm, which closes its dialog before it
 * runs them. Once the start hook has accepted a position, _isLeaving turns the screen's handlers
 * off. quickSave and quickLoad work on the quick slot without a layer.
 */
#include "ui/SaveLoadLayer.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"
#include "ui/SaveLoadPicture.h"
#include "ui/ScreenNotice.h"

#include <ctime>
#include <utility>

namespace {

constexpr int kZOrder = 50;
constexpr float kRowGap = 6;
const vq::Size kConfirmSize(540, 300);

// Indexed by page number: the loops run from 0 to QUICK_PAGE inclusive, so this needs PAGE_COUNT +
// 1 names with the quick tab last. A page added to SaveSlots needs its button added here too.
constexpr const char* kPageButtons[] = {"ButtonPage1", "ButtonPage2", "ButtonPage3", "ButtonPageQuick"};

bool isEnded(vq::ui::TouchEventType type) { return type == vq::ui::TouchEventType::ENDED; }

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

// Writes a quick save once its picture is there.
void writeQuickSlot(SaveSlotInfo info, const std::string& picture) {
    info.picture = picture;
    // The time is taken when the picture has arrived and the slot is written, not when the quick
    // save was asked for.
    info.savedAt = static_cast<int>(std::time(nullptr));
    std::string why;
    if (!SaveSlots::forGame().write(SaveSlots::QUICK_SLOT, info, &why)) {
        vq::logWarning("SaveLoadLayer: the quick slot was not saved: %s", why.c_str());
        ScreenNotice::show("クイックセーブできませんでした");
        return;
    }
    ScreenNotice::show("クイックセーブしました");
}

} // namespace

// Kept for the run of the program, apart for each mode: the load screen may remember the quick
// page, which the save screen does not show.
int SaveLoadLayer::_lastSavePage = 0;
int SaveLoadLayer::_lastLoadPage = 0;

SaveLoadLayer::SaveLoadLayer(Mode mode, Hooks hooks, std::string picture, SaveSlots slots, int theme)
    : _mode(mode), _hooks(std::move(hooks)), _picture(std::move(picture)), _slots(std::move(slots)), _theme(theme) {}

SaveLoadLayer* SaveLoadLayer::create(Mode mode, Hooks hooks, std::string picture, SaveSlots slots, int theme) {
    return vq::initAutoreleased(new SaveLoadLayer(mode, std::move(hooks), std::move(picture), std::move(slots), theme));
}

// A child of that name but of another type counts as not found, as does a null parent.
SaveLoadLayer* SaveLoadLayer::findIn(vq::Node* parent) {
    return parent ? dynamic_cast<SaveLoadLayer*>(parent->getChildByName(LAYER_NAME)) : nullptr;
}

// A second call while the screen is up does nothing. A null parent is ignored as well.
void SaveLoadLayer::open(vq::Node* parent, Mode mode, Hooks hooks, int theme) {
    if (!parent || findIn(parent)) {
        return;
    }
    // Looks for an open screen a second time, because the save screen arrives later than the call
    // that asked for it. Two quick calls both pass the check above; the first answer adds its
    // layer and the second finds it here and stops.
    auto show = [mode, theme](vq::Node* on, Hooks given, const std::string& picture) {
        if (findIn(on)) {
            return;
        }
        // create can give nothing, as when the layout does not load; then the parent stays as it
        // was.
        if (SaveLoadLayer* layer = create(mode, std::move(given), picture, SaveSlots::forGame(), theme)) {
            on->addChild(layer, kZOrder);
        }
    };
    if (mode == Mode::LOAD) {
        show(parent, std::move(hooks), std::string());
        return;
    }
    // The picture is of the stage as the player sees it, before the screen covers it.
    vq::RefPtr<vq::Node> keep(parent);
    // The reference in keep holds the parent alive until the picture comes, even if its scene is
    // replaced meanwhile. The hooks are const inside this lambda, so show receives a copy of them.
    SaveLoadPicture::take([keep, hooks = std::move(hooks), show](const std::string& jpeg) {
        // A scene left in the meantime (its fade had begun) gets no screen.
        if (keep->isRunning()) {
            show(keep.get(), hooks, jpeg);
        }
    });
}

// Only the base layer and the layout are required. A part that is not found in the layout is
// logged and its wiring skipped, so the rest of the screen still works.
bool SaveLoadLayer::init() {
    if (!vq::Layer::init()) {
        return false;
    }
    setName(LAYER_NAME);
    const vq::Size win = vq::Director::getInstance()->getWinSize();
    setContentSize(win);
    vq::Node* root = vq::ui::LayoutLoader::createNode(LAYOUT_FILE);
    if (!root) {
        // Logged by the loader; without its layout there is no screen to show.
        return false;
    }
    root->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
    root->setPosition(win.width / 2, win.height / 2);
    addChild(root);

    // The result may be null. The callers pass it straight to dynamic_cast, which keeps null as
    // null, so one test covers both a missing node and one of another kind.
    auto find = [root](const char* name) {
        vq::Node* node = vq::ui::seekNodeByName(root, name);
        if (!node) {
            vq::logWarning("%s: %s is not found.", LAYOUT_FILE, name);
        }
        return node;
    };
    if (auto* panel = dynamic_cast<vq::ui::Layout*>(find("PanelDialog"))) {
        DialogManager::getInstance()->setDialogTheme(static_cast<DialogManager::DialogTheme>(_theme), panel);
    }
    if (auto* title = dynamic_cast<vq::ui::Text*>(find("TextTitle"))) {
        title->setSourceString(_mode == Mode::SAVE ? "セーブ" : "ロード");
    }
    if (auto* hint = dynamic_cast<vq::ui::Text*>(find("TextHint"))) {
        hint->setSourceString(_mode == Mode::SAVE ? "セーブするスロットを選んでください" : "ロードするスロットを選んでください");
    }
    if (auto* closeButton = dynamic_cast<vq::ui::Widget*>(find("ButtonClose"))) {
        // The buttons' handlers capture the layer itself and test _isLeaving first; a new handler
        // here needs the same test to stay quiet once a load has begun.
        closeButton->addTouchEventListener([this](vq::Ref*, vq::ui::TouchEventType type) {
            if (isEnded(type) && !_isLeaving) {
                playSe("ui_cancel");
                close();
            }
        });
    }
    for (int page = 0; page <= QUICK_PAGE; ++page) {
        auto* button = dynamic_cast<vq::ui::Widget*>(find(kPageButtons[page]));
        if (!button) {
            continue;
        }
        // Quick saves are made by their key and menu entry, never on this screen.
        button->setVisible(page != QUICK_PAGE || _mode == Mode::LOAD);
        button->addTouchEventListener([this, page](vq::Ref*, vq::ui::TouchEventType type) {
            if (isEnded(type) && !_isLeaving) {
                playSe("ui_ok");
                showPage(page);
            }
        });
    }
    if (auto* quick = dynamic_cast<vq::ui::Button*>(find("ButtonQuick"))) {
        quick->setTitleSource(_mode == Mode::SAVE ? "クイックセーブ" : "クイックロード");
        quick->addTouchEventListener([this](vq::Ref*, vq::ui::TouchEventType type) {
            if (isEnded(type) && !_isLeaving) {
                onQuickTapped();
            }
        });
    }
    // Has to be set before showPage runs below. It may stay null, in which case the tabs still
    // change but no rows are built.
    _panelSlots = find("PanelSlots");

    auto* keys = vq::EventListenerKeyboard::create();
    // Both halves of a key stroke are stopped here, so listeners after this one see neither the
    // press nor the release. The screen itself acts on the release.
    keys->onKeyPressed = [](vq::KeyCode, vq::Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [this](vq::KeyCode code, vq::Event* event) {
        event->stopPropagation();
        if (code == vq::KeyCode::KEY_BACK) {
            onBackKey();
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // This comes last in init because showPage needs the buttons and the slot panel in place.
    const int last = _mode == Mode::SAVE ? _lastSavePage : _lastLoadPage;
    showPage(last);
    return true;
}

// Also serves as the refresh: saveInto and the delete action call it with the current page to have
// the slots read again. A page that does not exist in this mode falls back to 0, for example -1,
// or QUICK_PAGE on the save screen.
void SaveLoadLayer::showPage(int page) {
    if (page < 0 || page > QUICK_PAGE || (page == QUICK_PAGE && _mode == Mode::SAVE)) {
        page = 0;
    }
    _page = page;
    (_mode == Mode::SAVE ? _lastSavePage : _lastLoadPage) = page;
    for (int p = 0; p <= QUICK_PAGE; ++p) {
        if (auto* button = vq::ui::seekByName<vq::ui::Button>(this, kPageButtons[p])) {
            // The page shown is the pressed-looking tab.
            button->setEnabled(p != page);
            button->setBright(p != page);
        }
    }
    if (!_panelSlots) {
        return;
    }
    _panelSlots->removeAllChildren();
    // Slot numbers start at 1 on the numbered pages. With six slots a page, page 0 holds 1 to 6
    // and page 1 starts at 1 * 6 + 1 = 7 and ends at 12. The quick page has its single slot.
    const int first = page == QUICK_PAGE ? SaveSlots::QUICK_SLOT : page * SaveSlots::SLOTS_PER_PAGE + 1;
    const int count = page == QUICK_PAGE ? 1 : SaveSlots::SLOTS_PER_PAGE;
    float top = _panelSlots->getContentSize().height;
    for (int i = 0; i < count; ++i) {
        vq::Node* row = vq::ui::LayoutLoader::createNode(SLOT_LAYOUT_FILE);
        if (!row) {
            return; // logged by the loader
        }
        // Rows are stacked downwards from the panel's upper edge, and y grows upwards, so the
        // height comes off before placing and the gap after. In a panel 600 high with rows of 100,
        // the first row is at 500 and the second at 600 - 100 - 6 - 100 = 394.
        top -= row->getContentSize().height;
        row->setPosition(0, top);
        top -= kRowGap;
        _panelSlots->addChild(row);
        fillSlot(row, first + i);
    }
}

// Gives the local time of the device, or an empty text for a zero or negative stamp or one that
// cannot be converted. With a four-digit year the text takes 16 characters and its terminator,
// well within the buffer.
std::string SaveLoadLayer::dateText(int savedAt) {
    const std::time_t when = savedAt;
    std::tm local{};
    if (savedAt <= 0 || !localtime_r(&when, &local)) {
        return {};
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
    return text;
}

// Numbers are padded to two digits: 5 gives "No.05" and 12 gives "No.12".
std::string SaveLoadLayer::numberText(int slot) {
    return slot == SaveSlots::QUICK_SLOT ? std::string("QUICK") : vq::StringUtils::format("No.%02d", slot);
}

std::string SaveLoadLayer::questionAbout(const char* pattern, int slot) {
    // The quick slot's row is headed "QUICK", but a question names it as
    // its button and its notices do, so both ways of loading it ask alike.
    return vq::trWith(pattern ? pattern : "", slot == SaveSlots::QUICK_SLOT ? vq::tr("クイックセーブ") : numberText(slot));
}

// Fills a newly made row from one read of its slot and wires its two touch areas. Labels and
// buttons the row's layout lacks are passed over without a log line.
void SaveLoadLayer::fillSlot(vq::Node* row, int slot) {
    const SaveSlots::Slot read = _slots.read(slot);
    auto setText = [row](const char* name, const std::string& text) {
        if (auto* label = vq::ui::seekByName<vq::ui::Text>(row, name)) {
            label->setString(text);
        }
    };
    // For the screen's own fixed wording, set as a source string like the title and the hint. Text
    // that comes from the save, and the number, goes through setText as it stands.
    auto setSource = [row](const char* name, const char* original) {
        if (auto* label = vq::ui::seekByName<vq::ui::Text>(row, name)) {
            label->setSourceString(original);
        }
    };
    setText("TextNumber", numberText(slot));
    // Only a filled slot sets the date and the line; in the other states those labels keep what
    // the layout gave them.
    switch (read.state) {
    case SaveSlots::State::EMPTY:
        setSource("TextChapter", "空きスロット");
        break;
    case SaveSlots::State::DAMAGED:
        setSource("TextChapter", "読み込めないスロット");
        break;
    case SaveSlots::State::BLOCKED:
        setSource("TextChapter", "開けないスロット");
        break;
    case SaveSlots::State::FILLED:
        setText("TextDate", dateText(read.info.savedAt));
        setText("TextChapter", read.info.chapterLabel);
        setText("TextLine", read.info.line);
        break;
    }
    if (vq::Node* frame = vq::ui::seekNodeByName(row, "PanelPicture")) {
        const vq::Size box = frame->getContentSize();
        // Asked for in every state: makeSprite answers null for an empty or unreadable picture,
        // and the frame is then left as the layout has it.
        if (vq::Sprite* picture = SaveLoadPicture::makeSprite(read.info.picture, box)) {
            picture->setPosition(box.width / 2, box.height / 2);
            frame->addChild(picture);
        }
    }
    if (auto* remove = vq::ui::seekByName<vq::ui::Widget>(row, "ButtonDelete")) {
        // A damaged slot can be deleted to free it. A blocked one can be neither deleted here nor
        // written to by onSlotTapped.
        const bool removable = read.state == SaveSlots::State::FILLED || read.state == SaveSlots::State::DAMAGED;
        remove->setVisible(removable);
        remove->setEnabled(removable);
        remove->addTouchEventListener([this, slot](vq::Ref*, vq::ui::TouchEventType type) {
            if (isEnded(type) && !_isLeaving) {
                onDeleteTapped(slot);
            }
        });
    }
    if (auto* plate = vq::ui::seekByName<vq::ui::Widget>(row, "PanelSlot")) {
        // Captures the slot number and not the state just read, so a tap judges the slot as it is
        // at that moment.
        plate->addTouchEventListener([this, slot](vq::Ref*, vq::ui::TouchEventType type) {
            if (isEnded(type) && !_isLeaving) {
                onSlotTapped(slot);
            }
        });
    }
}

// The dialog is made with this layer as its parent and is looked for among the direct children by
// its name. The slot, delete, quick and back-key reactions all ask this first, so that one
// question is answered before another action begins.
bool SaveLoadLayer::hasConfirmation() const { return getChildByName(DialogManager::DIALOG_LAYER) != nullptr; }

// Asks the question on top of this layer and runs onOK only after a confirming tap has ended.
void SaveLoadLayer::confirm(const std::string& message, std::function<void()> onOK) {
    DialogManager::getInstance()->createConfirmDialog(
        this, message,
        [this, onOK = std::move(onOK)](vq::Ref*, vq::ui::TouchEventType type) {
            if (!isEnded(type)) {
                return;
            }
            playSe("ui_ok");
            // The handler belongs to the dialog: it is copied before the dialog goes.
            const std::function<void()> act = onOK;
            // Closing first lets the action start with no confirmation on the layer. The handler
            // and its captures may be gone after this call, so only the local copy is used from
            // here on.
            DialogManager::getInstance()->closeDialog(this);
            act();
        },
        static_cast<DialogManager::DialogTheme>(_theme), kConfirmSize);
}

// Reads the slot again to choose the reaction. When saving, an empty slot is written at once, a
// filled or damaged one only after a question, and a blocked one is refused. When loading, an
// empty slot does nothing, a damaged or blocked one brings a notice, and a filled one is asked
// about.
void SaveLoadLayer::onSlotTapped(int slot) {
    if (_isLeaving || hasConfirmation()) {
        return;
    }
    const SaveSlots::State state = _slots.read(slot).state;
    if (_mode == Mode::SAVE) {
        if (state == SaveSlots::State::BLOCKED) {
            playSe("ui_cancel");
            ScreenNotice::show("このスロットには書き込めません");
            return;
        }
        playSe("ui_ok");
        if (state == SaveSlots::State::EMPTY) {
            saveInto(slot);
            return;
        }
        confirm(questionAbout("%sに上書きしますか？", slot), [this, slot] { saveInto(slot); });
        return;
    }
    switch (state) {
    case SaveSlots::State::EMPTY: return;
    case SaveSlots::State::DAMAGED:
    case SaveSlots::State::BLOCKED:
        playSe("ui_cancel");
        ScreenNotice::show("このスロットは読み込めません");
        return;
    case SaveSlots::State::FILLED: break;
    }
    playSe("ui_ok");
    confirm(questionAbout("%sをロードしますか？", slot), [this, slot] { loadFrom(slot); });
}

void SaveLoadLayer::onQuickTapped() {
    if (_isLeaving || hasConfirmation()) {
        return;
    }
    playSe("ui_ok");
    if (_mode == Mode::SAVE) {
        // The quick slot is written over without a question, as by its key.
        saveInto(SaveSlots::QUICK_SLOT);
        return;
    }
    // Only an empty slot is turned away before the question; loadFrom checks the other states once
    // it is answered.
    if (_slots.read(SaveSlots::QUICK_SLOT).state == SaveSlots::State::EMPTY) {
        ScreenNotice::show("クイックセーブがありません");
        return;
    }
    confirm(questionAbout("%sをロードしますか？", SaveSlots::QUICK_SLOT), [this] { loadFrom(SaveSlots::QUICK_SLOT); });
}

void SaveLoadLayer::onDeleteTapped(int slot) {
    if (_isLeaving || hasConfirmation()) {
        return;
    }
    playSe("ui_ok");
    confirm(questionAbout("%sを削除しますか？", slot), [this, slot] {
        std::string why;
        if (!_slots.remove(slot, &why)) {
            vq::logWarning("SaveLoadLayer: slot %d was not deleted: %s", slot, why.c_str());
            ScreenNotice::show("削除できませんでした");
        }
        // The rows are rebuilt after a failure too, so they show what the slot holds now.
        showPage(_page);
    });
}

void SaveLoadLayer::saveInto(int slot) {
    // Without a capture hook the info stays at its defaults, and an empty position ends the save
    // before anything is written. The hook runs at the moment of saving, whereas the picture is
    // the one handed over when the layer was made.
    SaveSlotInfo info = _hooks.capture ? _hooks.capture() : SaveSlotInfo();
    if (info.position.empty()) {
        ScreenNotice::show("ここではセーブできません");
        return;
    }
    info.picture = _picture;
    info.savedAt = static_cast<int>(std::time(nullptr));
    std::string why;
    if (!_slots.write(slot, info, &why)) {
        vq::logWarning("SaveLoadLayer: slot %d was not saved: %s", slot, why.c_str());
        ScreenNotice::show("セーブできませんでした");
        return;
    }
    ScreenNotice::show(slot == SaveSlots::QUICK_SLOT ? "クイックセーブしました" : "セーブしました");
    showPage(_page);
}

void SaveLoadLayer::loadFrom(int slot) {
    const SaveSlots::Slot read = _slots.read(slot);
    // The slot is read once more, as it may have changed while the question was open. The tests
    // run in this order so that start is called only when it exists and the slot is filled. If it
    // declines, the player gets a notice and the screen stays usable.
    if (read.state != SaveSlots::State::FILLED || !_hooks.start || !_hooks.start(read.info.position)) {
        ScreenNotice::show("このスロットはロードできません");
        return;
    }
    // The story takes over behind its fade; the screen stays until then, deaf.
    _isLeaving = true;
}

void SaveLoadLayer::onBackKey() {
    if (_isLeaving || hasConfirmation()) {
        // A confirmation is answered with its own buttons.
        return;
    }
    playSe("ui_cancel");
    close();
}

// Removal may destroy the layer, so callers make this their last step and touch no member
// afterwards.
void SaveLoadLayer::close() { removeFromParent(); }

// The position is captured now and the picture follows with a later frame. The info travels in the
// callback, so no layer has to exist until then.
void SaveLoadLayer::quickSave(Hooks hooks) {
    SaveSlotInfo info = hooks.capture ? hooks.capture() : SaveSlotInfo();
    if (info.position.empty()) {
        ScreenNotice::show("ここではセーブできません");
        return;
    }
    SaveLoadPicture::take([info = std::move(info)](const std::string& jpeg) { writeQuickSlot(info, jpeg); });
}

// Follows the checks of loadFrom but asks no question and reads the game's own slots. The result
// is true only when the start hook has accepted the position.
bool SaveLoadLayer::quickLoad(const Hooks& hooks) {
    const SaveSlots::Slot read = SaveSlots::forGame().read(SaveSlots::QUICK_SLOT);
    if (read.state == SaveSlots::State::EMPTY) {
        ScreenNotice::show("クイックセーブがありません");
        return false;
    }
    if (read.state != SaveSlots::State::FILLED || !hooks.start || !hooks.start(read.info.position)) {
        ScreenNotice::show("このスロットはロードできません");
        return false;
    }
    return true;
}

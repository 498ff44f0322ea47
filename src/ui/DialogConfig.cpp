// The options dialog: music, effect and voice volumes, flash effects off and
// the high-performance frame rate.

#include "ui/DialogManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "foundation/GameManager.h"
#include "foundation/LaunchRules.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "ui/DialogConfigCommit.h"
#include "ui/DialogOptionsExtra.h"
#include "ui/DialogParts.h"

namespace {

using dialogparts::need;

// Carries the option values from the game state into the widgets when the dialog opens, and from
// the widgets back into audio, game state and save when it closes. In between, the music and
// effect sliders change only the audio manager, while the two check boxes already write to the
// game state. Closing goes through commitConfig, which reads every widget again, so no listener
// has to remember a value. Widgets are found by their layout names, and the same names must be
// used for setting, wiring and reading.
constexpr const char* kSeSample = "hirameki";
constexpr const char* kVoiceSample = "girl01";

// Volumes are fractions and sliders hold whole percents. The cast drops what is left over, so
// 0.755 shows as 75 and comes back as 0.75.
int toPercent(float volume) { return static_cast<int>(volume * 100); }
float toVolume(int percent) { return static_cast<float>(percent) / 100.0f; }

struct ConfigValues {
    float bgm, se, voice;
    bool flashDisabled, highPerformance;
};

// What the dialog shows; a part the layout lacks keeps the game state's value.
ConfigValues readDialog(vq::Node* layer) {
    const GameManager* gm = GameManager::getInstance();
    // Filled by position, so the getters have to stay in the order of the struct's fields; two
    // volumes swapped here would still compile.
    ConfigValues v{gm->getConfigBgmVolume(), gm->getConfigSeVolume(), gm->getConfigVoiceVolume(),
                   gm->getConfigFlashDisabled(), gm->getConfigHighPerformance()};
    auto slider = [layer](const char* name, float& out) {
        if (auto* s = vq::ui::seekByName<vq::ui::Slider>(layer, name)) {
            out = toVolume(s->getPercent());
        }
    };
    auto check = [layer](const char* name, bool& out) {
        if (auto* c = vq::ui::seekByName<vq::ui::CheckBox>(layer, name)) {
            out = c->isSelected();
        }
    };
    slider("SliderBgm", v.bgm);
    slider("SliderSe", v.se);
    slider("SliderVoice", v.voice);
    check("CheckFlash", v.flashDisabled);
    check("CheckPerformance", v.highPerformance);
    return v;
}

void applyFrameRate(bool highPerformance) {
    vq::Director::getInstance()->setAnimationInterval(LaunchRules::frameInterval(highPerformance));
}

void saveConfig(const ConfigValues& v) {
    SaveManager* saves = SaveManager::getInstance();
    // The record is asked for again after this write, because the pointer was null before it. If
    // there is still none, the values are skipped and only the write below is tried.
    if (!saves->getSaveCommonData()) {
        // Makes the first-launch record, which the values then go into.
        saves->writeCommonData();
    }
    if (SaveCommonData* common = saves->getSaveCommonData()) {
        common->setConfigBgmVolume(v.bgm);
        common->setConfigSeVolume(v.se);
        common->setConfigVoiceVolume(v.voice);
        common->setConfigFlashDisabled(v.flashDisabled);
        common->setConfigHighPerformance(v.highPerformance);
    }
    // A failed write is only logged: in commitConfig the audio manager and the game state have the
    // values by then, so the options hold for the running game.
    if (!saves->writeCommonData()) {
        vq::logWarning("ConfigLayer: the options could not be saved.");
    }
}

// Sliders act while they move, so the player hears the new level at once;
// the release also plays a sample of effects and voices.
void wireSlider(vq::Node* root, const char* name, const char* file, void (*onMove)(float), const char* sample) {
    auto* slider = need<vq::ui::Slider>(root, name, file);
    if (!slider) {
        return;
    }
    // Both callbacks may be null: music has no sample, and voice has nothing to adjust while the
    // slider moves. The listeners outlive this call, so they capture the plain pointers by value
    // and get the slider from the sender.
    slider->addEventListener([onMove](vq::Ref* sender, vq::ui::Slider::EventType type) {
        if (type == vq::ui::Slider::EventType::ON_PERCENTAGE_CHANGED && onMove) {
            onMove(toVolume(static_cast<vq::ui::Slider*>(sender)->getPercent()));
        }
    });
    slider->addTouchEventListener([onMove, sample](vq::Ref* sender, vq::ui::TouchEventType type) {
        if (type != vq::ui::TouchEventType::ENDED) {
            return;
        }
        const float volume = toVolume(static_cast<vq::ui::Slider*>(sender)->getPercent());
        if (onMove) {
            // Applied once more on release, so the final level is set before the sample is heard.
            onMove(volume);
        }
        if (sample) {
            // The level is passed along with the sample. For voice this is the only way to hear
            // the new setting, as no mover has told the audio manager about it.
            AudioManager::getInstance()->playSe(sample, false, volume);
        }
    });
}

// Free functions rather than lambdas with captures, because wireSlider takes a plain function
// pointer.
void moveBgm(float volume) { AudioManager::getInstance()->setBgmVolume(volume, true); }
void moveSe(float volume) { AudioManager::getInstance()->setSeVolume(volume); }

// Called before wireSlider for each slider, so that setting the first value cannot reach a
// listener and be taken for a move by the player.
void initSlider(vq::Node* root, const char* name, float volume) {
    if (auto* slider = vq::ui::seekByName<vq::ui::Slider>(root, name)) {
        slider->setPercent(toPercent(volume));
    }
}

} // namespace

void dialogparts::commitConfig(vq::Node* configLayer) {
    // Everything is read into a value first, as the widgets go away with the layer that is closed
    // at the end.
    const ConfigValues v = readDialog(configLayer);
    AudioManager* audio = AudioManager::getInstance();
    audio->setBgmVolume(v.bgm, true);
    audio->setSeVolume(v.se);
    GameManager* gm = GameManager::getInstance();
    gm->setConfigBgmVolume(v.bgm);
    gm->setConfigSeVolume(v.se);
    // Voice goes to the game state and the save only; unlike music and effects it has no call to
    // the audio manager here.
    gm->setConfigVoiceVolume(v.voice);
    gm->setConfigFlashDisabled(v.flashDisabled);
    gm->setConfigHighPerformance(v.highPerformance);
    applyFrameRate(v.highPerformance);
    saveConfig(v);
    // Stays last: the values come from this layer's widgets, and the caller must not use the layer
    // afterwards.
    closeLayer(configLayer);
}

vq::Node* DialogManager::createConfigDialog(vq::Node* parent, DialogTheme theme) {
    if (!parent) {
        return nullptr;
    }
    const char* file = CONFIG_LAYOUT;
    vq::Node* root = dialogparts::loadThemedDialog(file, CONFIG_LAYER, theme);
    if (!root) {
        return nullptr;
    }

    const GameManager* gm = GameManager::getInstance();
    // The starting values come from the game state, not from the save, so changes made earlier in
    // this run show even if saving them failed.
    initSlider(root, "SliderBgm", gm->getConfigBgmVolume());
    initSlider(root, "SliderSe", gm->getConfigSeVolume());
    initSlider(root, "SliderVoice", gm->getConfigVoiceVolume());
    wireSlider(root, "SliderBgm", file, moveBgm, nullptr);
    wireSlider(root, "SliderSe", file, moveSe, kSeSample);
    wireSlider(root, "SliderVoice", file, nullptr, kVoiceSample);

    // The two switches take effect the moment they are tapped; the save
    // follows when the dialog closes.
    if (auto* flash = need<vq::ui::CheckBox>(root, "CheckFlash", file)) {
        // Set before the listener is attached, for the same reason as the sliders.
        flash->setSelected(gm->getConfigFlashDisabled());
        flash->addEventListener([](vq::Ref*, vq::ui::CheckBox::EventType type) {
            GameManager::getInstance()->setConfigFlashDisabled(type == vq::ui::CheckBox::EventType::SELECTED);
        });
    }
    if (auto* performance = need<vq::ui::CheckBox>(root, "CheckPerformance", file)) {
        performance->setSelected(gm->getConfigHighPerformance());
        performance->addEventListener([](vq::Ref*, vq::ui::CheckBox::EventType type) {
            const bool high = type == vq::ui::CheckBox::EventType::SELECTED;
            // The state and the running frame rate are changed together, so the two agree while
            // the dialog is open and not just after it closes.
            GameManager::getInstance()->setConfigHighPerformance(high);
            applyFrameRate(high);
        });
    }
    // The button sits in the tree of root, so the captured pointer is good for as long as the
    // button can be tapped.
    dialogparts::wire(root, "ButtonClose", file, [root](vq::Ref*, vq::ui::TouchEventType type) {
        if (type == vq::ui::TouchEventType::ENDED) {
            dialogparts::commitConfig(root);
        }
    });
    dialogparts::addPlayOptionsPage(root, theme);
    dialogparts::centreAndAdd(parent, root);
    return root;
}

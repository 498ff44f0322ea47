// The options dialog driven by scripted taps: the volumes move while the
// sliders do, the two switches act at once, and closing keeps everything in
// the common save for the next launch.

#include "DialogRun.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Slider.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

namespace {

using uitest::DialogRun;

// The dialog's panel (560 x 660) is centred on the 640 x 1136 screen: its
// sliders' bars run from x 140 to 500 at these heights, and the centre of
// their 44-point ball from 162 to 478.
float sliderX(int percent) { return 162 + 3.16f * static_cast<float>(percent); }
constexpr int kBgmY = 718, kSeY = 618, kVoiceY = 518;
// The tap strings hold no frame number and no line end. The caller puts "9 " or the like in front
// and "\n" behind, which lets one string serve at several frames.
constexpr const char* kTapFlash = "tap 116 428";
constexpr const char* kTapPerformance = "tap 116 328";
constexpr const char* kTapClose = "tap 540 846";

// Makes one complete script line, so calls can be joined with +. For 80 percent the x is 162 +
// 3.16 * 80, about 414.8.
std::string tapSlider(int frame, int percent, int y) {
    return std::to_string(frame) + " tap " + std::to_string(sliderX(percent)) + " " + std::to_string(y) + "\n";
}

vq::Node* config(vq::Node* host) { return host->getChildByName(DialogManager::CONFIG_LAYER); }

int percentOf(vq::Node* host, const char* name) {
    auto* slider = vq::ui::seekByName<vq::ui::Slider>(config(host), name);
    // -1 is no percentage a slider can show, so a missing slider fails the comparison instead of
    // passing for 0.
    return slider ? slider->getPercent() : -1;
}

bool selected(vq::Node* host, const char* name) {
    auto* check = vq::ui::seekByName<vq::ui::CheckBox>(config(host), name);
    // A missing box reads as not selected.
    return check && check->isSelected();
}

// The volume of the last effect played from a file that names `name`.
float lastEffectVolume(const std::string& name) {
    // Stays -1 if no such file was played. The loop does not stop at a match, so a later call
    // overrides an earlier one.
    float volume = -1;
    for (const vq::AudioCall& call : vq::AudioSystem::getNullBackend()->tracks().getLog().getCalls("play")) {
        if (call.file.find(name) != std::string::npos) {
            volume = call.volume;
        }
    }
    return volume;
}

class ConfigDialogTest : public uitest::HeadlessDialogTest {
protected:
    // Static, so it can be assigned to DialogRun::open without an object.
    static void openConfig(vq::Node* host) { DialogManager::getInstance()->createConfigDialog(host); }
};

// Three stages follow each other: a run that changes all five settings, a look at the save as read
// back from disk, and a second run that has to show the same values without any tap.
TEST_F(ConfigDialogTest, SlidersAndSwitchesActAtOnceAndCloseSavesThemForTheNextLaunch) {
    DialogRun run;
    run.open = openConfig;
    // One tap every second frame. The probes below use the same frame numbers as the taps, so they
    // rely on a tap having taken effect by the time its frame is probed.
    run.input = tapSlider(3, 80, kBgmY) + tapSlider(5, 25, kSeY) + tapSlider(7, 90, kVoiceY) + "9 " + kTapFlash +
                "\n11 " + kTapPerformance + "\n13 " + kTapClose + "\n";
    run.frames = 16;
    run.probes = {
        {1, [](vq::Node* host) {
             // A fresh save: the defaults.
             EXPECT_EQ(percentOf(host, "SliderBgm"), 50);
             EXPECT_EQ(percentOf(host, "SliderSe"), 60);
             EXPECT_EQ(percentOf(host, "SliderVoice"), 60);
             EXPECT_FALSE(selected(host, "CheckFlash"));
             EXPECT_FALSE(selected(host, "CheckPerformance"));
         }},
        {3, [](vq::Node* host) {
             EXPECT_EQ(percentOf(host, "SliderBgm"), 80);
             // The sound follows the slider at once, while the game state checked next keeps its
             // default of 0.5 until the dialog closes.
             EXPECT_NEAR(AudioManager::getInstance()->getBgmVolume(), 0.8f, 1e-5);
             // Not in the game state before the dialog closes.
             EXPECT_FLOAT_EQ(GameManager::getInstance()->getConfigBgmVolume(), 0.5f);
         }},
        {5, [](vq::Node*) {
             EXPECT_NEAR(AudioManager::getInstance()->getSeVolume(), 0.25f, 1e-5);
             // Moving the effect slider plays a sample, and that sample already has the new
             // volume.
             EXPECT_NEAR(lastEffectVolume("hirameki"), 0.25f, 1e-5);
         }},
        {7, [](vq::Node*) {
             // The voice only plays a sample; the effect volume stays.
             EXPECT_NEAR(lastEffectVolume("girl01"), 0.9f, 1e-5);
             EXPECT_NEAR(AudioManager::getInstance()->getSeVolume(), 0.25f, 1e-5);
         }},
        {9, [](vq::Node* host) {
             EXPECT_TRUE(selected(host, "CheckFlash"));
             // Unlike the volumes, the switches reach the game state while the dialog is still
             // open.
             EXPECT_TRUE(GameManager::getInstance()->getConfigFlashDisabled());
         }},
        {11, [](vq::Node*) {
             EXPECT_TRUE(GameManager::getInstance()->getConfigHighPerformance());
             EXPECT_FLOAT_EQ(vq::Director::getInstance()->getAnimationInterval(), 1.0f / 60);
         }},
        {13, [](vq::Node* host) {
             EXPECT_EQ(config(host), nullptr);
             EXPECT_TRUE(uitest::played("ui_cancel"));
             const GameManager* gm = GameManager::getInstance();
             // Closing is what carries the volumes over: at frame 3 this value was still 0.5.
             EXPECT_NEAR(gm->getConfigBgmVolume(), 0.8f, 1e-5);
             EXPECT_NEAR(gm->getConfigSeVolume(), 0.25f, 1e-5);
             EXPECT_NEAR(gm->getConfigVoiceVolume(), 0.9f, 1e-5);
         }},
    };
    ASSERT_EQ(play(run), 0);

    // What the file on disk holds.
    ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
    // Fetched after readCommonData, so the checks see what was loaded and not a pointer taken
    // earlier.
    const SaveCommonData* saved = SaveManager::getInstance()->getSaveCommonData();
    ASSERT_NE(saved, nullptr);
    EXPECT_NEAR(saved->getConfigBgmVolume(), 0.8f, 1e-5);
    EXPECT_NEAR(saved->getConfigSeVolume(), 0.25f, 1e-5);
    EXPECT_NEAR(saved->getConfigVoiceVolume(), 0.9f, 1e-5);
    EXPECT_TRUE(saved->getConfigFlashDisabled());
    EXPECT_TRUE(saved->getConfigHighPerformance());
    // Separates the two launches. `saved` must not be used from here on, as the data behind it may
    // be gone.
    resetGame();

    // The next launch: the game runs at 60 frames a second and the dialog shows what was set.
    DialogRun again;
    again.open = openConfig;
    again.probes = {{1, [](vq::Node* host) {
        // No tap has been made in this run, so the rate of 60 comes from the saved switch and not
        // from the dialog.
        EXPECT_FLOAT_EQ(vq::Director::getInstance()->getAnimationInterval(), 1.0f / 60);
        EXPECT_NEAR(AudioManager::getInstance()->getBgmVolume(), 0.8f, 1e-5);
        EXPECT_EQ(percentOf(host, "SliderBgm"), 80);
        EXPECT_EQ(percentOf(host, "SliderSe"), 25);
        EXPECT_EQ(percentOf(host, "SliderVoice"), 90);
        EXPECT_TRUE(selected(host, "CheckFlash"));
        EXPECT_TRUE(selected(host, "CheckPerformance"));
    }}};
    EXPECT_EQ(play(again), 0);
}

// At either end the ball sits on its bar, not past the bar's end.
TEST_F(ConfigDialogTest, TheBallStaysOnTheBarAtBothEnds) {
    DialogRun run;
    run.open = openConfig;
    run.frames = 2;
    run.probes = {{1, [](vq::Node* host) {
                       for (const char* name : {"SliderBgm", "SliderSe", "SliderVoice"}) {
                           auto* slider = vq::ui::seekByName<vq::ui::Slider>(config(host), name);
                           // ASSERT leaves only the probe, not the test: the remaining sliders are
                           // skipped and play still runs to its end.
                           ASSERT_NE(slider, nullptr) << name;
                           // The ball is measured in the slider's own coordinates, from 0 to this
                           // width. On a bar 360 wide the centre of a 44-point ball may go from 22
                           // to 338, which is 162 to 478 on the screen for a bar that starts at
                           // 140.
                           const float width = slider->getContentSize().width;
                           slider->setPercent(0);
                           EXPECT_NEAR(slider->getBallRect().getMinX(), 0, 0.5f) << name;
                           slider->setPercent(100);
                           EXPECT_NEAR(slider->getBallRect().getMaxX(), width, 0.5f) << name;
                       }
                   }}};
    EXPECT_EQ(play(run), 0);
}

TEST_F(ConfigDialogTest, TurningHighPerformanceOffGoesBackToThirtyFrames) {
    DialogRun run;
    run.open = openConfig;
    // Both taps hit the same switch: the first turns it on, the second off. The probe at frame 3
    // is needed to show that the 1/30 at frame 5 is a return and not a rate that never changed.
    run.input = std::string("3 ") + kTapPerformance + "\n5 " + kTapPerformance + "\n";
    run.probes = {{3, [](vq::Node*) { EXPECT_FLOAT_EQ(vq::Director::getInstance()->getAnimationInterval(), 1.0f / 60); }},
                  {5, [](vq::Node*) {
                       EXPECT_FLOAT_EQ(vq::Director::getInstance()->getAnimationInterval(), 1.0f / 30);
                       EXPECT_FALSE(GameManager::getInstance()->getConfigHighPerformance());
                   }}};
    EXPECT_EQ(play(run), 0);
}

TEST_F(ConfigDialogTest, LeavingByTheBackKeyKeepsWhatWasSet) {
    DialogRun run;
    run.sceneName = "NovelScene";
    run.open = openConfig;
    // The close button is not touched here, so the 0.3 in the game state can only have been
    // carried over by the back key.
    run.input = tapSlider(3, 30, kBgmY) + "5 key back\n";
    run.probes = {{5, [](vq::Node* host) {
        EXPECT_EQ(config(host), nullptr);
        EXPECT_NEAR(GameManager::getInstance()->getConfigBgmVolume(), 0.3f, 1e-5);
    }}};
    ASSERT_EQ(play(run), 0);
    // Reads the file again, so the last check is about what was written to disk and not about what
    // is still in memory.
    ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
    EXPECT_NEAR(SaveManager::getInstance()->getSaveCommonData()->getConfigBgmVolume(), 0.3f, 1e-5);
}

} // namespace

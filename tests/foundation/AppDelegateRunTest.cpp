// The game launched the way `velquor --headless` launches it, watched from
// inside: what the launch leaves set up (search paths, frame interval, the
// saved volumes), what going to the background and coming back do to the
// music, and the launch that cannot start for want of its assets.

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/script/ScriptManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the process-wide state back so that a launch starts from nothing. The managers, the audio
// system and the search paths outlive a single launch, so the fixture calls this before and after
// a test and the loops call it after a pass; without it a case could read volumes or paths left by
// the one before. The root path and the writable path are not touched here.
void resetGame() {
    vq::Director::getInstance()->reset();
    SaveManager::deleteInstance();
    AudioManager::deleteInstance();
    GameManager::deleteInstance();
    ScriptManager::deleteInstance();
    vq::AudioSystem::shutdown();
    GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_NONE;
    vq::FileUtils::getInstance()->setSearchPaths({});
    vq::FileUtils::getInstance()->setSearchResolutionsOrder({});
}

// What the music looked like at one moment.
struct Music {
    // These values stay when a handler never ran or no null backend was there to ask. ERROR is
    // neither PAUSED nor PLAYING, and -1 is no volume the test expects, so an unfilled record
    // fails.
    vq::AudioState state = vq::AudioState::ERROR;
    float volume = -1;
    int fadeState = -1;
};

// The game itself, recording what its launch and its lifecycle handlers left.
class WatchedGame : public AppDelegate {
public:
    // Set by the test before the launch and read when the game comes back to the foreground.
    bool videoInFlightOnReturn = false;

    // Copied while the game runs, because the test looks at them only after the launch has
    // returned.
    std::vector<std::string> searchPaths, resolutionOrder;
    float frameInterval = 0, bgmVolume = -1, seVolume = -1;
    Music atBackground, atForeground;
    bool loopStoppedInBackground = false;
    double sessionAfterForeground = -1;
    // One entry for each call of the "watch" callback after the return, in order, so that the
    // course of a fade can be read from it.
    std::vector<float> volumesAfterForeground;

    // The real launch comes first, so what is recorded is what it left. If it fails, nothing is
    // recorded and the failure is passed on.
    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) {
            return false;
        }
        vq::FileUtils* files = vq::FileUtils::getInstance();
        searchPaths = files->getSearchPaths();
        resolutionOrder = files->getSearchResolutionsOrder();
        vq::Director* director = vq::Director::getInstance();
        frameInterval = director->getAnimationInterval();
        AudioManager* audio = AudioManager::getInstance();
        bgmVolume = audio->getBgmVolume();
        seVolume = audio->getSeVolume();
        // The title's music, started here so that the test does not hang on
        // when the title scene starts it.
        audio->playBgm("title", 0.0f, true);
        // Samples the volume but holds back until _returned is set, so the frames before and
        // during the background do not count. The pair of this and "watch" is the key the
        // destructor unschedules by.
        director->getScheduler()->schedule(
            [this](float) {
                if (_returned) {
                    volumesAfterForeground.push_back(music().volume);
                }
            },
            this, 0.0f, "watch");
        return true;
    }
    // The session time is set to 12 beforehand to tell two outcomes apart later: 0 means the
    // return began a new session, 12 means it left the old one alone. The readings come after the
    // base handler, since its effect is what they are for.
    void applicationDidEnterBackground() override {
        GameManager::getInstance()->setSessionPlayTime(12.0);
        AppDelegate::applicationDidEnterBackground();
        atBackground = music();
        loopStoppedInBackground = vq::Director::getInstance()->isAnimationStopped();
    }
    // The video status has to be in place before the base handler runs, because the handler's
    // choice is what the two cases compare. _returned is set last, so sampling begins only once
    // the handler is done.
    void applicationWillEnterForeground() override {
        GameManager::_rewardVideoStatus =
            videoInFlightOnReturn ? GameManager::RewardVideoStatus::VIDEO_ASKED : GameManager::RewardVideoStatus::VIDEO_NONE;
        AppDelegate::applicationWillEnterForeground();
        atForeground = music();
        sessionAfterForeground = GameManager::getInstance()->getSessionPlayTime();
        _returned = true;
    }
    // The scheduled callback holds this, so it must be gone before the object is.
    ~WatchedGame() override { vq::Director::getInstance()->getScheduler()->unschedule("watch", this); }

private:
    // Joins two sources: the backend's track gives state and volume, found by the id the
    // AudioManager holds for its music, and the AudioManager itself gives the fade state. Without
    // a null backend the result keeps its impossible default values.
    static Music music() {
        AudioManager* audio = AudioManager::getInstance();
        vq::NullAudioBackend* null = vq::AudioSystem::getNullBackend();
        if (!null) {
            return {};
        }
        return {null->tracks().getState(audio->getBgmId()), null->tracks().getVolume(audio->getBgmId()),
                audio->getFadeState()};
    }
    bool _returned = false;
};

class AppDelegateRunTest : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
    // The search paths are cleared first, then the root and writable paths are put back. The
    // cached entries go last, so that file lookups made under the test's folders do not answer
    // later tests.
    void TearDown() override {
        resetGame();
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setDefaultResourceRootPath(_previousRoot);
        files->setWritablePath(_previousWritable);
        files->purgeCachedEntries();
    }

    // A common save of a returning player with these options.
    void saveOptions(float bgm, float se, bool highPerformance) {
        // Must precede the SaveManager's work, so that the save lands in the folder which launch()
        // later passes as --data-dir.
        vq::FileUtils::getInstance()->setWritablePath(_data.path());
        SaveManager* saves = SaveManager::getInstance();
        // Written once before the common data is fetched and changed, then a second time to put
        // the changed options on disk.
        ASSERT_TRUE(saves->writeCommonData());
        SaveCommonData* common = saves->getSaveCommonData();
        common->setConfigBgmVolume(bgm);
        common->setConfigSeVolume(se);
        common->setConfigHighPerformance(highPerformance);
        ASSERT_TRUE(saves->writeCommonData());
        // Drops the managers holding these options in memory, so the launch has to get them from
        // the file.
        resetGame();
    }

    // Goes through the real command line parser, so the options take the same road as typed ones.
    // The parse is checked with EXPECT because ASSERT returns without a value and cannot be used
    // in a function returning int.
    int launch(AppDelegate& app, const std::string& assets, std::vector<std::string> more) {
        std::vector<std::string> arguments{"--headless", "--assets", assets, "--data-dir", _data.path()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        const vq::CommandLineResult parsed = vq::parseCommandLine(arguments);
        EXPECT_EQ(parsed.status, vq::CommandLineResult::Status::RUN) << parsed.error;
        return vq::launchApplication(app, parsed.options);
    }

    vqtest::TempDir _data;
    // Read when the fixture is constructed, before SetUp and before a launch can change them.
    std::string _previousRoot = vq::FileUtils::getInstance()->getDefaultResourceRootPath();
    std::string _previousWritable = vq::FileUtils::getInstance()->getWritablePath();
};

TEST_F(AppDelegateRunTest, TheLaunchSetsUpPathsPaceAndVolumesAndTheLifecycleMovesTheMusic) {
    // The platform picks the picture folder and the performance option the pace: 0.016666668 is
    // 1/60 of a second, 0.033333335 is 1/30. The two cases also take opposite sides on the
    // rewarded video.
    struct Case {
        const char* platform;
        bool highPerformance;
        bool videoInFlight;
        const char* imagesPath;
        float frameInterval;
    } cases[] = {
        {"linux", true, false, "images/16-9", 0.016666668f},
        {"ipad", false, true, "images/4-3", 0.033333335f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.videoInFlight ? ", a rewarded video in flight" : ""));
        saveOptions(0.3f, 0.2f, c.highPerformance);
        // Away at 10 and back at 20 leaves most of the 100 frames for the fade to end, which the
        // check of the last volume needs.
        const std::string input = _data.write("lifecycle.txt", "10 background\n20 foreground\n");
        WatchedGame game;
        game.videoInFlightOnReturn = c.videoInFlight;
        vqtest::LogCapture quiet;
        ASSERT_EQ(launch(game, VELQUOR_ASSETS_DIR, {"--platform", c.platform, "--frames", "100", "--input", input}), 0);

        const std::string root = vq::FileUtils::getInstance()->getDefaultResourceRootPath();
        // The order matters as well as the content: the root, then the folder of the screen shape,
        // then the shared pictures. For linux that is root, root + "images/16-9/" and root +
        // "images/".
        EXPECT_EQ(game.searchPaths, (std::vector<std::string>{root, root + c.imagesPath + "/", root + "images/"}));
        EXPECT_EQ(game.resolutionOrder, std::vector<std::string>{std::string(c.imagesPath) + "/"});
        EXPECT_FLOAT_EQ(game.frameInterval, c.frameInterval);
        // 0.3 and 0.2 differ from the 0.5 and 0.6 a new GameManager starts with, so these values
        // can only come from the save.
        EXPECT_FLOAT_EQ(game.bgmVolume, 0.3f);
        EXPECT_FLOAT_EQ(game.seVolume, 0.2f);

        // Away: the loop stops and the music is paused at once.
        EXPECT_TRUE(game.loopStoppedInBackground);
        EXPECT_EQ(game.atBackground.state, vq::AudioState::PAUSED);
        EXPECT_EQ(game.atBackground.fadeState, AudioManager::FADE_NONE);

        if (c.videoInFlight) {
            // The rewarded-video flow resumes the game when the video closes.
            EXPECT_EQ(game.atForeground.state, vq::AudioState::PAUSED);
            // Still the 12 set on going away: the session was not restarted.
            EXPECT_DOUBLE_EQ(game.sessionAfterForeground, 12.0);
            // Calling back() on an empty vector is undefined, so the test stops here if nothing
            // was sampled.
            ASSERT_FALSE(game.volumesAfterForeground.empty());
            EXPECT_EQ(game.volumesAfterForeground.back(), game.atBackground.volume) << "nothing fades in";
        } else {
            // Back: it plays again, fading in from silence to the saved volume over a second.
            EXPECT_EQ(game.atForeground.state, vq::AudioState::PLAYING);
            EXPECT_EQ(game.atForeground.fadeState, AudioManager::FADE_IN_RESUME);
            EXPECT_FLOAT_EQ(game.atForeground.volume, 0.0f);
            EXPECT_DOUBLE_EQ(game.sessionAfterForeground, 0.0);
            const std::vector<float>& volumes = game.volumesAfterForeground;
            // Guards the two indexes below and makes sure that back() is a later sample than
            // either.
            ASSERT_GT(volumes.size(), 2u);
            EXPECT_GT(volumes[1], volumes[0]);
            EXPECT_LT(volumes[1], 0.3f);
            EXPECT_FLOAT_EQ(volumes.back(), 0.3f);
        }
        // Needed between the cases, since TearDown runs only after the last one.
        resetGame();
    }
}

TEST_F(AppDelegateRunTest, AnAssetsFolderWithoutTheGameExitsOneNamingWhatIsMissing) {
    // Each case gives the files present and a piece of the expected message. The files hold just
    // "{}", so they count by being there and not by what they contain.
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* said;
    } cases[] = {
        {"empty", {}, "has no layouts or data"},
        {"only data", {"data/characters.json", "data/settings.json", "data/awards.json", "data/audio.json"},
         "has no layouts (missing: TitleScene.csb)"},
        {"only the title layout", {"TitleScene.csb"}, "has no data (missing: data/characters.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vqtest::TempDir assets;
        for (const std::string& file : c.files) {
            assets.write(file, "{}");
        }
        AppDelegate game;
        // Capturing starts right before the launch and ends right after, so the text holds this
        // launch's output alone.
        testing::internal::CaptureStderr();
        EXPECT_EQ(launch(game, assets.path(), {"--frames", "3"}), 1);
        const std::string console = testing::internal::GetCapturedStderr();
        const size_t line = console.find(c.said);
        ASSERT_NE(line, std::string::npos) << console;
        // Searches backwards from the message, so the folder has to be named before it.
        EXPECT_NE(console.rfind(assets.path(), line), std::string::npos) << "the line names the folder: " << console;
        // The first line break must also be the last character, which allows exactly one line.
        EXPECT_EQ(console.find('\n'), console.size() - 1) << "one line: " << console;
        EXPECT_EQ(vq::Director::getInstance()->getRunningScene(), nullptr);
        resetGame();
    }
}

} // namespace

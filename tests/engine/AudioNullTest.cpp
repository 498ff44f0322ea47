/*
 * Tests the silent audio player, and the start-up code that falls back to it. The player is given
 * a function for posting callbacks, and the fixture collects these in a queue that moves only when
 * runQueue is called. Tracks do not end in real time: a test ends them with finishTrack or
 * advance, or by running the director's frames. The file root and the audio system are shared by
 * the process, so both are put back after use.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the null players against the audio fixtures, with callbacks collected
// in a queue of our own so that a test sees when they are delivered.
class NullTrackPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = vq::FileUtils::getInstance();
        savedRoot = files->getDefaultResourceRootPath();
        files->setDefaultResourceRootPath(VELQUOR_FIXTURES_DIR "/audio/");
        // Lookups remembered from the previous root could otherwise answer for the fixture names;
        // TearDown purges again for the same reason.
        files->purgeCachedEntries();
    }
    void TearDown() override {
        files->setDefaultResourceRootPath(savedRoot);
        files->purgeCachedEntries();
    }
    void runQueue() {
        // The list is moved out before it runs, so a callback may post another one without
        // disturbing the loop. The new one waits for the next runQueue.
        auto pending = std::move(queue);
        queue.clear();
        for (auto& fn : pending) {
            fn();
        }
    }

    vq::FileUtils* files = nullptr;
    std::string savedRoot;
    std::vector<std::function<void()>> queue;
    // Declared after the queue its function writes to, so the queue exists first and outlives the
    // player.
    vq::NullTrackPlayer player{[this](std::function<void()> fn) { queue.push_back(std::move(fn)); }};
};

TEST_F(NullTrackPlayerTest, RecordsCallsWithTheirArgumentsAndRefusesMissingFiles) {
    const int first = player.play("sounds/title.ogg", true, 0.25f);
    const int second = player.play("sounds/ui_ok.ogg", false, 1.0f);
    const int missing = player.play("sounds/nothing.ogg", false, 1.0f);
    player.setVolume(first, 0.5f);

    EXPECT_NE(first, second);
    EXPECT_EQ(missing, vq::TrackPlayer::INVALID_ID);
    const auto plays = player.getLog().getCalls("play");
    // The refused call is logged as well, with INVALID_ID, so the log shows what was asked for and
    // not only what played.
    ASSERT_EQ(plays.size(), 3u) << player.getLog().dump();
    EXPECT_EQ(plays[0].file, "sounds/title.ogg");
    EXPECT_TRUE(plays[0].flag);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
    EXPECT_EQ(plays[0].id, first);
    EXPECT_EQ(plays[2].id, vq::TrackPlayer::INVALID_ID);
    EXPECT_FLOAT_EQ(player.getVolume(first), 0.5f);
    // Only the two tracks that started are listed; the refused one leaves no track behind.
    EXPECT_EQ(player.getTrackIds(), (std::vector<int>{first, second}));
    EXPECT_TRUE(player.isLoop(first));
    // An id without a track reports ERROR. The tests below rely on this to see that a track has
    // ended or was stopped.
    EXPECT_EQ(player.getState(missing), vq::AudioState::ERROR);
}

TEST_F(NullTrackPlayerTest, FinishCallbackComesThroughTheQueueOnlyForTracksThatEnd) {
    std::vector<std::pair<int, std::string>> finished;
    auto remember = [&finished](int id, const std::string& file) { finished.emplace_back(id, file); };
    const int ends = player.play("sounds/title.ogg", false, 1.0f);
    const int stopped = player.play("sounds/ui_ok.ogg", false, 1.0f);
    player.setFinishCallback(ends, remember);
    player.setFinishCallback(stopped, remember);

    player.stop(stopped);
    // A stopped track is already gone, so it cannot be finished and its callback is never posted.
    EXPECT_FALSE(player.finishTrack(stopped));
    EXPECT_TRUE(player.finishTrack(ends));
    EXPECT_TRUE(finished.empty()) << "delivered before the main thread ran its queue";
    runQueue();

    // Both tracks had the callback, but only the one that reached its end reports.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, ends);
    EXPECT_EQ(finished[0].second, "sounds/title.ogg");
    EXPECT_EQ(player.getState(ends), vq::AudioState::ERROR);
}

TEST_F(NullTrackPlayerTest, TimeEndsPlainTracksAndLetsLoopsGoRound) {
    // Durations belong to files and not to tracks, so both tracks of ui_ok.ogg get half a second.
    player.setDuration("sounds/ui_ok.ogg", 0.5f);
    player.setDuration("sounds/title.ogg", 0.5f);
    int endings = 0;
    const int plain = player.play("sounds/ui_ok.ogg", false, 1.0f);
    const int loop = player.play("sounds/title.ogg", true, 1.0f);
    const int paused = player.play("sounds/ui_ok.ogg", false, 1.0f);
    const int endless = player.play("sounds/jingle.ogg", false, 1.0f); // no duration: until stopped
    for (int id : {plain, loop, paused, endless}) {
        player.setFinishCallback(id, [&endings](int, const std::string&) { ++endings; });
    }
    player.pause(paused);

    // After 0.3 s the plain track is still short of 0.5 s, and the next step takes it to 0.6 s and
    // ends it. The loop reaches 2.6 s in total, several times its length, and goes on.
    player.advance(0.3f);
    EXPECT_EQ(player.getState(plain), vq::AudioState::PLAYING);
    player.advance(0.3f);
    player.advance(2.0f);
    runQueue();

    EXPECT_EQ(player.getState(plain), vq::AudioState::ERROR);
    EXPECT_EQ(player.getState(loop), vq::AudioState::PLAYING);
    EXPECT_EQ(player.getState(paused), vq::AudioState::PAUSED);
    EXPECT_EQ(player.getState(endless), vq::AudioState::PLAYING);
    // The one ending is the plain track's. Going round does not count as an end, and the paused
    // track does not age.
    EXPECT_EQ(endings, 1);
}

TEST_F(NullTrackPlayerTest, UncacheStopsTheTracksOfThatFile) {
    player.preload("sounds/title.ogg");
    const int a = player.play("sounds/title.ogg", true, 1.0f);
    const int b = player.play("sounds/ui_ok.ogg", false, 1.0f);
    ASSERT_TRUE(player.isCached("sounds/title.ogg"));

    // Dropping a file from the cache also cuts off a track that is playing it, even a looping one.
    // Tracks of other files are left alone.
    player.uncache("sounds/title.ogg");

    EXPECT_FALSE(player.isCached("sounds/title.ogg"));
    EXPECT_EQ(player.getState(a), vq::AudioState::ERROR);
    EXPECT_EQ(player.getState(b), vq::AudioState::PLAYING);
}

TEST_F(NullTrackPlayerTest, PreloadReportsThroughTheQueueWhetherTheFileLoaded) {
    std::vector<bool> results;
    player.preload("sounds/title.ogg", [&results](bool ok) { results.push_back(ok); });
    // A file that cannot be loaded still gets its answer, so a caller waiting for a set of
    // preloads is not left hanging.
    player.preload("sounds/nothing.ogg", [&results](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty());
    runQueue();
    // The answers come in the order of the requests.
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST(AudioCallLogTest, KeepsTheNewestCallsPastItsLimit) {
    vq::AudioCallLog log;
    // Ids count up from 0, so after five calls too many the ids 0 to 4 have been dropped and the
    // oldest one left is 5.
    for (size_t i = 0; i < vq::AudioCallLog::kMaxCalls + 5; ++i) {
        vq::AudioCall call;
        call.op = "play";
        call.id = static_cast<int>(i);
        log.add(call);
    }
    const auto calls = log.getCalls();
    ASSERT_EQ(calls.size(), vq::AudioCallLog::kMaxCalls);
    EXPECT_EQ(calls.front().id, 5);
    EXPECT_EQ(calls.back().id, static_cast<int>(vq::AudioCallLog::kMaxCalls + 4));
}

TEST(AudioSystemTest, HeadlessRunsUseTheNullBackendWhoseSoundsEndWithTheFrames) {
    vq::FileUtils* files = vq::FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(VELQUOR_FIXTURES_DIR "/audio/");
    files->purgeCachedEntries();
    // The argument asks for a headless run, which gets the null back-end without trying a device.
    vq::AudioBackend* backend = vq::AudioSystem::start(true);
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(backend->getName(), "null");
    ASSERT_EQ(vq::AudioSystem::getNullBackend(), backend);

    // Effects end after a while of frames, so a long run does not pile them up.
    vq::TrackPlayer* tracks = vq::AudioSystem::getTrackPlayer();
    const int effect = tracks->play("sounds/ui_ok.ogg", false, 1.0f);
    const int music = tracks->play("sounds/title.ogg", true, 1.0f);
    int frames = 0;
    // The limit of 600 frames, ten seconds at 60 per second, keeps the test from hanging if the
    // effect never ends.
    while (tracks->getState(effect) != vq::AudioState::ERROR && frames < 600) {
        vq::Director::getInstance()->mainLoop(1.0f / 60);
        ++frames;
    }
    // More than one frame shows that the effect lasted for a while and did not end at once.
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 600);
    EXPECT_EQ(tracks->getState(music), vq::AudioState::PLAYING);

    // The audio system is global, so it is shut down before the next test starts it in another
    // mode.
    vq::AudioSystem::shutdown();
    files->setDefaultResourceRootPath(savedRoot);
    files->purgeCachedEntries();
}

TEST(AudioSystemTest, DesktopWithoutASoundDeviceGoesOnSilentlyWithOneLogLine) {
    // A driver name that no SDL build has: opening the device must fail.
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // The text is copied before setenv, which may invalidate the pointer. Afterwards previous only
    // tells whether the variable was set at all.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "velquor-no-such-driver", 1);
    vqtest::LogCapture log;

    vq::AudioBackend* backend = vq::AudioSystem::start(false);

    // Put back before the assertions, so that a failed one cannot leave the made-up driver name to
    // later tests.
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_NE(backend, nullptr);
    // A failed device is not an error for the caller: start still returns a back-end, and a track
    // player is available.
    EXPECT_STREQ(backend->getName(), "null");
    EXPECT_EQ(log.count("no sound device"), 1);
    EXPECT_NE(vq::AudioSystem::getTrackPlayer(), nullptr);
    vq::AudioSystem::shutdown();
}

} // namespace

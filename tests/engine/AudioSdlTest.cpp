/*
 * Plays short sounds through the real mixer and checks states, volumes and end reports. Callbacks
 * posted by the back-end, possibly from another thread, go into a queue behind a mutex, and the
 * test thread takes them out with runQueue or runUntil. Set-up and clean-up have a fixed order:
 * the environment is set before the back-end opens its device, and the back-end is destroyed
 * before the environment and the file root are restored.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The real SDL2_mixer back-end on SDL's "disk" driver, which consumes the
// mix at the speed of a sound card and writes it to a file: sounds really
// play, end on the audio thread and can be checked for not being silent.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = vq::FileUtils::getInstance();
        savedRoot = files->getDefaultResourceRootPath();
        files->setDefaultResourceRootPath(VELQUOR_FIXTURES_DIR "/audio/");
        files->purgeCachedEntries();
        output = temp.path() + "mix.raw";
        // SDL reads both variables when the device is opened, so they must be set before create.
        saveEnv("SDL_AUDIODRIVER", "disk");
        saveEnv("SDL_DISKAUDIOFILE", output.c_str());
        std::string error;
        backend = vq::SdlAudioBackend::create(
            [this](std::function<void()> fn) {
                // The function may be called on another thread while the test thread drains the
                // queue, so both sides take the lock.
                std::lock_guard<std::mutex> lock(mutex);
                queue.push_back(std::move(fn));
            },
            &error);
        if (!backend) {
            GTEST_SKIP() << "SDL's disk audio driver is not available: " << error;
        }
        tracks = backend->getTrackPlayer();
    }
    void TearDown() override {
        // Goes first, because until then it may still post into the queue. After a skipped SetUp
        // it is null and the reset does nothing.
        backend.reset();
        for (auto& [name, value] : savedEnv) {
            if (value.second) {
                setenv(name.c_str(), value.first.c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        files->setDefaultResourceRootPath(savedRoot);
        files->purgeCachedEntries();
    }
    void saveEnv(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The flag tells a variable that was not set from one that was empty, so TearDown can
        // remove the former instead of leaving it empty.
        savedEnv.emplace_back(name, std::make_pair(old ? std::string(old) : std::string(), old != nullptr));
        setenv(name, value, 1);
    }
    // Runs what the audio thread posted, as the director's frame would.
    void runQueue() {
        std::vector<std::function<void()>> pending;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The lock is held only for the swap. A callback that led to another post would
            // otherwise deadlock on this mutex, and the audio thread would have to wait while
            // callbacks run.
            pending.swap(queue);
        }
        for (auto& fn : pending) {
            fn();
        }
    }
    // Runs the queue until done() holds or a generous limit passes.
    bool runUntil(const std::function<bool()>& done) {
        // A steady clock is used so that a change of the system time cannot shorten or stretch the
        // five seconds.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < limit) {
            // The queue runs before the condition is checked, since the conditions wait for values
            // that the queued callbacks set.
            runQueue();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    vq::FileUtils* files = nullptr;
    std::string savedRoot;
    vqtest::TempDir temp;
    std::string output;
    std::vector<std::pair<std::string, std::pair<std::string, bool>>> savedEnv;
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
    // Declared after the mutex and the queue, so it is destroyed before them even without
    // TearDown.
    std::unique_ptr<vq::SdlAudioBackend> backend;
    // Comes from the back-end and must not be used after the back-end is reset.
    vq::TrackPlayer* tracks = nullptr;
};

TEST_F(SdlAudioBackendTest, ATrackPlaysToItsEndAndReportsOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, std::string>> finished;
    bool onMain = false;
    const int id = tracks->play("sounds/blip.ogg", false, 1.0f);
    ASSERT_NE(id, vq::TrackPlayer::INVALID_ID);
    EXPECT_EQ(tracks->getState(id), vq::AudioState::PLAYING);
    // The callback writes to plain locals without a lock. That is sound only because it runs from
    // the queue on this thread, which onMain confirms.
    tracks->setFinishCallback(id, [&](int finishedId, const std::string& file) {
        onMain = std::this_thread::get_id() == mainThread;
        finished.emplace_back(finishedId, file);
    });

    ASSERT_TRUE(runUntil([&] { return !finished.empty(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(finished[0], std::make_pair(id, std::string("sounds/blip.ogg")));
    EXPECT_EQ(tracks->getState(id), vq::AudioState::ERROR);

    // What went to the device is sound, not silence.
    backend.reset();
    // Read after the reset, when the device is closed and no more of the mix is being written.
    const std::vector<uint8_t> mix = vq::FileUtils::getInstance()->getDataFromFile(output);
    size_t loud = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        // Joins two bytes, low byte first, into a signed sample: E9 03 gives 1001 and counts as
        // loud, E8 03 gives 1000 and does not. An odd byte at the end is skipped by the loop's
        // condition.
        const int16_t sample = static_cast<int16_t>(mix[i] | (mix[i + 1] << 8));
        loud += (sample > 1000 || sample < -1000) ? 1 : 0;
    }
    EXPECT_GT(loud, 100u) << mix.size() << " bytes written";
}

TEST_F(SdlAudioBackendTest, StoppedAndUncachedTracksNeverReportAnEnd) {
    int endings = 0;
    auto count = [&endings](int, const std::string&) { ++endings; };
    // A loop cannot end by itself, so an end reported for it could only come from the stop.
    const int stopped = tracks->play("sounds/blip.ogg", true, 0.5f);
    const int uncached = tracks->play("sounds/blip.ogg", false, 0.5f);
    // Gets no callback and is silent. It shows that uncache stops each track of the file and not
    // just one.
    const int marker = tracks->play("sounds/blip.ogg", false, 0.0f);
    ASSERT_NE(marker, vq::TrackPlayer::INVALID_ID);
    tracks->setFinishCallback(stopped, count);
    tracks->setFinishCallback(uncached, count);

    tracks->stop(stopped);
    EXPECT_EQ(tracks->getState(stopped), vq::AudioState::ERROR);
    tracks->uncache("sounds/blip.ogg");
    EXPECT_EQ(tracks->getState(uncached), vq::AudioState::ERROR);
    EXPECT_EQ(tracks->getState(marker), vq::AudioState::ERROR);

    // A later track takes a channel the stops left behind. The stops' own
    // notices are still queued; they must not end it.
    bool laterEnded = false;
    const int later = tracks->play("sounds/blip.ogg", false, 0.0f);
    tracks->setFinishCallback(later, [&laterEnded](int, const std::string&) { laterEnded = true; });
    // Delivers the notices left by the stops. One matched by channel instead of by track would end
    // the new track here.
    runQueue();
    EXPECT_FALSE(laterEnded);
    EXPECT_EQ(tracks->getState(later), vq::AudioState::PLAYING);
    // The later track must still report its real end. This also shows that reports do get through,
    // so the zero below means something.
    ASSERT_TRUE(runUntil([&] { return laterEnded; }));
    EXPECT_EQ(endings, 0);
}

TEST_F(SdlAudioBackendTest, PauseVolumeAndManyTracksAtOnce) {
    std::vector<int> ids;
    // More tracks than the mixer starts with: channels are added on demand.
    for (int i = 0; i < 40; ++i) {
        // They loop, so that all 40 are still playing when the last one starts and each needs a
        // channel of its own.
        ids.push_back(tracks->play("sounds/blip.ogg", true, 0.1f));
        ASSERT_NE(ids.back(), vq::TrackPlayer::INVALID_ID) << i;
    }
    tracks->pause(ids[0]);
    tracks->setVolume(ids[1], 0.75f);
    EXPECT_EQ(tracks->getState(ids[0]), vq::AudioState::PAUSED);
    EXPECT_FLOAT_EQ(tracks->getVolume(ids[1]), 0.75f);
    tracks->resume(ids[0]);
    EXPECT_EQ(tracks->getState(ids[0]), vq::AudioState::PLAYING);

    EXPECT_EQ(tracks->play("sounds/nothing.ogg", false, 1.0f), vq::TrackPlayer::INVALID_ID);
    // This file exists but cannot be decoded, a different failure from the missing file above with
    // the same result for the caller.
    EXPECT_EQ(tracks->play("data/audio.json", false, 1.0f), vq::TrackPlayer::INVALID_ID) << "not a sound";
    tracks->end();
    // This track was not touched before, so only end() can have stopped it.
    EXPECT_EQ(tracks->getState(ids[5]), vq::AudioState::ERROR);
}

TEST_F(SdlAudioBackendTest, LongFilesDecodeInTheBackgroundAndStartWhenReady) {
    // The threshold is not part of the general player interface. The cast is unchecked and holds
    // only because the tracks come from the SDL back-end.
    auto* player = static_cast<vq::SdlTrackPlayer*>(tracks);
    // Must be set before play, which decides how the file is decoded.
    player->setBackgroundDecodeBytes(1); // every file counts as long here
    std::vector<int> finished;
    auto remember = [&finished](int id, const std::string&) { finished.push_back(id); };

    const int plain = tracks->play("sounds/blip.ogg", false, 0.3f);
    const int paused = tracks->play("sounds/blip.ogg", false, 0.3f);
    const int stopped = tracks->play("sounds/blip.ogg", false, 0.3f);
    ASSERT_NE(plain, vq::TrackPlayer::INVALID_ID);
    // Already counted as playing, with the state callers set while it loads.
    EXPECT_EQ(tracks->getState(plain), vq::AudioState::PLAYING);
    tracks->setVolume(plain, 0.8f);
    tracks->pause(paused);
    tracks->stop(stopped);
    // The callback is set on the stopped track as well, to show that the finished decoding does
    // not bring it back or report it.
    for (int id : {plain, paused, stopped}) {
        tracks->setFinishCallback(id, remember);
    }
    // A missing file is refused at once and not only when the background work fails.
    EXPECT_EQ(tracks->play("sounds/nothing.ogg", false, 1.0f), vq::TrackPlayer::INVALID_ID);

    ASSERT_TRUE(runUntil([&] { return !finished.empty(); }));
    // Only the plain track was free to start and end. The paused one holds its place, and the
    // stopped one is gone.
    EXPECT_EQ(finished, std::vector<int>{plain});
    EXPECT_EQ(tracks->getState(paused), vq::AudioState::PAUSED) << "a paused track waits for resume";
    EXPECT_EQ(tracks->getState(stopped), vq::AudioState::ERROR);

    tracks->resume(paused);
    // The second entry can only come from the resumed track, since the plain one has already
    // reported.
    ASSERT_TRUE(runUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(finished.back(), paused);
}

TEST_F(SdlAudioBackendTest, SimplePlayerEffectsAndMusic) {
    vq::SimplePlayer* simple = backend->getSimplePlayer();
    simple->setEffectsVolume(0.5f);
    const int effect = simple->playEffect("sounds/blip.ogg", true, 1.0f, -0.5f, 1.0f);
    EXPECT_NE(effect, vq::SimplePlayer::INVALID_ID);
    // The common effects volume reads back as it was set, even after an effect has been started.
    EXPECT_FLOAT_EQ(simple->getEffectsVolume(), 0.5f);
    simple->stopEffect(effect);
    EXPECT_EQ(simple->playEffect("sounds/nothing.ogg", false, 1.0f, 0.0f, 1.0f), vq::SimplePlayer::INVALID_ID);

    simple->playBackgroundMusic("sounds/blip.ogg", true);
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());
    simple->pauseBackgroundMusic();
    // Paused music counts as not playing, so this call alone cannot tell a pause from a stop.
    EXPECT_FALSE(simple->isBackgroundMusicPlaying());
    simple->resumeBackgroundMusic();
    simple->stopBackgroundMusic(true);
    EXPECT_FALSE(simple->isBackgroundMusicPlaying());
}

} // namespace

// Every music and effect of the audio list really decoded and played: the
// SDL2_mixer back-end on SDL's dummy audio device (a device that takes the
// mix and plays it nowhere), so a broken sound file fails here and not in a
// player's hands.

#include "AudioManagerTestFixture.h"

#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL_mixer.h>

#include <climits>
#include <cstdlib>
#include <optional>

namespace audiotest {
namespace {

class AudioManagerSoundTest : public AudioManagerTest {
protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        _savedDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        auto sdl = vq::SdlAudioBackend::create(vq::AudioSystem::mainThreadPoster(), &error);
        ASSERT_NE(sdl, nullptr) << "SDL's dummy audio device did not open: " << error;
        // Decoded while it is asked for, so that play() itself says whether the file is sound.
        static_cast<vq::SdlTrackPlayer*>(sdl->getTrackPlayer())->setBackgroundDecodeBytes(LLONG_MAX);
        vq::AudioSystem::install(std::move(sdl));
        backend = nullptr; // the null back-end of the base fixture is gone
    }
    void TearDown() override {
        AudioManagerTest::TearDown();
        if (_savedDriver) {
            setenv("SDL_AUDIODRIVER", _savedDriver->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

    // Plays every key of both tables and gives "key -> file" for each that
    // does not sound, each sound stopped and let go before the next.
    std::vector<std::string> keysThatDoNotPlay() {
        std::vector<std::string> silent;
        vq::TrackPlayer* tracks = vq::AudioSystem::getTrackPlayer();
        for (const auto& [key, file] : manager->getBgmTable()) {
            const int id = manager->playBgm(key, 0.0f, false);
            if (id == AudioManager::INVALID_AUDIO_ID || !manager->isPlayingBgm() || Mix_Playing(-1) == 0) {
                silent.push_back(key + " -> " + file);
            }
            manager->stopBgm(0.0f, true);
        }
        for (const auto& [key, file] : manager->getSeTable()) {
            const int id = manager->playSe(key, false);
            if (id == AudioManager::INVALID_AUDIO_ID || tracks->getState(id) != vq::AudioState::PLAYING ||
                Mix_Playing(-1) == 0) {
                silent.push_back(key + " -> " + file);
            }
            manager->stopSe(id);
            manager->releaseSe(key);
        }
        return silent;
    }

private:
    std::optional<std::string> _savedDriver;
};

TEST_F(AudioManagerSoundTest, EveryMusicAndEffectOfTheGameDecodesAndPlays) {
    useRoot(VELQUOR_ASSETS_DIR "/");
    vqtest::LogCapture log;
    ASSERT_TRUE(manager->readAudioListFile("data/audio.json"));
    ASSERT_FALSE(manager->getBgmTable().empty());
    ASSERT_FALSE(manager->getSeTable().empty());
    const std::vector<std::string> silent = keysThatDoNotPlay();
    EXPECT_TRUE(silent.empty()) << silent.size() << " sounds do not play, the first: " << silent.front();
    EXPECT_FALSE(log.contains("cannot decode"));
}

TEST_F(AudioManagerSoundTest, ABrokenOrMissingFileIsCaught) {
    // broken.ogg begins like an Ogg Vorbis stream (so its first bytes say
    // "OggS") and holds nothing a decoder can read.
    useRoot(VELQUOR_FIXTURES_DIR "/");
    vqtest::LogCapture log;
    ASSERT_TRUE(manager->readAudioListFile("sound-check/audio.json"));
    EXPECT_EQ(keysThatDoNotPlay(), (std::vector<std::string>{"broken_music -> sound-check/broken.ogg",
                                                              "broken_effect -> sound-check/broken.ogg",
                                                              "missing_effect -> sound-check/missing.ogg"}));
    EXPECT_EQ(log.count("cannot decode sound-check/broken.ogg"), 2);
}

} // namespace
} // namespace audiotest

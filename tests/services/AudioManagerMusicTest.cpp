// Background music: what starts, stops and restarts, and the fades.

#include "AudioManagerTestFixture.h"


namespace audiotest {
namespace {

// Drives the music calls of the manager and steps time by hand with frame(), then reads the
// outcome from the null track player: its states, volumes and call log. SetUp loads the fixture
// list, which the keys need. Tests that set no volume count on a stored music volume of 0.5, so a
// one-second fade moves by 0.05 in a frame of 0.1 s. Loops that wait for a fade run longer than
// the fade, so that rounding in the summed frame times does not matter.
class AudioManagerMusicTest : public AudioManagerTest {
protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        readFixtureList();
    }
    // Looks the track up by the manager's current id, so it follows a restart to the new track and
    // is of no use once the music has been let go.
    float trackVolume() const { return backend->tracks().getVolume(manager->getBgmId()); }
};

// Reaches the fields the way only a broken caller could.
class FieldAccess : public AudioManager {
public:
    using AudioManager::_currentVolume;
    using AudioManager::_fadeStartVolume;
    using AudioManager::_fadeState;
    using AudioManager::_fadeTargetVolume;
    using AudioManager::_fadeTime;
};

TEST_F(AudioManagerMusicTest, TheSameMusicIsNotRestarted) {
    const int id = manager->playBgm("title", 0.0f, true);
    ASSERT_NE(id, AudioManager::INVALID_AUDIO_ID);
    // The second call asks for a fade-in, but the music already plays, so it gives back the same
    // id and starts no fade.
    EXPECT_EQ(manager->playBgm("title", 1.0f, true), id);
    EXPECT_EQ(tracks().getLog().count("play"), 1) << dump();
    EXPECT_EQ(manager->getFadeState(), AudioManager::FADE_NONE);
    EXPECT_TRUE(manager->isPlayingBgm());
}

TEST_F(AudioManagerMusicTest, AskingForMusicThatIsFadingOutKeepsItPlaying) {
    // A fade to a stop lets the music go, so it starts again from the top; a
    // fade to a pause is called off and the same track goes on where it is.
    struct Case {
        bool pause;
        float fadeIn;
        bool sameTrack;
    } cases[] = {{false, 0.0f, false}, {false, 1.0f, false}, {true, 0.0f, true}, {true, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pause ? "pause" : "stop") + " then play with fade " + std::to_string(c.fadeIn));
        // The log is emptied for each case, so the play and pause counts below belong to this case
        // alone.
        tracks().getLog().clear();
        const int first = manager->playBgm("title", 0.0f, true);
        if (c.pause) {
            manager->pauseBgm(1.0f);
        } else {
            manager->stopBgm(1.0f, true);
        }
        frame(0.5f);
        const float halfway = trackVolume();
        const int id = manager->playBgm("title", c.fadeIn, true);
        EXPECT_EQ(id == first, c.sameTrack) << dump();
        // After a stop the second request is a new play, which makes two. After a called-off pause
        // the first play is still the only one.
        EXPECT_EQ(tracks().getLog().count("play"), c.sameTrack ? 1 : 2) << dump();
        if (c.sameTrack && c.fadeIn > 0) {
            frame(0.5f);
            EXPECT_GT(trackVolume(), halfway) << "it goes back up from where the pause fade left it";
        }
        // Adds 1.5 s, more than the one-second fade, so a stop or pause that was still pending
        // would have struck before the checks.
        for (int i = 0; i < 15; ++i) {
            frame(0.1f);
        }
        EXPECT_EQ(tracks().getState(id), vq::AudioState::PLAYING) << dump();
        EXPECT_EQ(tracks().getLog().count("pause"), 0) << dump();
        EXPECT_FLOAT_EQ(tracks().getVolume(id), 0.5f);
        EXPECT_EQ(manager->getFadeState(), AudioManager::FADE_NONE);
        // Music left playing would be taken as the same music by the next case, and its first
        // playBgm would log no play.
        manager->stopBgm(0.0f, true);
    }
}

TEST_F(AudioManagerMusicTest, NewMusicStopsTheOldAtOnceAndFadesIn) {
    const int title = manager->playBgm("title", 0.0f, true);
    const int next = manager->playBgm("chapter_select", 1.0f, true, 0.8f);

    EXPECT_EQ(tracks().getState(title), vq::AudioState::ERROR);
    EXPECT_FALSE(tracks().isCached("sounds/title.ogg")) << "the old music is released";
    EXPECT_EQ(tracks().getTrackIds(), std::vector<int>{next});
    EXPECT_EQ(manager->getBgmName(), "chapter_select");
    EXPECT_FLOAT_EQ(trackVolume(), 0.0f) << "a fade-in starts silent";

    // The target is the 0.8 given to playBgm, not the stored 0.5: a quarter of the second adds 0.8
    // * 0.25 = 0.2, giving 0.2, 0.4, 0.6 and 0.8.
    for (int i = 1; i <= 4; ++i) {
        frame(0.25f);
        EXPECT_NEAR(trackVolume(), 0.2f * static_cast<float>(i), 1e-4f) << "frame " << i;
    }
    // One frame more than the fade needs, so the state is read when the fade is surely over.
    frame(0.25f);
    EXPECT_EQ(manager->getFadeState(), AudioManager::FADE_NONE);
    EXPECT_FLOAT_EQ(trackVolume(), 0.8f);
    EXPECT_FLOAT_EQ(manager->getBgmVolume(), 0.5f) << "the stored volume does not move with a fade";
}

TEST_F(AudioManagerMusicTest, StopWithAFadeGoesDownLinearlyThenStopsAndReleases) {
    manager->setBgmVolume(0.5f, true);
    const int id = manager->playBgm("title", 0.0f, true);
    manager->stopBgm(1.0f, true);

    std::vector<float> volumes;
    // The null player answers ERROR for a track it no longer has, which ends the loop. The limit
    // of 20 frames keeps a fade that never finishes from hanging the test.
    for (int i = 0; i < 20 && tracks().getState(id) != vq::AudioState::ERROR; ++i) {
        frame(0.1f);
        volumes.push_back(tracks().getVolume(id));
    }

    ASSERT_GE(volumes.size(), 10u);
    // Ten steps of 0.1f may add up to just under or just over one second, so the stop may fall in
    // frame 10 or 11.
    ASSERT_LE(volumes.size(), 11u) << "stopped within the fade time";
    // The last entry is left out because it was read after the track had gone. Frame 1 should give
    // 0.45 and frame 2 should give 0.4.
    for (size_t i = 0; i + 1 < volumes.size(); ++i) {
        EXPECT_NEAR(volumes[i], 0.5f - 0.05f * static_cast<float>(i + 1), 1e-4f) << "frame " << i + 1;
    }
    EXPECT_EQ(tracks().getState(id), vq::AudioState::ERROR);
    EXPECT_FALSE(tracks().isCached("sounds/title.ogg"));
    EXPECT_EQ(manager->getBgmId(), AudioManager::INVALID_AUDIO_ID);
    EXPECT_EQ(manager->getBgmName(), "");
    EXPECT_FLOAT_EQ(manager->getBgmVolume(), 0.5f);
}

TEST_F(AudioManagerMusicTest, StopWithoutReleaseKeepsTheMusicCached) {
    const int id = manager->playBgm("title", 0.0f, true);
    // With false the fade still ends in a stop, but the file stays cached and the manager keeps
    // the music's name, where a releasing stop clears both.
    manager->stopBgm(0.5f, false);
    for (int i = 0; i < 6; ++i) {
        frame(0.1f);
    }
    EXPECT_EQ(tracks().getState(id), vq::AudioState::ERROR);
    EXPECT_TRUE(tracks().isCached("sounds/title.ogg"));
    EXPECT_EQ(manager->getBgmName(), "title");
}

TEST_F(AudioManagerMusicTest, AStopDuringAFadeInGoesDownFromWhereTheMusicIs) {
    manager->playBgm("title", 1.0f, true);
    for (int i = 0; i < 3; ++i) {
        frame(0.1f);
    }
    const float reached = trackVolume();
    // Three frames of a one-second fade to 0.5 reach 0.5 * 0.3 = 0.15.
    ASSERT_NEAR(reached, 0.15f, 1e-4f);

    manager->stopBgm(1.0f, true);
    frame(0.1f);
    // Going down from 0.15 gives about 0.135 after one frame. A fade that began at the stored 0.5
    // would give 0.45 and fail here.
    EXPECT_LT(trackVolume(), reached) << "no jump up to the stored volume";
}

TEST_F(AudioManagerMusicTest, PauseAndResumeWithAndWithoutFades) {
    const int id = manager->playBgm("title", 0.0f, true);

    manager->pauseBgm(0.0f);
    EXPECT_EQ(tracks().getState(id), vq::AudioState::PAUSED);
    EXPECT_FALSE(manager->isPlayingBgm());

    manager->resumeBgm(1.0f);
    EXPECT_EQ(tracks().getState(id), vq::AudioState::PLAYING);
    EXPECT_FLOAT_EQ(trackVolume(), 0.0f);
    frame(0.5f);
    EXPECT_NEAR(trackVolume(), 0.25f, 1e-4f);
    frame(0.6f);
    EXPECT_FLOAT_EQ(trackVolume(), 0.5f);

    manager->pauseBgm(0.5f);
    frame(0.25f);
    // The track has to keep playing while the fade runs, and pauses only once 0.25 + 0.3 s has
    // passed the fade time of 0.5 s.
    EXPECT_EQ(tracks().getState(id), vq::AudioState::PLAYING);
    frame(0.3f);
    EXPECT_EQ(tracks().getState(id), vq::AudioState::PAUSED);

    // A faded pause left the track silent; resuming at once brings the volume back.
    manager->resumeBgm(0.0f);
    EXPECT_EQ(tracks().getState(id), vq::AudioState::PLAYING);
    EXPECT_FLOAT_EQ(trackVolume(), 0.5f);
    EXPECT_EQ(tracks().getLog().count("play"), 1) << "the same track throughout";
}

TEST_F(AudioManagerMusicTest, ANewFadeReplacesTheRunningOne) {
    const int id = manager->playBgm("title", 0.0f, true);
    manager->stopBgm(1.0f, true);
    frame(0.5f);
    // Resuming without a fade in the middle of a stop fade drops the pending stop and puts the
    // volume back to 0.5 at once.
    manager->resumeBgm(0.0f);
    EXPECT_EQ(manager->getFadeState(), AudioManager::FADE_NONE);
    for (int i = 0; i < 15; ++i) {
        frame(0.1f);
    }
    EXPECT_EQ(tracks().getState(id), vq::AudioState::PLAYING) << "the cancelled stop never happens";
    EXPECT_FLOAT_EQ(trackVolume(), 0.5f);
}

TEST_F(AudioManagerMusicTest, AFadeTimeOfZeroInTheFieldsCountsAsAHundredthOfASecond) {
    // A second manager beside the shared one, so it has to read the list itself. It plays on the
    // same back-end, which is why tracks() can see its track.
    FieldAccess fields;
    ASSERT_TRUE(fields.readAudioListFile("data/audio.json"));
    const int id = fields.playBgm("title", 0.0f, true, 0.0f);
    fields._fadeState = AudioManager::FADE_IN_PLAY;
    fields._fadeTime = 0.0f;
    fields._fadeStartVolume = 0.0f;
    fields._currentVolume = 0.0f;
    fields._fadeTargetVolume = 0.5f;

    // With the time raised to 0.01 s, a step of 0.001 s is a tenth of the fade: 0.5 * 0.1 = 0.05.
    // Dividing by the zero in the field would give no usable volume.
    fields.update(0.001f);

    EXPECT_FLOAT_EQ(fields._fadeTime, 0.01f);
    EXPECT_NEAR(fields.getCurrentVolume(), 0.05f, 1e-6f);
    EXPECT_NEAR(tracks().getVolume(id), 0.05f, 1e-6f);
}

TEST_F(AudioManagerMusicTest, LoopingMusicThatEndsStartsAgainAndStaysTheSameMusic) {
    const int first = manager->playBgm("title", 0.0f, true, 0.4f);
    ASSERT_TRUE(tracks().finishTrack(first));
    EXPECT_EQ(manager->getBgmId(), first) << "the restart waits for the main thread";
    // The finish waits in the main-thread queue, and running a frame delivers it, so the restart
    // happens here.
    frame(0.016f);

    const int second = manager->getBgmId();
    EXPECT_NE(second, first);
    EXPECT_EQ(tracks().getFile(second), "sounds/title.ogg");
    EXPECT_TRUE(tracks().isLoop(second));
    EXPECT_FLOAT_EQ(tracks().getVolume(second), 0.4f);
    // Asking for the same music again keeps the restarted track.
    EXPECT_EQ(manager->playBgm("title", 0.0f, true), second);

    // And it keeps going round, still as the same music.
    ASSERT_TRUE(tracks().finishTrack(second));
    frame(0.016f);
    EXPECT_TRUE(manager->isPlayingBgm());
    EXPECT_EQ(manager->getBgmName(), "title");
    // The first play and two restarts make three. The playBgm call in between added none.
    EXPECT_EQ(tracks().getLog().count("play"), 3) << dump();
}

TEST_F(AudioManagerMusicTest, MusicThatDoesNotLoopEndsForGood) {
    const int id = manager->playBgm("jingle", 0.0f, false);
    ASSERT_TRUE(tracks().finishTrack(id));
    frame(0.016f);
    EXPECT_FALSE(manager->isPlayingBgm());
    EXPECT_EQ(tracks().getLog().count("play"), 1);
}

TEST_F(AudioManagerMusicTest, AFinishThatArrivesAfterTheManagerWentAwayChangesNothing) {
    const int id = manager->playBgm("title", 0.0f, true);
    ASSERT_TRUE(tracks().finishTrack(id));
    // The finish is already queued when the manager is deleted, so the next frame delivers it with
    // no manager left to restart the music.
    AudioManager::deleteInstance();
    frame(0.016f);
    EXPECT_EQ(tracks().getLog().count("play"), 1) << dump();
    // The fixture's pointer still named the deleted manager.
    manager = AudioManager::getInstance();
}

} // namespace
} // namespace audiotest

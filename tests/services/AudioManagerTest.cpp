// The audio list, key-to-file resolution and the effects.

#include "AudioManagerTestFixture.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <map>

namespace audiotest {
namespace {

using Platform = vq::Application::Platform;
using Type = AudioManager::AudioType;

// The tables are compared whole, so a value that should have been skipped would show up as an
// extra entry. Reading the list does not check that the files exist: "gone" gets its entry
// although its file is missing, and that comes out only when the key is resolved.
TEST_F(AudioManagerTest, ReadsTheListAndSkipsValuesThatAreNoFileNames) {
    vqtest::LogCapture log;
    readFixtureList();

    const std::map<std::string, std::string> bgm{{"chapter_select", "sounds/chapter_select.ogg"},
                                                 {"gone", "sounds/gone.ogg"},
                                                 {"jingle", "sounds/jingle.ogg"},
                                                 {"title", "sounds/title.ogg"}};
    const std::map<std::string, std::string> se{{"damage", "sounds/damage.wav"}, {"ui_ok", "sounds/ui_ok.ogg"}};
    EXPECT_EQ(manager->getBgmTable(), bgm);
    EXPECT_EQ(manager->getSeTable(), se);
    EXPECT_EQ(manager->getAudioListFile(), "data/audio.json");
    EXPECT_TRUE(log.contains("\"jingle\": \"sounds/jingle.ogg\"")) << "the list's text is logged";
}

TEST_F(AudioManagerTest, AListThatCannotBeReadLeavesTheTablesEmpty) {
    struct Case {
        const char* file;
        const char* logged;
    };
    const Case cases[] = {
        {"data/broken.json", "JSON error : 4"},
        {"data/array.json", "not an object"},
        {"data/none.json", "data/none.json is not found or read faild."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new manager for each case, so that empty tables and an empty list name come from this
        // failed read and from nothing before it. The fixture's pointer has to be fetched again,
        // since the old one is dead.
        AudioManager::deleteInstance();
        manager = AudioManager::getInstance();
        vqtest::LogCapture log;

        EXPECT_FALSE(manager->readAudioListFile(c.file));

        EXPECT_EQ(log.count(c.logged), 1) << (log.lines().empty() ? "" : log.lines().front());
        EXPECT_TRUE(manager->getBgmTable().empty());
        EXPECT_TRUE(manager->getSeTable().empty());
        EXPECT_EQ(manager->getAudioListFile(), "");
        // Without a list, keys are file names.
        EXPECT_EQ(manager->getFileName(Type::BGM, "sounds/title.ogg"), "sounds/title.ogg");
        // A name without an extension that matches no file comes back unchanged, not as an empty
        // string.
        EXPECT_EQ(manager->getFileName(Type::BGM, "title"), "title");
    }
}

TEST_F(AudioManagerTest, ExtensionCandidatesFollowThePlatform) {
    struct Case {
        Platform platform;
        std::vector<const char*> present;
        const char* expected;
    };
    // Each row leaves one winner among the files present, and their order in the row does not
    // count. Android takes .m4a before .ogg before .mp3, Windows .mp3 before .ogg, and the Apple
    // phones and tablets .caf before .mp3. A file type that is no candidate for the platform is
    // passed over even when it is the only one there.
    const Case cases[] = {
        {Platform::ANDROID, {".m4a", ".ogg", ".mp3"}, "snd/title.m4a"},
        {Platform::ANDROID, {".ogg", ".mp3"}, "snd/title.ogg"},
        {Platform::ANDROID, {".mp3"}, "snd/title.mp3"},
        {Platform::WINDOWS, {".m4a", ".mp3", ".ogg"}, "snd/title.mp3"},
        {Platform::WINDOWS, {".m4a", ".ogg"}, "snd/title.ogg"},
        {Platform::IPHONE, {".ogg", ".caf", ".mp3"}, "snd/title.caf"},
        {Platform::IPAD, {".ogg", ".mp3"}, "snd/title.mp3"},
        // No candidates: only the ".wav" every platform falls back to.
        {Platform::LINUX, {".ogg", ".wav"}, "snd/title.wav"},
        {Platform::MAC, {".m4a", ".wav"}, "snd/title.wav"},
        {Platform::ANDROID, {".wav"}, "snd/title.wav"},
        // Nothing fits: the bare name goes on, logged.
        {Platform::LINUX, {".ogg", ".mp3"}, "snd/title"},
        {Platform::ANDROID, {".caf"}, "snd/title"},
        {Platform::IPHONE, {".ogg"}, "snd/title"},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so files written for an earlier row cannot win in this
        // one.
        vqtest::TempDir dir;
        // The listed name has no extension, which is what sets off the search through the
        // candidates.
        dir.write("data/audio.json", R"({"BGM": {"title": "snd/title"}, "SE": {}})");
        std::string present;
        for (const char* ext : c.present) {
            dir.write(std::string("snd/title") + ext, "x");
            present += ext;
        }
        SCOPED_TRACE(std::to_string(static_cast<int>(c.platform)) + " with " + present);
        // Comes after the files are written and purges the cached lookups, so an answer from the
        // previous directory is not used again.
        useRoot(dir.path());
        app.setTargetPlatform(c.platform);
        ASSERT_TRUE(manager->readAudioListFile("data/audio.json"));
        vqtest::LogCapture log;

        EXPECT_EQ(manager->getFileName(Type::BGM, "title"), c.expected);
        const bool bare = std::string(c.expected) == "snd/title";
        // The line is expected once when nothing fits and not at all when a candidate is found, so
        // a search that logs each failed try would fail.
        EXPECT_EQ(log.count("file not found snd/title."), bare ? 1 : 0);
    }
}

// The two kinds of miss end differently. A name without an extension is handed on as it is, so
// "title" asked for as an effect stays "title"; a name with an extension whose file is missing,
// like the one behind "gone", becomes an empty string. Both are logged.
TEST_F(AudioManagerTest, KeysResolveInTheirOwnTable) {
    readFixtureList();
    vqtest::LogCapture log;
    EXPECT_EQ(manager->getFileName(Type::BGM, "title"), "sounds/title.ogg");
    EXPECT_EQ(manager->getFileName(Type::SE, "ui_ok"), "sounds/ui_ok.ogg");
    // A key of the other table is a bare name here.
    EXPECT_EQ(manager->getFileName(Type::SE, "title"), "title");
    // A file name with its extension passes when it exists, and is refused when not.
    EXPECT_EQ(manager->getFileName(Type::SE, "sounds/jingle.ogg"), "sounds/jingle.ogg");
    EXPECT_EQ(manager->getFileName(Type::BGM, "gone"), "");
    EXPECT_EQ(log.count("file not found title."), 1);
    EXPECT_EQ(log.count("file not found sounds/gone.ogg."), 1);
}

// Covers a key that is in no table and a listed key whose file is missing. Either way the caller
// gets the invalid id and the track player is left without a track.
TEST_F(AudioManagerTest, AKeyWithoutAFileLogsAndPlaysNothing) {
    readFixtureList();
    vqtest::LogCapture log;

    EXPECT_EQ(manager->playSe("ui_unknown", false), AudioManager::INVALID_AUDIO_ID);
    EXPECT_EQ(manager->playBgm("bgm_unknown", 0.0f, true), AudioManager::INVALID_AUDIO_ID);
    EXPECT_EQ(manager->playBgm("gone", 0.0f, true), AudioManager::INVALID_AUDIO_ID);

    EXPECT_EQ(log.count("file not found ui_unknown."), 1);
    EXPECT_EQ(log.count("file not found bgm_unknown."), 1);
    EXPECT_TRUE(tracks().getTrackIds().empty()) << dump();
    EXPECT_FALSE(manager->isPlayingBgm());
}

TEST_F(AudioManagerTest, OnlyWindowsWavEffectsGoToTheSimplePlayer) {
    struct Case {
        Platform platform;
        Type type;
        const char* file;
        bool simple;
    };
    // Three things must hold together: Windows, an effect, and a name ending in .wav in either
    // case. The row with "sounds.wav/ui_ok" shows that .wav elsewhere in the path does not count.
    // No list is loaded, because the answer depends on the name alone and the file is not looked
    // up.
    const Case cases[] = {
        {Platform::WINDOWS, Type::SE, "sounds/damage.wav", true},
        {Platform::WINDOWS, Type::SE, "sounds/DAMAGE.WAV", true},
        {Platform::WINDOWS, Type::BGM, "sounds/damage.wav", false},
        {Platform::WINDOWS, Type::SE, "sounds/ui_ok.ogg", false},
        {Platform::WINDOWS, Type::SE, "sounds.wav/ui_ok", false},
        {Platform::LINUX, Type::SE, "sounds/damage.wav", false},
        {Platform::ANDROID, Type::SE, "sounds/damage.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        app.setTargetPlatform(c.platform);
        EXPECT_EQ(manager->isSimpleAudioEngine(c.type, c.file), c.simple);
    }
    const Platform phones[] = {Platform::ANDROID, Platform::IPHONE, Platform::IPAD};
    for (Platform p : phones) {
        app.setTargetPlatform(p);
        EXPECT_TRUE(manager->isMobileDevice());
    }
    for (Platform p : {Platform::WINDOWS, Platform::LINUX, Platform::MAC}) {
        app.setTargetPlatform(p);
        EXPECT_FALSE(manager->isMobileDevice());
    }
}

TEST_F(AudioManagerTest, AnEffectOnAChannelStopsTheOneBeforeItThere) {
    readFixtureList();
    struct Case {
        int channel;
        bool replaces;
    };
    // 0 and 7 are channels at the two ends of the range, and -1 and 8 lie just outside it. An
    // effect outside the range still plays, but it replaces nothing and no id is kept for it.
    const Case cases[] = {{0, true}, {7, true}, {-1, false}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Clears the tracks of the case before, which would otherwise still be playing.
        tracks().stopAll();
        const int first = manager->playSe("ui_ok", c.channel);
        const int second = manager->playSe("ui_ok", c.channel);
        ASSERT_NE(first, AudioManager::INVALID_AUDIO_ID);
        ASSERT_NE(second, first);

        EXPECT_EQ(tracks().getState(first), c.replaces ? vq::AudioState::ERROR : vq::AudioState::PLAYING) << dump();
        EXPECT_EQ(tracks().getState(second), vq::AudioState::PLAYING);
        // A channel remembers the later effect, so its id must be the second one. Outside the
        // range the lookup gives the invalid id.
        EXPECT_EQ(manager->getSeChannelId(c.channel), c.replaces ? second : AudioManager::INVALID_AUDIO_ID);
    }
    // Two effects without a channel both play.
    tracks().stopAll();
    // The bool picks the overload that takes a loop flag and no channel. Passing 0 in its place
    // would mean channel 0, and the second effect would then stop the first.
    const int a = manager->playSe("ui_ok", false);
    const int b = manager->playSe("ui_ok", false);
    EXPECT_EQ(tracks().getTrackIds(), (std::vector<int>{a, b}));
}

TEST_F(AudioManagerTest, EffectShorthandsUseTheStoredVolume) {
    readFixtureList();
    manager->initVolume(0.3f, 0.4f);
    // The type of the second argument decides its meaning: 2 is a channel and true is the loop
    // flag. What a shorthand leaves out is filled in as no loop and the stored effect volume.
    manager->playSe("ui_ok", 2);
    manager->playSe("ui_ok", true);
    manager->playSe("ui_ok", false, 0.9f);
    manager->playSe("ui_ok", 3, true, 0.2f);

    const auto plays = tracks().getLog().getCalls("play");
    ASSERT_EQ(plays.size(), 4u);
    // One pair of loop flag and volume for each call above, in order. The first two fall back on
    // the stored 0.4; the last two carry their own 0.9 and 0.2.
    const std::pair<bool, float> expected[] = {{false, 0.4f}, {true, 0.4f}, {false, 0.9f}, {true, 0.2f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plays[i].flag, expected[i].first) << i;
        EXPECT_FLOAT_EQ(plays[i].volume, expected[i].second) << i;
    }
    EXPECT_FLOAT_EQ(manager->getSeVolume(), 0.4f);
    EXPECT_FLOAT_EQ(manager->getBgmVolume(), 0.3f);
    EXPECT_TRUE(tracks().getLog().getCalls("setVolume").empty()) << "initVolume touches no player";
}

TEST_F(AudioManagerTest, WindowsWavEffectsPlayOnTheSimplePlayerAtItsOwnVolume) {
    readFixtureList();
    // Set before the volume, because setSeVolume goes by the platform: on Windows it also reaches
    // the simple player, while on a phone it leaves that player alone.
    app.setTargetPlatform(Platform::WINDOWS);
    manager->setSeVolume(0.7f);
    const int id = manager->playSe("damage", 1, false, 0.2f);

    const auto effects = simple().getLog().getCalls("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].file, "sounds/damage.wav");
    EXPECT_FLOAT_EQ(effects[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(effects[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(effects[0].volume, 1.0f) << "the gain, not the volume argument";
    // The loudness comes from the simple player's own effect volume, set through setSeVolume. The
    // 0.2 passed to playSe has no effect on this path.
    EXPECT_FLOAT_EQ(simple().getEffectsVolume(), 0.7f);
    EXPECT_TRUE(tracks().getLog().getCalls("play").empty());

    // The id came from the simple player, so stopSe has to send it back there and not to the track
    // player.
    manager->stopSe(id);
    EXPECT_FALSE(simple().isEffectPlaying(id));
}

// Setting the volume, playing, stopping and shutting down are each a chance to touch the simple
// player, so the test does them in turn and then expects its log to be empty. The volume must
// still be stored, and the shutdown must reach the track player once.
TEST_F(AudioManagerTest, PhonesLeaveTheSimplePlayerAlone) {
    readFixtureList();
    app.setTargetPlatform(Platform::ANDROID);
    manager->setSeVolume(0.2f);
    const int id = manager->playSe("ui_ok", false);
    manager->stopSe(id);
    manager->endAudioEngine();

    EXPECT_FLOAT_EQ(manager->getSeVolume(), 0.2f);
    EXPECT_TRUE(simple().getLog().getCalls().empty()) << simple().getLog().dump();
    EXPECT_EQ(tracks().getLog().count("end"), 1);
}

TEST_F(AudioManagerTest, PreloadAndReleaseReachTheBackEndThatPlaysTheFile) {
    readFixtureList();
    manager->preloadBgm("title");
    manager->preloadSe("ui_ok");
    EXPECT_TRUE(tracks().isCached("sounds/title.ogg"));
    EXPECT_TRUE(tracks().isCached("sounds/ui_ok.ogg"));

    // Releasing one effect drops only its own file. The music stays cached until releaseAll, which
    // the check after it relies on.
    manager->releaseSe("ui_ok");
    EXPECT_FALSE(tracks().isCached("sounds/ui_ok.ogg"));
    manager->releaseAll();
    EXPECT_FALSE(tracks().isCached("sounds/title.ogg"));

    // From here a .wav effect belongs to the simple player, so the preload and the release must
    // both go there. A release sent to the track player would leave the file loaded.
    app.setTargetPlatform(Platform::WINDOWS);
    manager->preloadSe("damage");
    EXPECT_TRUE(simple().isLoaded("sounds/damage.wav"));
    manager->releaseSe("damage");
    EXPECT_FALSE(simple().isLoaded("sounds/damage.wav"));
}

} // namespace
} // namespace audiotest

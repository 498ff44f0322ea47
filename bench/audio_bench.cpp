// What sound costs the frame: the per-letter voice of the typewriter and a
// music fade step (on the silent back-end, so only our own work is timed),
// and decoding a music loop on SDL2_mixer, which a scene pays on a cache miss
// unless it preloaded the music.

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "services/AudioManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

AudioManager* managerOnAssets() {
    vq::setLogQuiet(true);
    vq::FileUtils::getInstance()->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR);
    vq::FileUtils::getInstance()->purgeCachedEntries();
    vq::AudioSystem::startNull([](std::function<void()> fn) { fn(); });
    AudioManager* manager = AudioManager::getInstance();
    manager->readAudioListFile("data/audio.json");
    return manager;
}

void BM_VoicePerLetter(benchmark::State& state) {
    AudioManager* manager = managerOnAssets();
    vq::NullTrackPlayer& tracks = vq::AudioSystem::getNullBackend()->tracks();
    int played = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->playSe("mio", false, 0.6f));
        // Blips end quickly; keep the live set as small as in the game.
        if (++played % 8 == 0) {
            tracks.stopAll();
        }
    }
    AudioManager::deleteInstance();
    vq::AudioSystem::shutdown();
}
BENCHMARK(BM_VoicePerLetter);

void BM_MusicFadeStep(benchmark::State& state) {
    AudioManager* manager = managerOnAssets();
    manager->playBgm("title", 0.0f, true);
    for (auto _ : state) {
        manager->resumeBgm(1000.0f);
        manager->update(1.0f / 60);
    }
    AudioManager::deleteInstance();
    vq::AudioSystem::shutdown();
}
BENCHMARK(BM_MusicFadeStep);

void BM_DecodeMusicLoop(benchmark::State& state) {
    vq::setLogQuiet(true);
    vq::FileUtils::getInstance()->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = vq::SdlAudioBackend::create([](std::function<void()> fn) { fn(); }, &error);
    if (!backend) {
        state.SkipWithError(("no SDL audio: " + error).c_str());
        return;
    }
    vq::TrackPlayer* tracks = backend->getTrackPlayer();
    for (auto _ : state) {
        tracks->preload("sounds/bgm/title.ogg");
        tracks->uncache("sounds/bgm/title.ogg");
    }
    state.SetLabel("title.ogg, 42 s");
}
BENCHMARK(BM_DecodeMusicLoop)->Unit(benchmark::kMillisecond);

} // namespace

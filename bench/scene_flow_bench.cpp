// The scene flow on the sample game, drawn by the headless renderer: from the
// title's start tap to the first frame of the chapter select (a save left at
// the chapter select, all four sample chapters opened) and of a story part;
// each next scene's creation and preparation; and one frame of the
// chapter select with every row opened.
//
// The flows step the game clock a quarter second a frame, so the fixed
// delays (the title's wait, the fades, the indicator's wind-down) cost only
// the few frames that cross them; what is measured is the work.

#include "SampleGame.h"

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scheduler.h"
#include "foundation/GameLanguage.h"
#include "scenes/ChapterScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/TitleScene.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

namespace {

constexpr float kCoarseStep = 0.25f;
constexpr float kFrame = 1.0f / 60;

struct Game : benchgame::SampleGame {
    using SampleGame::SampleGame;

    // The title on screen with its music started, ready for the tap.
    void showTitle() {
        vq::Director* director = vq::Director::getInstance();
        director->reset();
        director->setRenderer(renderer.get());
        director->runWithScene(TitleScene::createScene());
        director->mainLoop(0);
        director->mainLoop(0.3f);
    }

    // Taps and steps until `target` has drawn its first frame; the frames it took.
    int tapThrough(const std::string& target) {
        vq::Director* director = vq::Director::getInstance();
        vq::EventDispatcher* events = director->getEventDispatcher();
        events->dispatchTouch(vq::TouchPhase::BEGAN, 0, vq::Vec2(320, 500));
        events->dispatchTouch(vq::TouchPhase::ENDED, 0, vq::Vec2(320, 500));
        int frames = 0;
        while (frames < 10000) {
            director->mainLoop(kCoarseStep);
            ++frames;
            if (runningName() == target) {
                director->mainLoop(kFrame); // its first frame of its own
                return frames + 1;
            }
            if (LoadingScene* loading = LoadingScene::findLayer(director->getRunningScene())) {
                if (loading->getNextSceneObj() && !loading->getIsEndLoadScene()) {
                    std::this_thread::yield();
                }
            }
        }
        return -1;
    }
};

void flow(benchmark::State& state, SaveData::SceneType saved, const std::string& target) {
    Game game(saved);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.showTitle();
        state.ResumeTiming();
        frames = game.tapThrough(target);
        if (frames < 0) {
            state.SkipWithError(("never reached " + target).c_str());
            return;
        }
    }
    state.counters["frames"] = frames;
}

void BM_TitleTapToChapterSelect(benchmark::State& state) { flow(state, SaveData::SCENE_CHAPTER, "ChapterScene"); }
BENCHMARK(BM_TitleTapToChapterSelect)->Unit(benchmark::kMillisecond);

void BM_TitleTapToStoryPart(benchmark::State& state) { flow(state, SaveData::SCENE_NOVEL_FIRST, "NovelScene"); }
BENCHMARK(BM_TitleTapToStoryPart)->Unit(benchmark::kMillisecond);

// What the loading scene does on the main thread before its thread starts,
// cold: the next scene's construction with its layout, pictures and content.
// The argument is the next scene type (1 chapter select, 2 story, 9 development part).
void BM_NextSceneCreate(benchmark::State& state) {
    Game game(SaveData::SCENE_CHAPTER);
    for (auto _ : state) {
        state.PauseTiming();
        vq::ui::LayoutLoader::purgeCache();
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::TextureCache::getInstance()->removeAllTextures();
        vq::AutoreleasePool::Scope pool;
        LoadingScene* loading = LoadingScene::create();
        loading->setNextSceneType(static_cast<LoadingScene::NextSceneType>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(loading->createNextScene());
    }
}
BENCHMARK(BM_NextSceneCreate)->Arg(1)->Arg(2)->Arg(9)->Unit(benchmark::kMillisecond);

// The preparation itself: the next scene's asyncLoadScenes on a thread of its
// own, then the steps it handed to the main thread, with cold sound caches.
void BM_NextScenePreparation(benchmark::State& state) {
    Game game(SaveData::SCENE_CHAPTER);
    vq::Scheduler* scheduler = vq::Director::getInstance()->getScheduler();
    for (auto _ : state) {
        state.PauseTiming();
        vq::AutoreleasePool::Scope pool;
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::AudioSystem::startNull();
        AudioManager::deleteInstance();
        AudioManager::getInstance()->readAudioListFile("data/audio.json");
        LoadingScene* loading = LoadingScene::create();
        loading->setNextSceneType(static_cast<LoadingScene::NextSceneType>(state.range(0)));
        vq::Scene* scene = loading->createNextScene();
        state.ResumeTiming();
        std::thread([loading, scene] { loading->asyncLoadScene(scene); }).join();
        scheduler->runMainThreadFunctions();
    }
}
BENCHMARK(BM_NextScenePreparation)->Arg(1)->Arg(2)->Arg(9)->Unit(benchmark::kMillisecond);

// The pixels the last frame drew again.
long long redrawnPixels(const vq::SdlRenderer& renderer) {
    const vq::RedrawPlan& plan = renderer.getLastRedraw();
    if (plan.full) {
        return static_cast<long long>(renderer.getFrameSize().width * renderer.getFrameSize().height);
    }
    long long sum = 0;
    for (const vq::PixelRect& r : plan.rects) {
        sum += r.area();
    }
    return sum;
}

// The chapter select on screen after its entry, the uploads and the particles filling up.
vq::Director* enterChapterSelect() {
    vq::Director* director = vq::Director::getInstance();
    director->runWithScene(ChapterScene::createScene());
    for (int i = 0; i < 120; ++i) {
        director->mainLoop(kFrame);
    }
    return director;
}

// One frame (update and drawing) of the chapter select with every row opened.
void BM_ChapterSelectFrameAllOpened(benchmark::State& state) {
    Game game(SaveData::SCENE_CHAPTER);
    vq::Director* director = enterChapterSelect();
    for (auto _ : state) {
        director->mainLoop(kFrame);
    }
    state.counters["draw_calls"] = game.renderer->getDrawCallCount();
    state.counters["redrawn_kpx"] = static_cast<double>(redrawnPixels(*game.renderer)) / 1000.0;
}
BENCHMARK(BM_ChapterSelectFrameAllOpened)->Unit(benchmark::kMillisecond);

// The same with the confirmation dialog of a chosen part open over it (the background still moves).
void BM_ChapterSelectWithConfirmDialogFrame(benchmark::State& state) {
    Game game(SaveData::SCENE_CHAPTER);
    vq::Director* director = enterChapterSelect();
    vq::Scene* scene = director->getRunningScene();
    auto* chapter = scene ? scene->getChildByName<ChapterScene>("ChapterScene") : nullptr;
    DialogManager::getInstance()->createConfirmDialog(
        chapter, "このパートを始めますか", [](vq::Ref*, vq::ui::TouchEventType) {}, DialogManager::DIALOG_THEME_1);
    for (int i = 0; i < 60; ++i) {
        director->mainLoop(kFrame); // the dialog's entry
    }
    for (auto _ : state) {
        director->mainLoop(kFrame);
    }
    state.counters["redrawn_kpx"] = static_cast<double>(redrawnPixels(*game.renderer)) / 1000.0;
}
BENCHMARK(BM_ChapterSelectWithConfirmDialogFrame)->Unit(benchmark::kMillisecond);

// A language switch over the chapter select with every row opened, as the
// options' language row does it, and the frame drawn after it: the sample
// game's catalog read, the rows' texts, the sheet of its English buttons read
// again (decoded once, cached after) and its frames taken by every row.
// Alternates between English and Japanese; each iteration is one switch.
void BM_LanguageSwitchOverTheChapterSelect(benchmark::State& state) {
    Game game(SaveData::SCENE_CHAPTER);
    vq::Director* director = enterChapterSelect();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameLanguage::apply((++i & 1) ? "en" : "ja"));
        director->mainLoop(kFrame);
    }
    GameLanguage::apply("ja");
}
BENCHMARK(BM_LanguageSwitchOverTheChapterSelect)->Unit(benchmark::kMillisecond);

} // namespace

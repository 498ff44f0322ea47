// What the player waits at each change of part, on the game's own clock:
// from the tap that asks for the change to the first frame of the next scene
// that takes input (the transition over, its entry run). The clock steps
// 1/60 s a frame as a headless run does; a frame that waits for the loading
// scene's preparation thread adds no clock time, so `clock_s` is the fixed
// part of the wait (delays, fades, wind-downs) and the benchmark's own time
// is the work done on the way. `window_s` adds to the clock what the work
// would hold a window's frames up: each frame's time past 1/60 s, and the
// whole wait for the thread. That is about what the player waits.
//
// The host shows no ad, as on the desktop: no panel for one, no OK to press.

#include "SampleGame.h"

#include "engine/event/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "game/GameScene.h"
#include "scenes/ChapterScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/TitleScene.h"
#include "story/NovelScene.h"
#include "ui/DialogManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kMaxFrames = 60 * 60;

struct Wait {
    double clock = 0;
    double leaving = -1; // the clock when the scene tapped on began to go
    double held = 0;     // wall seconds the work would hold a paced window
    int frames = 0;
    bool reached = false;
};

void tapAt(vq::Node* node) {
    if (!node) {
        return;
    }
    const vq::Vec2 at =
        node->convertToWorldSpace(vq::Vec2(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f));
    vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
    events->dispatchTouch(vq::TouchPhase::BEGAN, 0, at);
    events->dispatchTouch(vq::TouchPhase::ENDED, 0, at);
}

// The OK of the confirmation open on `parent`.
void tapDialogOK(vq::Node* parent) {
    vq::Node* dialog = parent->getChildByName(DialogManager::DIALOG_LAYER);
    tapAt(dialog ? vq::ui::seekNodeByName(dialog, "ButtonOK") : nullptr);
}

// Steps from now until `target` runs with its entry done.
Wait stepUntil(const std::string& target) {
    vq::Director* director = vq::Director::getInstance();
    const std::string source = benchgame::SampleGame::runningName();
    Wait wait;
    while (wait.frames < kMaxFrames) {
        LoadingScene* loading = LoadingScene::findLayer(director->getRunningScene());
        const auto start = std::chrono::steady_clock::now();
        const auto seconds = [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        if (loading && loading->getNextSceneObj() && !loading->getIsEndLoadScene()) {
            // The preparation runs on its thread: frames without clock time
            // until it has posted its completion.
            director->mainLoop(0);
            std::this_thread::yield();
            wait.held += seconds();
            continue;
        }
        director->mainLoop(kFrame);
        wait.held += std::max(0.0, seconds() - kFrame);
        wait.clock += kFrame;
        ++wait.frames;
        const std::string running = benchgame::SampleGame::runningName();
        if (wait.leaving < 0 && running != source) {
            wait.leaving = wait.clock - kFrame;
        }
        if (running == target) {
            wait.reached = true;
            return wait;
        }
    }
    return wait;
}

// The scene on screen with its entry done, as after a loading scene.
template <typename Layer> Layer* enter(vq::Scene* scene, const char* name) {
    vq::Director* director = vq::Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(kFrame);
    return scene->getChildByName<Layer>(name);
}

void report(benchmark::State& state, const Wait& wait) {
    if (!wait.reached) {
        state.SkipWithError("the next scene never took input");
        return;
    }
    state.counters["clock_s"] = wait.clock;
    state.counters["after_leaving_s"] = wait.clock - wait.leaving;
    state.counters["window_s"] = wait.clock + wait.held;
    state.counters["frames"] = wait.frames;
}

// Each iteration: `setUp` (untimed) brings the game to the moment before the
// tap, `tap` gives it, and the steps to `target` are timed.
void measure(benchmark::State& state, SaveData::SceneType saved, int sceneNo, const std::function<void()>& setUp,
             const std::function<void()>& tap, const std::string& target) {
    benchgame::SampleGame game(saved, sceneNo);
    Wait wait;
    for (auto _ : state) {
        state.PauseTiming();
        vq::Director* director = vq::Director::getInstance();
        director->reset();
        director->setRenderer(game.renderer.get());
        setUp();
        state.ResumeTiming();
        tap();
        wait = stepUntil(target);
        if (!wait.reached) {
            break;
        }
    }
    report(state, wait);
}

void BM_WaitTitleToStory(benchmark::State& state) {
    measure(
        state, SaveData::SCENE_NONE, 0,
        [] {
            enter<TitleScene>(TitleScene::createScene(), TitleScene::LAYER_NAME);
            vq::Director::getInstance()->mainLoop(0.3f); // the music has started: the title takes the tap
        },
        [] {
            vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
            events->dispatchTouch(vq::TouchPhase::BEGAN, 0, vq::Vec2(320, 500));
            events->dispatchTouch(vq::TouchPhase::ENDED, 0, vq::Vec2(320, 500));
        },
        NovelScene::LAYER_NAME);
}
BENCHMARK(BM_WaitTitleToStory)->Unit(benchmark::kMillisecond);

// The last tap of chapter 1's first half steps onto its "end" event, which
// opens the development part.
void BM_WaitStoryToDevelopment(benchmark::State& state) {
    NovelScene* novel = nullptr;
    int endEvent = -1;
    measure(
        state, SaveData::SCENE_NOVEL_FIRST, 101,
        [&] {
            vq::Scene* scene = NovelScene::createScene();
            novel = scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME);
            novel->asyncLoadScenes();
            enter<NovelScene>(scene, NovelScene::LAYER_NAME);
            const EventDataList events = novel->getEventList();
            for (size_t i = 0; i < events.size(); ++i) {
                if (events[i]->getCommand() == "end" && events[i]->getArgs(1) == "1") {
                    endEvent = static_cast<int>(i);
                }
            }
        },
        [&] { novel->stepNextEvent(endEvent); }, GameScene::LAYER_NAME);
}
BENCHMARK(BM_WaitStoryToDevelopment)->Unit(benchmark::kMillisecond);

// The tap is the OK of "開発を完了し、次のストーリーへ進みますか？": the clear
// celebration plays, then the part hands over to the second half
// (`after_leaving_s` is the wait from that hand-over).
void BM_WaitDevelopmentToStory(benchmark::State& state) {
    GameScene* part = nullptr;
    measure(
        state, SaveData::SCENE_GAME, 0,
        [&] {
            vq::Scene* scene = GameScene::createScene();
            part = scene->getChildByName<GameScene>(GameScene::LAYER_NAME);
            part->asyncLoadScenes();
            enter<GameScene>(scene, GameScene::LAYER_NAME);
            DialogManager::getInstance()->closeDialog(part); // a tutorial or bonus box
            part->onTouchButtonNext(nullptr, vq::ui::TouchEventType::ENDED);
            vq::Director::getInstance()->mainLoop(kFrame);
        },
        [&] { tapDialogOK(part); }, NovelScene::LAYER_NAME);
}
BENCHMARK(BM_WaitDevelopmentToStory)->Unit(benchmark::kMillisecond);

// Chapter 1's part buttons: the tap is the OK of the play confirmation.
void BM_WaitChapterSelectToPart(benchmark::State& state) {
    static const char* const kButtons[] = {"ButtonFirst", "ButtonGame", "ButtonSecond"};
    static const char* const kTargets[] = {NovelScene::LAYER_NAME, GameScene::LAYER_NAME, NovelScene::LAYER_NAME};
    const auto which = static_cast<size_t>(state.range(0));
    ChapterScene* chapter = nullptr;
    measure(
        state, SaveData::SCENE_CHAPTER, 0,
        [&] {
            vq::Scene* scene = ChapterScene::createScene();
            chapter = scene->getChildByName<ChapterScene>(ChapterScene::LAYER_NAME);
            chapter->asyncLoadScenes();
            enter<ChapterScene>(scene, ChapterScene::LAYER_NAME);
            vq::Node* row = vq::ui::seekNodeByName(chapter->getMainNode(), "Chapter1");
            chapter->onTouchButtonMove(vq::ui::seekNodeByName(row, kButtons[which]), vq::ui::TouchEventType::ENDED);
            vq::Director::getInstance()->mainLoop(kFrame);
        },
        [&] { tapDialogOK(chapter); }, kTargets[which]);
    state.SetLabel(kButtons[which]);
}
BENCHMARK(BM_WaitChapterSelectToPart)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

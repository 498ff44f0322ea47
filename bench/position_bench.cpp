// Exact story positions in the sample game, headless at 640x1136:
//
//   BM_RestorePositionAtTheEndOfTheLongestScene  the last line of scene 331 (182 events,
//       three choices): the story screen made and the scene replayed silently to the
//       line, from creating the scene to the frame the replay reaches it (the cover then
//       lifts on the game's clock); `frames` is how many frames the replay took
//   BM_RollbackStep  one step back from a line to the one before it: the screen
//       rebuilt at that position, to the frame its replay reaches the line, every frame
//       drawn; `longest_frame_ms` is the longest of those frames (the step is spread
//       over `frames` frames of the game's clock)

#include "SampleGame.h"

#include "story/NovelScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kLongestScene = 331;
// The last line of the scene on the path of its first options.
constexpr int kLastLine = 142;

StoryPosition lastLineOfTheLongestScene() {
    StoryPosition position;
    position.sceneNo = kLongestScene;
    position.chapterNo = 3;
    position.sceneType = 3;
    position.eventNum = kLastLine;
    position.messageDone = true;
    position.choices = {"coffee_mio", "go_roof", "release_now"};
    return position;
}

NovelScene* makeNovel() {
    vq::Scene* scene = NovelScene::createScene();
    auto* novel = scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME);
    novel->asyncLoadScenes();
    vq::Director::getInstance()->runWithScene(scene);
    vq::Director::getInstance()->mainLoop(1.0f / 60);
    return novel;
}

NovelScene* running() {
    vq::Scene* scene = vq::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME) : nullptr;
}

// Frames until the line of a restore is on screen.
bool untilShown() {
    for (int i = 0; i < 600; ++i) {
        vq::Director::getInstance()->mainLoop(1.0f / 60);
        NovelScene* novel = running();
        if (novel && !novel->isRestoring() && !novel->getIsLoadSkip()) {
            return true;
        }
    }
    return false;
}

void BM_RestorePositionAtTheEndOfTheLongestScene(benchmark::State& state) {
    benchgame::SampleGame game(SaveData::SCENE_NOVEL_SECOND, kLongestScene);
    const StoryPosition position = lastLineOfTheLongestScene();
    for (auto _ : state) {
        NovelScene::queueStartPosition(position);
        NovelScene* novel = makeNovel();
        // Under skip a timed event still takes its frame: the replay runs
        // over a few, and ends just before the line, which plays once the
        // cover is gone.
        int frames = 1;
        for (; frames < 600 && novel->getEventNum() < kLastLine - 1 && novel->getIsLoadSkip(); ++frames) {
            vq::Director::getInstance()->mainLoop(1.0f / 60);
        }
        state.counters["frames"] = frames;
        if (novel->getEventNum() != kLastLine - 1 || !novel->isRestoring()) {
            state.SkipWithError("the replay did not reach the last line");
            break;
        }
        state.PauseTiming();
        vq::Director::getInstance()->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestorePositionAtTheEndOfTheLongestScene)->Unit(benchmark::kMillisecond);

// Taps on to the next line as a player would, once the one shown is whole.
void tapOn() {
    NovelScene* novel = running();
    const int from = novel ? novel->getEventNum() : -1;
    for (int i = 0; i < 600 && novel && novel->getEventNum() == from; ++i) {
        if (novel->getTextProcess() == NovelScene::TEXT_DONE) {
            novel->onTouchStage();
        }
        vq::Director::getInstance()->mainLoop(1.0f / 60);
    }
}

void BM_RollbackStep(benchmark::State& state) {
    benchgame::SampleGame game(SaveData::SCENE_NOVEL_SECOND, kLongestScene);
    NovelScene::clearRollback();
    // Three lines before the last, then two taps: two lines seen to step between.
    StoryPosition start = lastLineOfTheLongestScene();
    start.eventNum = kLastLine - 2;
    NovelScene::queueStartPosition(start);
    makeNovel();
    untilShown();
    tapOn();
    tapOn();
    for (auto _ : state) {
        NovelScene* novel = running();
        if (!novel || !novel->rollBack()) {
            state.SkipWithError("nothing to step back to");
            break;
        }
        // The new screen replays to the line before it over a few frames.
        int frames = 0;
        double longest = 0;
        for (NovelScene* now = nullptr; frames < 600; ++frames) {
            const auto begin = std::chrono::steady_clock::now();
            vq::Director::getInstance()->mainLoop(1.0f / 60);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
            now = running();
            if (now && now != novel && (now->getEventNum() >= kLastLine - 2 || !now->getIsLoadSkip())) {
                break;
            }
        }
        state.counters["frames"] = frames + 1;
        state.counters["longest_frame_ms"] = longest;
        state.PauseTiming();
        untilShown();
        running()->rollForward();
        vq::Director::getInstance()->mainLoop(1.0f / 60);
        untilShown();
        state.ResumeTiming();
    }
    NovelScene::clearRollback();
}
BENCHMARK(BM_RollbackStep)->Unit(benchmark::kMillisecond);

} // namespace

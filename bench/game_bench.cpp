// The development game's costs: one simulation step of the hero and five
// members, one whole frame of the development screen drawn headless at the
// phone's design size while five members work, and the catch-up after
// thirty days away.

#include "engine/audio/AudioSystem.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "foundation/GameManager.h"
#include "game/GameScene.h"
#include "game/GameSimulation.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"

#include "ui/DialogManager.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Builds characters numbered 1 to 6 at indices 0 to 5, so index 0 is No. 1, the one fillDesks
// treats as the hero. The RefPtrs in the array hold the characters; callers that take raw pointers
// from it must keep it alive.
std::array<vq::RefPtr<CharacterData>, 6> makeTeam() {
    std::array<vq::RefPtr<CharacterData>, 6> team;
    for (int no = 1; no <= 6; ++no) {
        vq::RefPtr<CharacterData> c = CharacterData::create();
        c->setNo(no);
        c->ExpTable = {0, 100000};
        team[static_cast<size_t>(no - 1)] = c;
    }
    return team;
}

// Puts the whole team back to the same starting state, so it can be called again at any point of a
// run. Members at odd indices get the top condition with 30 on its timer, those at even indices
// the normal one with 0; No. 2 at index 1 is therefore on top and No. 3 at index 2 is not.
void fillDesks(const std::array<vq::RefPtr<CharacterData>, 6>& team) {
    team[0]->setHeroStatus(1, true);
    team[0]->setTask(0);
    for (size_t i = 1; i < team.size(); ++i) {
        team[i]->setLv(20);
        team[i]->setStatus(3, true);
        team[i]->setTask(team[i]->getMaxReserveTask());
        team[i]->setCondition(i % 2 ? CharacterData::CONDITION_TOP : CharacterData::CONDITION_NORMAL);
        team[i]->setConditionTime(i % 2 ? 30.0f : 0.0f);
    }
}

void BM_SimulationStepSixCharacters(benchmark::State& state) {
    // Declared before the team, so it is destroyed after it.
    vq::AutoreleasePool::Scope pool;
    auto team = makeTeam();
    fillDesks(team);
    std::array<CharacterData*, 5> members{};
    for (size_t i = 0; i < members.size(); ++i) {
        // The simulation takes the members apart from the hero, hence the shift by one: members[0]
        // is No. 2 and members[4] is No. 6. These are borrowed pointers into team.
        members[i] = team[i + 1];
    }
    GameSimulation::StepReport report;
    int frame = 0;
    for (auto _ : state) {
        GameSimulation::renewTaskProgress(team[0], members.data(), 5, 3, 1.0f / 60, report);
        benchmark::DoNotOptimize(report);
        // 4096 steps of 1/60 s are about 68 simulated seconds. The refill is timed too, but its
        // cost is spread over those steps.
        if (++frame % 4096 == 0) {
            fillDesks(team); // keep everybody busy
        }
    }
}
BENCHMARK(BM_SimulationStepSixCharacters);

// Thirty days away: the catch-up step of the simulation and the burst of
// frames that follows it until every desk has settled.
void BM_CatchUpThirtyDays(benchmark::State& state) {
    vq::AutoreleasePool::Scope pool;
    auto team = makeTeam();
    std::array<CharacterData*, 5> members{};
    for (size_t i = 0; i < members.size(); ++i) {
        members[i] = team[i + 1];
    }
    const long long end = 1'800'000'000;
    GameSimulation::StepReport report;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous round has used up work, so the desks are filled again, outside the timing.
        fillDesks(team);
        state.ResumeTiming();
        const float away = GameSimulation::getCatchUpTime(end + 30LL * 24 * 3600, end);
        GameSimulation::renewTaskProgress(team[0], members.data(), 5, 3, away, report);
        // Each pass reads the report left by the call before it, beginning with the long step. The
        // limit of 64 ends the burst even if completions keep coming, so a round makes at most 65
        // simulation calls.
        for (int burst = 0; burst < 64 && (report.hero.completed || report.members[0].completed ||
                                           report.members[1].completed || report.members[4].completed);
             ++burst) {
            GameSimulation::renewTaskProgress(team[0], members.data(), 5, 3, 1.0f / 60, report);
        }
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_CatchUpThirtyDays);

// The whole development screen, stepped and drawn one frame at a time.
class Screen {
public:
    Screen() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A folder of its own: several builds may run the benchmarks at once.
        std::string pattern = (std::filesystem::temp_directory_path() / "velquor-game-bench-XXXXXX").string();
        _data = mkdtemp(pattern.data()) ? pattern : (std::filesystem::temp_directory_path() / "velquor-game-bench").string();
        std::filesystem::create_directories(_data);
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR "/");
        files->setWritablePath(_data.string() + "/");
        files->setSearchPaths({"images"});
        GameManager* gm = GameManager::getInstance();
        gm->readCharactersFile();
        gm->readSettingsFile();
        gm->setChapterNo(3);
        gm->_vertsList = {{"tutorial1", 1}, {"tutorial2", 1}};
        _renderer = vq::SdlRenderer::createOffscreen(640, 1136, nullptr);
        vq::Director::getInstance()->setRenderer(_renderer.get());
        vq::Scene* scene = GameScene::createScene();
        if (auto* game = scene->getChildByName<GameScene>(GameScene::LAYER_NAME)) {
            game->asyncLoadScenes();
        }
        vq::Director::getInstance()->runWithScene(scene);
        frame();
    }
    ~Screen() {
        vq::Director::getInstance()->reset();
        vq::Director::getInstance()->setRenderer(nullptr);
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::TextureCache::getInstance()->removeAllTextures();
        _renderer.reset();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
        vq::AudioSystem::shutdown();
        std::error_code ec;
        std::filesystem::remove_all(_data, ec);
    }
    void keepBusy() {
        GameManager* gm = GameManager::getInstance();
        for (int no = 2; no <= 6; ++no) {
            if (CharacterData* member = gm->getCharacter(no)) {
                member->setTask(member->getMaxReserveTask());
            }
        }
    }
    static void frame() { vq::Director::getInstance()->mainLoop(1.0f / 60); }
    // The pixels the last frame drew again.
    long long redrawnPixels() const {
        const vq::RedrawPlan& plan = _renderer->getLastRedraw();
        if (plan.full) {
            return 640LL * 1136;
        }
        long long sum = 0;
        for (const vq::PixelRect& r : plan.rects) {
            sum += r.area();
        }
        return sum;
    }
    static GameScene* game() {
        vq::Scene* running = vq::Director::getInstance()->getRunningScene();
        return running ? running->getChildByName<GameScene>(GameScene::LAYER_NAME) : nullptr;
    }

private:
    // As the first member it is destroyed last, after the destructor's body has torn everything
    // down.
    vq::AutoreleasePool::Scope _pool;
    std::filesystem::path _data;
    std::unique_ptr<vq::SdlRenderer> _renderer;
};

// Steps and draws the busy screen frame after frame, refilling the tasks now and then.
void runBusyFrames(benchmark::State& state, Screen& screen) {
    int frames = 0;
    for (auto _ : state) {
        Screen::frame();
        if (++frames % 600 == 0) {
            screen.keepBusy();
        }
    }
    state.counters["redrawn_kpx"] = static_cast<double>(screen.redrawnPixels()) / 1000.0;
}

void BM_DevelopmentScreenFrame(benchmark::State& state) {
    Screen screen;
    screen.keepBusy();
    runBusyFrames(state, screen);
}
BENCHMARK(BM_DevelopmentScreenFrame)->Unit(benchmark::kMillisecond);

// The same screen with the help dialog open over it (the work goes on below).
void BM_DevelopmentScreenWithHelpDialogFrame(benchmark::State& state) {
    Screen screen;
    screen.keepBusy();
    DialogManager::getInstance()->createHelpDialog(Screen::game(), DialogManager::DIALOG_THEME_0);
    for (int i = 0; i < 30; ++i) {
        Screen::frame(); // the dialog's entry
    }
    runBusyFrames(state, screen);
}
BENCHMARK(BM_DevelopmentScreenWithHelpDialogFrame)->Unit(benchmark::kMillisecond);

long long g_benchNow = 1'800'000'000;
// A clock that stands still, so the time away does not depend on when the benchmark runs.
long long benchClock() { return g_benchNow; }

// The scene's whole catch-up after thirty days away: the long step with its
// effects, every panel refreshed, and the save it ends with.
void BM_CatchUpThirtyDaysOnScreen(benchmark::State& state) {
    // Set before the screen is built, so the scene sees the fixed time from its creation on.
    GameScene::_nowTime = &benchClock;
    Screen screen;
    GameScene* game = Screen::game();
    SaveData* slot = SaveManager::getInstance()->getSaveData();
    for (auto _ : state) {
        state.PauseTiming();
        screen.keepBusy();
        // Put back every round, so each catch-up covers the same span: 1,800,000,000 less
        // 2,592,000 seconds gives 1,797,408,000, which still fits an int.
        slot->setEndTime(static_cast<int>(g_benchNow - 30LL * 24 * 3600));
        state.ResumeTiming();
        game->renewStatusFromTime();
    }
}
BENCHMARK(BM_CatchUpThirtyDaysOnScreen)->Unit(benchmark::kMillisecond);

} // namespace

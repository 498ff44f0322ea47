// Opening dialogs from the sample game's layouts: the options dialog (read,
// themed, wired, placed) and the award list with 100 awards, which must open
// within one frame (16 ms).

#include "engine/platform/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "foundation/GameManager.h"
#include "ui/DialogManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The game's assets as the launch sets them up, a running scene with a main layer.
class DialogStage {
public:
    DialogStage() {
        vq::FileUtils* files = vq::FileUtils::getInstance();
        _previousRoot = files->getDefaultResourceRootPath();
        files->setDefaultResourceRootPath(std::string(VELQUOR_ASSETS_DIR) + "/");
        files->setSearchPaths({"images/16-9", "images"});
        vq::Director* director = vq::Director::getInstance();
        director->reset();
        vq::Scene* scene = vq::Scene::create();
        layer = vq::Layer::create();
        layer->setName("ChapterScene");
        scene->addChild(layer);
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60);
    }
    ~DialogStage() {
        vq::Director::getInstance()->reset();
        DialogManager::deleteInstance();
        GameManager::deleteInstance();
        vq::ui::LayoutLoader::purgeCache();
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setSearchPaths({});
        files->setDefaultResourceRootPath(_previousRoot);
        files->purgeCachedEntries();
    }
    // Removes the dialog and lets the frame drain the autorelease pool.
    void close(const char* name) {
        layer->removeChildByName(name);
        vq::Director::getInstance()->mainLoop(1.0f / 60);
    }

    vq::Node* layer = nullptr;

private:
    std::string _previousRoot;
};

// range(0) = 1: every opening reads and parses the layout file again.
void BM_OpenConfigDialog(benchmark::State& state) {
    DialogStage stage;
    const bool cold = state.range(0) == 1;
    for (auto _ : state) {
        if (cold) {
            vq::ui::LayoutLoader::purgeCache();
        }
        benchmark::DoNotOptimize(DialogManager::getInstance()->createConfigDialog(stage.layer));
        state.PauseTiming();
        stage.close(DialogManager::CONFIG_LAYER);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenConfigDialog)->Arg(0)->Arg(1)->ArgName("layout_read_each_time")->Unit(benchmark::kMicrosecond);

// 100 awards in every state the list shows (about 80 listed).
void BM_OpenAwardListWith100Awards(benchmark::State& state) {
    DialogStage stage;
    GameManager* gm = GameManager::getInstance();
    for (int i = 0; i < 100; ++i) {
        AwardData* award = AwardData::create();
        award->no = 1000 + i;
        award->name = "アワード" + std::to_string(i);
        award->description = "第" + std::to_string(i % 8 + 1) + "章で条件を満たした";
        award->state = static_cast<AwardData::AwardStateType>(i % 10);
        gm->_awardList[1000 + i] = award;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(DialogManager::getInstance()->createAwardDialog(stage.layer));
        state.PauseTiming();
        stage.close(DialogManager::AWARD_LAYER);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAwardListWith100Awards)->Unit(benchmark::kMillisecond);

// The information dialog lays out the whole licence text (some 30,000
// letters) when it opens; drawing it must still fit a frame, as the scroll
// view clips what is out of sight.
void BM_OpenInfoDialog(benchmark::State& state) {
    DialogStage stage;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DialogManager::getInstance()->createInfoDialog(stage.layer));
        state.PauseTiming();
        stage.close(DialogManager::GAME_INFO_LAYER);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenInfoDialog)->Unit(benchmark::kMillisecond);

void BM_InfoDialogFrame(benchmark::State& state) {
    DialogStage stage;
    std::unique_ptr<vq::SdlRenderer> renderer = vq::SdlRenderer::createOffscreen(640, 1136, nullptr);
    DialogManager::getInstance()->createInfoDialog(stage.layer);
    vq::Scene* scene = vq::Director::getInstance()->getRunningScene();
    auto frame = [&] {
        renderer->beginFrame(vq::Color4B::BLACK);
        scene->visit(renderer.get(), vq::AffineTransform::IDENTITY);
        renderer->endFrame();
    };
    frame(); // uploads
    for (auto _ : state) {
        frame();
    }
    state.counters["draw_calls"] = static_cast<double>(renderer->getDrawCallCount());
    stage.close(DialogManager::GAME_INFO_LAYER);
    frame();
}
BENCHMARK(BM_InfoDialogFrame)->Unit(benchmark::kMillisecond);

} // namespace

// The host bridge: what one analytics event costs the frame that sends it,
// and how long a share takes from the tap to the share sheet (capture, JPEG
// file, hand-over to the host) at the phone's design size.

#include "engine/audio/AudioSystem.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "foundation/GameManager.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"
#include "services/NativeBridge.h"
#include "services/desktop/AnalyticsLog.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of its own below the system's temporary folder, removed at the end.
struct ScratchFolder {
    std::string path;
    std::string previousWritable = vq::FileUtils::getInstance()->getWritablePath();
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "velquor-bench-XXXXXX").string();
        path = std::string(mkdtemp(pattern.data())) + "/";
        vq::FileUtils::getInstance()->setWritablePath(path);
        vq::setLogQuiet(true);
    }
    ~ScratchFolder() {
        vq::setLogQuiet(false);
        vq::FileUtils::getInstance()->setWritablePath(previousWritable);
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_SendAnalyticsEvent(benchmark::State& state) {
    ScratchFolder folder;
    AnalyticsHelper::initAnalytics();
    for (auto _ : state) {
        AnalyticsHelper::sendAnalyticsEvent("GameScene", "2章開発", "クリア", "2章", 0);
    }
    AnalyticsHelper::endAnalytics();
}
BENCHMARK(BM_SendAnalyticsEvent);

void BM_AnalyticsLineFormat(benchmark::State& state) {
    PlatformEx::AnalyticsRecord record;
    record.time = 1798092930;
    record.session = "0123456789abcdef";
    record.type = "event";
    record.screen = "GameScene";
    record.category = "2章開発";
    record.action = "クリア";
    record.label = "2章";
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlatformEx::AnalyticsLog::formatLine(record));
    }
}
BENCHMARK(BM_AnalyticsLineFormat);

// Counts the share sheets the core opens.
class CountingHost : public PlatformEx::BridgeHost {
public:
    void setEnableAd(bool) override {}
    void setEnableRectangleAd(bool) override {}
    void showRewardedVideoAds() override {}
    void openStorePage(const char*) override {}
    void openShareDialog(const char*, const char*) override { ++shares; }
    int shares = 0;
};

// From openShareDialog to the host's share sheet: the frame that draws the
// capture, the JPEG written, the answer on the next frame. range(0) = 1 also
// keeps the share as the desktop host does (picture copied, text written).
void BM_CaptureToShare(benchmark::State& state) {
    ScratchFolder folder;
    vq::AutoreleasePool::Scope pool;
    vq::AudioSystem::startNull();
    std::unique_ptr<vq::SdlRenderer> renderer = vq::SdlRenderer::createOffscreen(640, 1136, nullptr);
    vq::Director* director = vq::Director::getInstance();
    director->setRenderer(renderer.get());
    vq::Scene* scene = vq::Scene::create();
    vq::FileUtils::getInstance()->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR);
    vq::Sprite* title = vq::Sprite::create("images/16-9/title/title_bg.png");
    if (title) {
        title->setAnchorPoint(vq::Vec2::ZERO);
        scene->addChild(title);
    }
    director->runWithScene(scene);
    director->mainLoop(1.0f / 30);

    CountingHost counting;
    const bool desktop = state.range(0) == 1;
    PlatformEx::BridgeHost* previous = PlatformEx::NativeBridge::setHost(desktop ? nullptr : &counting);
    GameManager* gm = GameManager::getInstance();
    // Taps within the settle time of a share are the same request: each round waits it out untimed.
    const int settleFrames = static_cast<int>(GameManager::SHARE_SETTLE_TIME / director->getAnimationInterval()) + 1;
    for (auto _ : state) {
        gm->openShareDialog("アワード収集率 42%");
        while (gm->getIsCapturing()) {
            director->mainLoop(1.0f / 30);
        }
        state.PauseTiming();
        for (int i = 0; i < settleFrames; ++i) {
            director->mainLoop(1.0f / 30);
        }
        state.ResumeTiming();
    }
    if (!desktop && counting.shares != static_cast<int>(state.iterations())) {
        state.SkipWithError("a share did not reach the host");
    }
    PlatformEx::NativeBridge::setHost(previous);
    director->reset();
    director->setRenderer(nullptr);
    GameManager::deleteInstance();
    AudioManager::deleteInstance();
    vq::AudioSystem::shutdown();
}
BENCHMARK(BM_CaptureToShare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

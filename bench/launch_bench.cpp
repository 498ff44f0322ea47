// The launch work that does not depend on drawing: reading the three master
// data files into a fresh registry, and the save step of a first launch
// (a fresh common save written to an empty folder, slot 1 read).

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// FileUtils is shared by the whole process, so each benchmark sets the root itself. The purge
// follows so that paths found under an earlier root are not used again.
void useAssets() {
    vq::FileUtils::getInstance()->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR);
    vq::FileUtils::getInstance()->purgeCachedEntries();
}

void BM_MasterDataRead(benchmark::State& state) {
    useAssets();
    vq::setLogQuiet(true);
    for (auto _ : state) {
        // A pool for each round releases the autoreleased objects of that round instead of letting
        // them pile up over the run.
        vq::AutoreleasePool::Scope pool;
        GameManager* gm = GameManager::getInstance();
        benchmark::DoNotOptimize(gm->readCharactersFile());
        benchmark::DoNotOptimize(gm->readSettingsFile());
        benchmark::DoNotOptimize(gm->readAwardsFile());
        // Without this the next round would read into a registry that is already filled. The
        // teardown is part of the measured time.
        GameManager::deleteInstance();
    }
    vq::setLogQuiet(false);
}
BENCHMARK(BM_MasterDataRead)->Unit(benchmark::kMicrosecond);

void BM_FirstLaunchSaves(benchmark::State& state) {
    useAssets();
    vq::setLogQuiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "velquor-bench-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = pattern + "/";
    const std::string previous = vq::FileUtils::getInstance()->getWritablePath();
    vq::FileUtils::getInstance()->setWritablePath(folder);
    for (auto _ : state) {
        state.PauseTiming();
        // With the save folder gone, readCommonData finds no file and the writing branch below is
        // taken in every round.
        std::filesystem::remove_all(folder + "save");
        state.ResumeTiming();
        vq::AutoreleasePool::Scope pool;
        SaveManager* saves = SaveManager::getInstance();
        if (!saves->readCommonData()) {
            saves->writeCommonData();
        }
        saves->setInstanceFromCommonData();
        saves->setSaveDataNo(1);
        saves->readSaveData();
        // Both singletons go, so the next round cannot reuse data still in memory.
        SaveManager::deleteInstance();
        GameManager::deleteInstance();
    }
    // The shared path is restored before its folder is deleted.
    vq::FileUtils::getInstance()->setWritablePath(previous);
    std::filesystem::remove_all(folder);
    vq::setLogQuiet(false);
}
BENCHMARK(BM_FirstLaunchSaves)->Unit(benchmark::kMicrosecond);

} // namespace

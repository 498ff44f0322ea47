/*
 * Sets up a playable game state by pointing process-wide singletons (files, audio, saves,
 * director) at the sample assets and a fresh temporary folder. The constructor first writes a save
 * to disk, then loads it back through the application delegate's own loading steps, and only then
 * hands the director an offscreen renderer. Scenes are left to the caller to start. The destructor
 * takes the shared state down again and deletes the folder.
 */
#pragma once

// The sample game on the offscreen renderer, for the benchmarks that run its
// scenes: the assets, a writable folder of its own, and saves of a player who
// stands at a given scene type with every sample chapter opened.

#include "engine/audio/AudioSystem.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/LayoutLoader.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace benchgame {

class Launcher : public AppDelegate {
public:
    using AppDelegate::loadMasterData;
    using AppDelegate::loadSaveData;
};

const std::map<int, int> kEverything = {{101, 9}, {102, 9}, {103, 9}, {191, 9}, {201, 9}, {202, 9}, {203, 9},
                                        {221, 9}, {222, 9}, {223, 9}, {291, 9}, {292, 2}, {301, 9}, {302, 9},
                                        {303, 4}, {391, 9}, {392, 9}, {401, 2}, {491, 9}};

// Keep one instance alive at a time: a second one would redirect the same singletons, and
// whichever is destroyed first would reset them for both.
struct SampleGame {
    // Ends in a slash, so names are appended directly. Empty if the temporary folder could not be
    // made; the destructor then neither copies nor deletes.
    std::string folder;
    std::string keep;
    // The director gets only the raw pointer. The destructor's body resets the director before
    // this member is destroyed.
    std::unique_ptr<vq::SdlRenderer> renderer;

    explicit SampleGame(SaveData::SceneType sceneType, int novelSceneNo = 901) {
        vq::setLogQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "velquor-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so on success pattern already holds the real folder
        // name when the slash is added.
        folder = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
        // bench/window-cpu takes these saves into a window: VELQUOR_BENCH_KEEP_SAVES=DIR keeps a copy.
        keep = std::getenv("VELQUOR_BENCH_KEEP_SAVES") ? std::getenv("VELQUOR_BENCH_KEEP_SAVES") : "";
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR);
        files->setSearchResolutionsOrder({"images/16-9"});
        files->setSearchPaths({"images/16-9", "images"});
        files->setWritablePath(folder);
        files->purgeCachedEntries();
        vq::AudioSystem::startNull();
        // The same 640 x 1136 as the renderer created below; change both together.
        AppDelegate::_designResolutionSize = vq::Size(640, 1136);
        {
            vq::AutoreleasePool::Scope pool;
            SaveManager* saves = SaveManager::getInstance();
            saves->writeCommonData();
            saves->getSaveCommonData()->ChapterUnlockedList = kEverything;
            saves->setSaveData(SaveData::create());
            saves->getSaveData()->setEndSceneType(sceneType);
            saves->getSaveData()->setPlayingChapter(1);
            saves->getSaveData()->setPlayingNovelSceneNo(novelSceneNo);
            saves->writeCommonData();
            saves->writeSaveData();
            // Drops the instance that wrote the saves, so the loading below works from the files
            // and not from its memory.
            SaveManager::deleteInstance();
            Launcher launcher;
            launcher.loadMasterData();
            launcher.loadSaveData();
        }
        renderer = vq::SdlRenderer::createOffscreen(640, 1136, nullptr);
        vq::Director::getInstance()->setRenderer(renderer.get());
    }
    SampleGame(const SampleGame&) = delete;
    SampleGame& operator=(const SampleGame&) = delete;
    ~SampleGame() {
        // Comes first, while the managers and caches the scenes use still exist.
        vq::Director::getInstance()->reset();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
        vq::AudioSystem::shutdown();
        vq::ui::LayoutLoader::purgeCache();
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::TextureCache::getInstance()->removeAllTextures();
        if (!folder.empty()) {
            std::error_code ec;
            if (!keep.empty()) {
                // Must run before the folder is removed. A failed copy lands in ec instead of
                // throwing out of the destructor.
                std::filesystem::copy(folder + "save", keep + "/save",
                                      std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::overwrite_existing,
                                      ec);
            }
            std::filesystem::remove_all(folder);
        }
        vq::setLogQuiet(false);
    }

    // The layer of the running scene, "" while a transition runs.
    static std::string runningName() {
        vq::Scene* running = vq::Director::getInstance()->getRunningScene();
        // A running transition is itself the running scene, hence the cast; the last test protects
        // front() below.
        if (!running || dynamic_cast<vq::TransitionScene*>(running) || running->getChildren().empty()) {
            return "";
        }
        // Only the first child counts, so the layer must be added to its scene before anything
        // else.
        return running->getChildren().front()->getName();
    }
};

} // namespace benchgame

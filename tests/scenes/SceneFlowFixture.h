#pragma once

// The game's own assets and master data, saves prepared in a folder of the
// test's own, and the launch's loading of them; then the big scenes run frame
// by frame on the director without a window, with taps and keys sent as the
// platform sends them.

#include "engine/audio/AudioSystem.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "scenes/LoadingScene.h"
#include "services/AudioManager.h"
#include "story/script/ScriptManager.h"
#include "support/TempDir.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace scenetest {

// The launch steps that read the data files and the saves, without a view.
class LaunchSteps : public AppDelegate {
public:
    using AppDelegate::loadMasterData;
    using AppDelegate::loadSaveData;
};

class SceneFlow : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        vq::FileUtils* files = vq::FileUtils::getInstance();
        _previousRoot = files->getDefaultResourceRootPath();
        _previousWritable = files->getWritablePath();
        files->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR);
        files->setSearchResolutionsOrder({"images/16-9"});
        files->setSearchPaths({"images/16-9", "images"});
        files->setWritablePath(_data.path());
        files->purgeCachedEntries();
        vq::Director::getInstance()->reset();
        vq::AudioSystem::startNull();
        AppDelegate::_is43 = false;
        AppDelegate::_imagesPath = "images/16-9";
        AppDelegate::_designResolutionSize = vq::Size(640, 1136);
    }

    void TearDown() override {
        vq::Director::getInstance()->reset();
        _pool.reset();
        DialogManager::deleteInstance();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
        ScriptManager::deleteInstance();
        vq::AudioSystem::shutdown();
        vq::ui::LayoutLoader::purgeCache();
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        AppDelegate::_is43 = false;
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setDefaultResourceRootPath(_previousRoot);
        files->setWritablePath(_previousWritable);
        files->setSearchPaths({});
        files->setSearchResolutionsOrder({});
        files->purgeCachedEntries();
    }

    // Writes both saves as a player who stands where `fill` puts the records
    // (the common record starts as a first launch makes it), then forgets them.
    void prepareSaves(const std::function<void(SaveCommonData&, SaveData&)>& fill) {
        SaveManager* saves = SaveManager::getInstance();
        saves->writeCommonData();
        saves->setSaveData(SaveData::create());
        fill(*saves->getSaveCommonData(), *saves->getSaveData());
        saves->writeCommonData();
        saves->writeSaveData();
        SaveManager::deleteInstance();
    }

    // The launch: master data, then the saves into the registry.
    void launch() {
        LaunchSteps app;
        app.loadMasterData();
        app.loadSaveData();
    }

    // What a later launch reads back from the disk.
    struct OnDisk {
        vq::RefPtr<SaveCommonData> common;
        vq::RefPtr<SaveData> slot;
    };
    OnDisk readBack() {
        SaveManager* live = SaveManager::getInstance();
        vq::RefPtr<SaveCommonData> keepCommon = live->getSaveCommonData();
        vq::RefPtr<SaveData> keepSlot = live->getSaveData();
        // A second manager would be the same singleton: read into fresh records and put the live ones back.
        live->setSaveCommonData(SaveCommonData::create());
        live->setSaveData(SaveData::create());
        OnDisk disk;
        live->readCommonData();
        live->readSaveData();
        disk.common = live->getSaveCommonData();
        disk.slot = live->getSaveData();
        live->setSaveCommonData(keepCommon.get());
        live->setSaveData(keepSlot.get());
        return disk;
    }

    void run(vq::Scene* scene) { vq::Director::getInstance()->runWithScene(scene); }

    // One frame; while a loading scene waits for its preparation thread the
    // frame also gives that thread a moment, as real frames would.
    void frame() {
        vq::Director* director = vq::Director::getInstance();
        director->mainLoop(kFrame);
        if (LoadingScene* loading = runningLayer<LoadingScene>(LoadingScene::LAYER_NAME)) {
            if (loading->getNextSceneObj() && !loading->getIsEndLoadScene()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        noteScene();
    }
    void frames(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            frame();
        }
    }
    // Frames until the condition holds; false after the limit.
    bool runUntil(const std::function<bool()>& condition, float limitSeconds = 20.0f) {
        for (int i = 0; i < static_cast<int>(limitSeconds / kFrame); ++i) {
            if (condition()) {
                return true;
            }
            frame();
        }
        return condition();
    }

    // The main layer of the scene on screen (not during a transition).
    template <typename T = vq::Node>
    static T* runningLayer(const std::string& name) {
        vq::Scene* running = vq::Director::getInstance()->getRunningScene();
        if (!running || dynamic_cast<vq::TransitionScene*>(running)) {
            return nullptr;
        }
        return dynamic_cast<T*>(running->getChildByName(name));
    }
    // The name of the running scene's main layer; "" during a transition.
    static std::string runningName() {
        vq::Scene* running = vq::Director::getInstance()->getRunningScene();
        if (!running || dynamic_cast<vq::TransitionScene*>(running) || running->getChildren().empty()) {
            return "";
        }
        return running->getChildren().front()->getName();
    }

    // A tap on the middle of a node, as the platform sends it.
    static void tap(const vq::Vec2& point) {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(vq::TouchPhase::BEGAN, 0, point);
        events->dispatchTouch(vq::TouchPhase::ENDED, 0, point);
    }
    static void tap(vq::Node* node) {
        ASSERT_NE(node, nullptr);
        const vq::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(vq::Vec2(size.width / 2, size.height / 2)));
    }
    static void pressBack() {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(vq::KeyCode::KEY_BACK, true);
        events->dispatchKey(vq::KeyCode::KEY_BACK, false);
    }

    // The scenes that were on screen, in order, each once per stay.
    std::vector<std::string> _shown;

    vqtest::TempDir _data;
    std::optional<vq::AutoreleasePool::Scope> _pool{std::in_place};

private:
    void noteScene() {
        const std::string name = runningName();
        if (!name.empty() && (_shown.empty() || _shown.back() != name)) {
            _shown.push_back(name);
        }
    }

    std::string _previousRoot;
    std::string _previousWritable;
};

} // namespace scenetest

#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "services/AudioManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace audiotest {

// Only here to tell the manager which platform it runs on.
class PlatformApp : public vq::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A fresh AudioManager on the recording null back-end, with the audio
// fixtures as the asset root. Frames run through the director, so the fade
// is stepped by the scheduler as in the game and finish callbacks arrive
// through the main-thread queue.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = vq::FileUtils::getInstance();
        savedRoot = files->getDefaultResourceRootPath();
        savedPaths = files->getSearchPaths();
        savedPaths.erase(savedPaths.begin()); // the root comes back by itself
        useRoot(VELQUOR_FIXTURES_DIR "/audio/");
        vq::Director::getInstance()->getScheduler()->clearMainThreadQueue();
        backend = vq::AudioSystem::startNull();
        manager = AudioManager::getInstance();
    }
    void TearDown() override {
        AudioManager::deleteInstance();
        vq::AudioSystem::shutdown();
        vq::Director::getInstance()->getScheduler()->clearMainThreadQueue();
        files->setDefaultResourceRootPath(savedRoot);
        files->setSearchPaths(savedPaths);
        files->purgeCachedEntries();
    }
    void useRoot(const std::string& root) {
        files->setDefaultResourceRootPath(root);
        files->setSearchPaths({});
        files->purgeCachedEntries();
    }
    void readFixtureList() { ASSERT_TRUE(manager->readAudioListFile("data/audio.json")); }
    // One frame of the game.
    void frame(float dt) { vq::Director::getInstance()->mainLoop(dt); }

    vq::NullTrackPlayer& tracks() { return backend->tracks(); }
    vq::NullSimplePlayer& simple() { return backend->simple(); }
    std::string dump() const { return backend->tracks().getLog().dump(); }

    vqtest::LogCapture quiet; // the list's text and the not-found lines stay out of the test output
    PlatformApp app;
    vq::FileUtils* files = nullptr;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
    vq::NullAudioBackend* backend = nullptr;
    AudioManager* manager = nullptr;
};

} // namespace audiotest

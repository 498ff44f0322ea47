#pragma once

// Shared by the host bridge tests: a host that records the bridge's calls,
// and a stage for frames drawn offscreen into a temporary writable folder.

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "foundation/GameManager.h"
#include "services/AudioManager.h"
#include "services/NativeBridge.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/ScreenNotice.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace hosttest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The local time the desktop host names kept shares after.
inline std::string localStamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

class RecordingHost : public PlatformEx::BridgeHost {
public:
    void setEnableAd(bool enable) override { calls.push_back(std::string("setEnableAd ") + (enable ? "on" : "off")); }
    void setEnableRectangleAd(bool enable) override {
        calls.push_back(std::string("setEnableRectangleAd ") + (enable ? "on" : "off"));
    }
    void showRewardedVideoAds() override { calls.push_back("showRewardedVideoAds"); }
    void openStorePage(const char* link) override { calls.push_back(std::string("openStorePage ") + link); }
    void openShareDialog(const char* text, const char* imagePath) override {
        calls.push_back(std::string("openShareDialog ") + text);
        images.push_back(imagePath);
    }

    std::vector<std::string> calls;
    std::vector<std::string> images;
};

// The director drawing into an offscreen frame of the design size, a plain
// scene running, the writable folder in a temporary folder, the null sound
// back-end and the sample game's audio list.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenNotice::listen(); // the host's notices reach the screen, as in the game
        vq::FileUtils* files = vq::FileUtils::getInstance();
        _previousWritable = files->getWritablePath();
        _previousRoot = files->getDefaultResourceRootPath();
        files->setWritablePath(data.path());
        files->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR);
        files->purgeCachedEntries();
        audio = vq::AudioSystem::startNull();
        AudioManager::getInstance()->readAudioListFile("data/audio.json");
        renderer = vq::SdlRenderer::createOffscreen(kWidth, kHeight, nullptr);
        ASSERT_NE(renderer, nullptr);
        vq::Director* director = vq::Director::getInstance();
        director->setRenderer(renderer.get());
        scene = vq::Scene::create();
        director->runWithScene(scene);
        frame();
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_NONE;
    }
    void TearDown() override {
        vq::Director* director = vq::Director::getInstance();
        director->reset();
        director->setRenderer(nullptr);
        director->getScheduler()->clearMainThreadQueue();
        renderer.reset();
        vq::TextureCache::getInstance()->removeAllTextures();
        AudioManager::deleteInstance();
        vq::AudioSystem::shutdown();
        GameManager::deleteInstance();
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_NONE;
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setWritablePath(_previousWritable);
        files->setDefaultResourceRootPath(_previousRoot);
        files->purgeCachedEntries();
    }

    // One frame of the game at 30 frames a second.
    void frame() { vq::Director::getInstance()->mainLoop(1.0f / 30); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 1136;

    vqtest::LogCapture log; // also keeps the audio list's echo out of the output
    vqtest::TempDir data;
    vq::NullAudioBackend* audio = nullptr;
    std::unique_ptr<vq::SdlRenderer> renderer;
    vq::Scene* scene = nullptr;

private:
    std::string _previousWritable;
    std::string _previousRoot;
};

// Installs a host for the test's lifetime.
class HostInstalled {
public:
    explicit HostInstalled(PlatformEx::BridgeHost* host) : _previous(PlatformEx::NativeBridge::setHost(host)) {}
    ~HostInstalled() { PlatformEx::NativeBridge::setHost(_previous); }
    HostInstalled(const HostInstalled&) = delete;
    HostInstalled& operator=(const HostInstalled&) = delete;

private:
    PlatformEx::BridgeHost* _previous;
};

} // namespace hosttest

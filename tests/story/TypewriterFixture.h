#pragma once

// A story part played headless for the typewriter and backlog tests: the
// sample game's layouts and master data, fresh save records in a folder of the
// test's own, the null audio back-end, and a scene script the test writes.
// Frames are a hundredth of a second, so message times are whole frames.

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/SeekNode.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/NovelScene.h"
#include "story/script/ScriptActions.h"
#include "story/script/ScriptManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace typewritertest {

constexpr float FRAME = 0.01f;
constexpr int SCENE_NO = 990;

class PlatformApp : public vq::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// One event of the script a test writes: the command and its arguments.
struct Event {
    std::string command;
    std::vector<std::string> args;
};

inline std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = vq::FileUtils::getInstance();
        savedRoot = files->getDefaultResourceRootPath();
        savedWritable = files->getWritablePath();
        savedDesign = AppDelegate::_designResolutionSize;
        AppDelegate::_designResolutionSize = vq::Size(640, 1136);
        // The test's folder first (its scene script), then the sample game.
        files->setDefaultResourceRootPath(folder.path());
        files->setSearchResolutionsOrder({"images/16-9"});
        files->setSearchPaths(
            {VELQUOR_ASSETS_DIR "/", VELQUOR_ASSETS_DIR "/images/16-9/", VELQUOR_ASSETS_DIR "/images/"});
        files->setWritablePath(saves.path());
        files->purgeCachedEntries();
        vq::ui::LayoutLoader::purgeCache();
        vq::Director::getInstance()->getScheduler()->clearMainThreadQueue();
        backend = vq::AudioSystem::startNull();
        AudioManager::getInstance()->readAudioListFile("data/audio.json");
        GameManager* game = GameManager::getInstance();
        game->readCharactersFile();
        game->readSettingsFile();
        ScriptManager::getInstance()->setCharacterData(game->_characterList);
        SaveManager::getInstance()->setSaveCommonData(SaveCommonData::create());
        SaveManager::getInstance()->setSaveData(SaveData::create());
    }

    void TearDown() override {
        vq::Director::getInstance()->reset();
        vq::Director::getInstance()->getScheduler()->clearMainThreadQueue();
        pool.reset();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
        ScriptActions::deleteInstance();
        ScriptManager::deleteInstance();
        vq::AudioSystem::shutdown();
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::ui::LayoutLoader::purgeCache();
        AppDelegate::_designResolutionSize = savedDesign;
        files->setDefaultResourceRootPath(savedRoot);
        files->setWritablePath(savedWritable);
        files->setSearchPaths({});
        files->setSearchResolutionsOrder({});
        files->purgeCachedEntries();
    }

    void writeScene(const std::vector<Event>& events) {
        std::string text =
            "{ \"SceneNo\": " + std::to_string(SCENE_NO) + ", \"InitBg\": \"office_day.png\", \"Events\": [";
        for (size_t i = 0; i < events.size(); ++i) {
            text += i ? ",\n" : "\n";
            text += "{ \"Command\": " + quoted(events[i].command) + ", \"Args\": [";
            for (size_t a = 0; a < events[i].args.size(); ++a) {
                text += (a ? ", " : "") + quoted(events[i].args[a]);
            }
            text += "] }";
        }
        text += "\n] }";
        char name[32];
        std::snprintf(name, sizeof name, "scenes/scene%03d.json", SCENE_NO);
        folder.write(name, text);
        files->purgeCachedEntries();
    }

    // Creates, prepares and shows the scene; its first event has played when this returns.
    NovelScene* start(const std::vector<Event>& events) {
        writeScene(events);
        SaveManager::getInstance()->getSaveData()->setPlayingNovelSceneNo(SCENE_NO);
        vq::Scene* scene = NovelScene::createScene();
        novel = scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME);
        novel->asyncLoadScenes();
        vq::Director::getInstance()->runWithScene(scene);
        frame();
        return novel;
    }
    // A scene whose first event is a talk with the message (and the speed and voice when given).
    NovelScene* talk(const std::string& message, const std::string& speed = "", const std::string& voice = "-",
                     const std::string& speaker = "") {
        return start({{"talkwin", {"true", "0", "0", "false"}},
                      {"talk", {speaker, message, voice, speed}},
                      {"talk", {"", "次のメッセージ", "-", "0"}}});
    }

    static void frame() { vq::Director::getInstance()->mainLoop(FRAME); }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    void tap() {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(vq::TouchPhase::BEGAN, 0, vq::Vec2(320, 700));
        events->dispatchTouch(vq::TouchPhase::ENDED, 0, vq::Vec2(320, 700));
    }
    void backKey() {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(vq::KeyCode::KEY_BACK, true);
        events->dispatchKey(vq::KeyCode::KEY_BACK, false);
    }
    vq::Label* label() const { return novel->getLabelMessage(); }
    std::string shownText() const { return label() ? label()->getString() : ""; }
    vq::Node* node(const std::string& name) const { return vq::ui::seekNodeByName(novel->getMainNode(), name); }
    std::vector<vq::AudioCall> plays() const { return backend->tracks().getLog().getCalls("play"); }
    // How many effects or voices of that file have played.
    int played(const std::string& key) const {
        int count = 0;
        for (const vq::AudioCall& call : plays()) {
            count += call.file.find(key) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    vqtest::LogCapture log;
    PlatformApp app;
    vqtest::TempDir folder;
    vqtest::TempDir saves;
    vq::FileUtils* files = nullptr;
    vq::NullAudioBackend* backend = nullptr;
    std::string savedRoot;
    std::string savedWritable;
    vq::Size savedDesign;
    NovelScene* novel = nullptr;
    std::optional<vq::AutoreleasePool::Scope> pool{std::in_place};
};

} // namespace typewritertest

#pragma once

// A story part played headless: the sample game's assets and master data, a
// fresh pair of save records in a folder of the test's own, the null audio
// back-end, and scene scripts written by the test (or read from
// tests/fixtures/story/scenes). Frames run through the director at 60 per
// second, so timed effects play exactly as in the game.

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutLoader.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/NovelScene.h"
#include "story/script/ScriptManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace storytest {

class PlatformApp : public vq::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// One event of a script written by a test.
struct Ev {
    std::string command;
    std::vector<std::string> args;
};

inline std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

class NovelSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        files = vq::FileUtils::getInstance();
        savedRoot = files->getDefaultResourceRootPath();
        savedWritable = files->getWritablePath();
        // The test's own folder is the root, so a test can put a layout of its
        // own in front of the sample game's; the sample assets come next.
        files->setDefaultResourceRootPath(root.path());
        files->setSearchResolutionsOrder({"images/16-9"});
        files->setSearchPaths({VELQUOR_ASSETS_DIR "/", VELQUOR_FIXTURES_DIR "/story/", VELQUOR_ASSETS_DIR "/images/16-9/",
                               VELQUOR_ASSETS_DIR "/images/"});
        files->setWritablePath(data.path());
        files->purgeCachedEntries();
        vq::ui::LayoutLoader::purgeCache();
        vq::Director::getInstance()->getScheduler()->clearMainThreadQueue();
        backend = vq::AudioSystem::startNull();
        AudioManager::getInstance()->readAudioListFile("data/audio.json");
        GameManager* game = GameManager::getInstance();
        game->readCharactersFile();
        game->readSettingsFile();
        ScriptManager::getInstance()->setCharacterData(game->_characterList);
        SaveManager* saves = SaveManager::getInstance();
        saves->setSaveCommonData(SaveCommonData::create());
        saves->setSaveData(SaveData::create());
    }

    void TearDown() override {
        vq::Director::getInstance()->reset();
        vq::Director::getInstance()->getScheduler()->clearMainThreadQueue();
        pool.reset();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
        ScriptManager::deleteInstance();
        vq::AudioSystem::shutdown();
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::ui::LayoutLoader::purgeCache();
        files->setDefaultResourceRootPath(savedRoot);
        files->setWritablePath(savedWritable);
        files->setSearchPaths({});
        files->setSearchResolutionsOrder({});
        files->purgeCachedEntries();
    }

    // Writes scenes/sceneNNN.json into the test's folder.
    void writeScene(int sceneNo, const std::vector<Ev>& events, const std::string& initBg = "office_day.png") {
        std::string text = "{ \"SceneNo\": " + std::to_string(sceneNo) + ", \"InitBg\": " + jsonString(initBg) +
                           ", \"Events\": [";
        for (size_t i = 0; i < events.size(); ++i) {
            text += i ? ",\n" : "\n";
            text += "{ \"Command\": " + jsonString(events[i].command) + ", \"Args\": [";
            for (size_t a = 0; a < events[i].args.size(); ++a) {
                text += (a ? ", " : "") + jsonString(events[i].args[a]);
            }
            text += "] }";
        }
        text += "\n] }";
        char name[32];
        std::snprintf(name, sizeof name, "scenes/scene%03d.json", sceneNo);
        root.write(name, text);
        files->purgeCachedEntries();
    }

    // Creates the scene the slot save names, prepares it and shows it; the
    // first event has played when this returns.
    NovelScene* start(int sceneNo, const std::string& point = "") {
        SaveData* slot = SaveManager::getInstance()->getSaveData();
        slot->setPlayingNovelSceneNo(sceneNo);
        slot->setPlayingNovelPoint(point);
        vq::Scene* scene = NovelScene::createScene();
        auto* layer = scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME);
        layer->asyncLoadScenes();
        vq::Director::getInstance()->runWithScene(scene);
        frame();
        return layer;
    }

    void frame(float dt = kFrame) { vq::Director::getInstance()->mainLoop(dt); }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) {
            frame();
        }
    }
    // Lets the message on screen finish typing (a few seconds at most).
    void untilShown(NovelScene* novel) {
        for (int i = 0; i < 600 && novel->getTextProcess() != NovelScene::TEXT_DONE; ++i) {
            frame();
        }
    }
    // A tap that begins and ends at a design point (on the stage by default).
    void tap(float x = 320, float y = 600) {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(vq::TouchPhase::BEGAN, 0, vq::Vec2(x, y));
        events->dispatchTouch(vq::TouchPhase::ENDED, 0, vq::Vec2(x, y));
        frame();
    }
    void backKey() {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(vq::KeyCode::KEY_BACK, true);
        events->dispatchKey(vq::KeyCode::KEY_BACK, false);
        frame();
    }
    // Taps a node by its name, under the layer's dialogs or on its stage.
    void tapNamed(vq::Node* under, const std::string& name) {
        vq::Node* target = vq::ui::seekNodeByName(under, name);
        ASSERT_NE(target, nullptr) << name;
        const vq::Vec2 at = target->convertToWorldSpaceAR(vq::Vec2::ZERO);
        tap(at.x, at.y);
    }
    // Answers the open message box of the scene with its button.
    void answerDialog(NovelScene* novel, const std::string& button) {
        vq::Node* dialog = novel->getChildByName("DialogLayer");
        ASSERT_NE(dialog, nullptr);
        run(0.5f); // let it come in
        tapNamed(dialog, button);
    }
    static NovelScene* runningNovel() {
        vq::Scene* scene = vq::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME) : nullptr;
    }
    static vq::Node* node(NovelScene* novel, const std::string& name) {
        return vq::ui::seekNodeByName(novel->getMainNode(), name);
    }
    static GameManager* game() { return GameManager::getInstance(); }
    static SaveData* slot() { return SaveManager::getInstance()->getSaveData(); }

    vqtest::LogCapture log;
    PlatformApp app;
    vqtest::TempDir root;
    vqtest::TempDir data;
    vq::FileUtils* files = nullptr;
    vq::NullAudioBackend* backend = nullptr;
    std::string savedRoot;
    std::string savedWritable;
    std::optional<vq::AutoreleasePool::Scope> pool{std::in_place};
};

} // namespace storytest

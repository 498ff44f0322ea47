/*
 * Runs the game screen headless by pointing the engine's process-wide singletons at the sample
 * assets and a temporary save folder, then driving the director by hand. A test sets chapter and
 * story variables on GameManager first, calls open(), and from there alternates input with
 * frames(), because time passes only when a test steps it. Since the singletons outlive a single
 * test, TearDown deletes or restores what SetUp and the test changed. The scene pointer owns
 * nothing: it has to be cleared whenever the director drops or replaces the scene it points into.
 */
#pragma once

// The development screen with the sample game's assets, a fresh registry,
// saves in a folder of the test's own, a clock of the test's own and an
// offscreen 640 x 1136 frame, stepped by hand one frame at a time.

#include "engine/audio/AudioSystem.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/HeadlessView.h"
#include "engine/platform/desktop/InputRouter.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "foundation/GameManager.h"
#include "game/GameScene.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/script/ScriptManager.h"
#include "support/TempDir.h"
#include "ui/DialogManager.h"
#include "engine/ui/SeekNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace gametest {

// Seconds, moved only by the tests. Being inline, it is one variable across all test sources that
// include this header, so SetUp puts it back to the same start.
inline long long g_now = 1'800'000'000;
inline long long testClock() { return g_now; }

class GameSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    // Paths and clock come first, because the registry files and the audio list read below are
    // looked up through them. The old paths are kept for TearDown.
    void SetUp() override {
        vq::FileUtils* files = vq::FileUtils::getInstance();
        _previousRoot = files->getDefaultResourceRootPath();
        _previousWritable = files->getWritablePath();
        files->setDefaultResourceRootPath(VELQUOR_ASSETS_DIR);
        files->setWritablePath(_data.path());
        files->setSearchPaths({"images"});
        files->purgeCachedEntries();
        g_now = 1'800'000'000;
        GameScene::_nowTime = &testClock;
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_NONE;

        GameManager* gm = GameManager::getInstance();
        gm->readCharactersFile();
        gm->readSettingsFile();
        gm->readAwardsFile();
        AudioManager::getInstance()->readAudioListFile("data/audio.json");
        // The hero starts with six tasks on the desk, so a test can hand some over at once; one
        // hand-off leaves five.
        if (CharacterData* hero = gm->getCharacter(1)) {
            hero->setTask(6);
            hero->setNowTaskProcess(100);
        }
        // A fatal failure here skips the test body, but TearDown still runs and must cope with a
        // null renderer.
        renderer = vq::SdlRenderer::createOffscreen(640, 1136, nullptr);
        ASSERT_NE(renderer, nullptr);
        vq::Director::getInstance()->setRenderer(renderer.get());
    }

    // The order matters: scene and view go while the renderer still exists, then the autorelease
    // scope ends, then the caches are emptied, and only then is the renderer destroyed. The
    // managers follow, once no scene is left to call them.
    void TearDown() override {
        scene = nullptr;
        vq::Director::getInstance()->setView(nullptr);
        vq::Director::getInstance()->reset();
        vq::Director::getInstance()->setRenderer(nullptr);
        _pool.reset();
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::TextureCache::getInstance()->removeAllTextures();
        renderer.reset();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        DialogManager::deleteInstance();
        GameManager::deleteInstance();
        ScriptManager::deleteInstance();
        vq::AudioSystem::shutdown();
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_NONE;
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setDefaultResourceRootPath(_previousRoot);
        files->setWritablePath(_previousWritable);
        files->setSearchPaths({});
        files->purgeCachedEntries();
    }

    // The part of the registry's chapter opened as the loading scene opens it.
    GameScene* open() {
        vq::Scene* created = GameScene::createScene();
        scene = created->getChildByName<GameScene>(GameScene::LAYER_NAME);
        // A missing layer gives a null scene, which callers catch with ASSERT_NE on the result.
        if (scene) {
            scene->asyncLoadScenes();
        }
        vq::Director::getInstance()->runWithScene(created);
        // Two steps let the new scene take over and run before a test looks at it.
        frames(2);
        return scene;
    }

    // A chapter's part past its tutorials.
    GameScene* openPastTutorials(int chapter) {
        // Both variables at 1 mark the tutorials as seen. The whole list is replaced, so a test
        // that needs further story variables must set them itself and call open().
        GameManager::getInstance()->setChapterNo(chapter);
        GameManager::getInstance()->_vertsList = {{"tutorial1", 1}, {"tutorial2", 1}};
        return open();
    }

    // Drops the open scene and draws the next one on the 4:3 design (768 x 1024).
    void useSquareScreen() {
        // Call open() again afterwards. The reset drops the old scene, so the pointer is cleared
        // first and the dialog manager is deleted along with it.
        scene = nullptr;
        vq::Director* director = vq::Director::getInstance();
        director->reset();
        DialogManager::deleteInstance();
        _squareView = vq::HeadlessView::create("test", vq::Size(768, 1024));
        _squareView->setDesignResolutionSize(768, 1024, vq::ResolutionPolicy::SHOW_ALL);
        director->setView(_squareView.get());
        renderer = vq::SdlRenderer::createOffscreen(768, 1024, nullptr);
        director->setRenderer(renderer.get());
    }

    // Each step advances the game by 1/60 s, so frames(30) is half a second whatever the real time
    // taken.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            vq::Director::getInstance()->mainLoop(kFrame);
        }
    }

    static void touch(vq::TouchPhase phase, float x, float y) { vq::InputRouter::touch(phase, vq::Vec2(x, y)); }
    static void tap(float x, float y) { vq::InputRouter::tap(vq::Vec2(x, y)); }

    // Drags the desk's task onto a point, one frame per move.
    void drag(float x, float y) {
        // The start point (320, 330) lies on the desk's task. Moving in quarters, a drag to (110,
        // 747) passes (267.5, 434.25) first, so the screen sees real moves before the release.
        touch(vq::TouchPhase::BEGAN, 320, 330);
        frames(1);
        for (int i = 1; i <= 4; ++i) {
            touch(vq::TouchPhase::MOVED, 320 + (x - 320) * static_cast<float>(i) / 4,
                  330 + (y - 330) * static_cast<float>(i) / 4);
            frames(1);
        }
        touch(vq::TouchPhase::ENDED, x, y);
        frames(1);
    }

    // Sends press and release straight to the dispatcher with no frame between them; callers step
    // a frame themselves if the effect needs one.
    static void key(vq::KeyCode code) {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        vq::EventKeyboard down(code, true);
        events->dispatchEvent(&down);
        vq::EventKeyboard up(code, false);
        events->dispatchEvent(&up);
    }

    // The frame as the player sees it, written beside the build for a look.
    std::string screenshot(const std::string& name) {
        vq::Image pixels;
        EXPECT_TRUE(renderer->readPixels(pixels));
        const std::filesystem::path dir = std::filesystem::path(VELQUOR_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(pixels.saveToFile(path));
        return path;
    }

    // Taps a button of the message box open on the scene; false when there is none.
    bool pressDialogButton(const char* name) {
        // Looks the box up by name on the scene, so it depends on DialogManager attaching it
        // there. The button's position is in its parent's space and is converted before the tap.
        vq::Node* dialog = scene ? scene->getChildByName(DialogManager::DIALOG_LAYER) : nullptr;
        vq::Node* button = dialog ? vq::ui::seekNodeByName(dialog, name) : nullptr;
        if (!button || !button->getParent()) {
            return false;
        }
        frames(30); // the box has opened
        const vq::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        tap(at.x, at.y);
        frames(1);
        return true;
    }

    bool hasDialog() const { return scene && scene->getChildByName(DialogManager::DIALOG_LAYER) != nullptr; }

    static CharacterData* character(int no) { return GameManager::getInstance()->getCharacter(no); }

    // Reads the saves back as the next launch would.
    static void reloadSaves() {
        // Deleting the instance first forces the values to come from disk. Pointers taken earlier
        // from getSaveData() or getSaveCommonData() are dead afterwards.
        SaveManager::deleteInstance();
        SaveManager* saves = SaveManager::getInstance();
        saves->readCommonData();
        saves->setInstanceFromCommonData();
        saves->setSaveDataNo(1);
        saves->readSaveData();
    }

    vqtest::TempDir _data;
    std::unique_ptr<vq::SdlRenderer> renderer;
    GameScene* scene = nullptr;

private:
    vq::RefPtr<vq::HeadlessView> _squareView;
    std::string _previousRoot;
    std::string _previousWritable;
    // Declared optional so that TearDown can end the scope at its chosen point instead of leaving
    // it to the destructor.
    std::optional<vq::AutoreleasePool::Scope> _pool{std::in_place};
};

} // namespace gametest

// The whole game launched headless as `velquor --headless --scene N --input F`
// runs it: the warp opens the story scene at once in a save slot of its own,
// and scripted keys drive it (auto-advance carries the story on with no tap).
// Pictures go to build/.../story-shots/ to be looked at.

#include "engine/audio/AudioSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PointerCursor.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameCommandLine.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/NovelScene.h"
#include "story/StoryWarp.h"
#include "story/script/ScriptManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

void resetGame() {
    vq::Director::getInstance()->reset();
    SaveManager::deleteInstance();
    AudioManager::deleteInstance();
    GameManager::deleteInstance();
    ScriptManager::deleteInstance();
    vq::AudioSystem::shutdown();
    vq::FileUtils::getInstance()->setSearchPaths({});
    vq::FileUtils::getInstance()->setSearchResolutionsOrder({});
}

// The game, noting on every frame which story event is on screen and whether
// the pointer is hidden.
class WatchedGame : public AppDelegate {
public:
    std::map<int, int> eventAtFrame;
    std::map<int, bool> pointerHiddenAtFrame;

    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) {
            return false;
        }
        vq::Director::getInstance()->getScheduler()->schedule(
            [this](float) {
                ++_frame;
                vq::Scene* scene = vq::Director::getInstance()->getRunningScene();
                auto* novel = scene ? scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME) : nullptr;
                eventAtFrame[_frame] = novel ? novel->getEventNum() : -1;
                pointerHiddenAtFrame[_frame] = vq::PointerCursor::isHidden();
            },
            this, 0.0f, "watch");
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    int _frame = 0;
};

TEST(DesktopPlayRun, TheWarpOpensTheSceneAndTheAKeyLetsItPlayOnByItself) {
    vqtest::TempDir data;
    const std::string shots = VELQUOR_BINARY_DIR "/story-shots/";
    std::filesystem::create_directories(shots);
    const std::string input = data.path() + "input.txt";
    std::ofstream(input) << "# auto-advance on once the first message is up\n150 key a\n";
    const std::string savedWritable = vq::FileUtils::getInstance()->getWritablePath();
    {
        WatchedGame game;
        const vq::CommandLineResult parsed = vq::parseCommandLine(
            {"--headless", "--assets", VELQUOR_ASSETS_DIR, "--data-dir", data.path() + "save", "--no-analytics",
             "--scene", "901", "--input", input, "--frames", "1500", "--screenshot",
             "140:" + shots + "desktop_warp_start.png", "--screenshot", "700:" + shots + "desktop_auto_running.png"},
            gameCommandLine());
        ASSERT_EQ(parsed.status, vq::CommandLineResult::Status::RUN) << parsed.error;
        EXPECT_EQ(vq::launchApplication(game, parsed.options), 0);

        // Waiting at the first message until the A key, then on by itself.
        EXPECT_EQ(game.eventAtFrame[140], 3);
        EXPECT_EQ(game.eventAtFrame[149], 3);
        EXPECT_FALSE(game.pointerHiddenAtFrame[140]);
        EXPECT_TRUE(game.pointerHiddenAtFrame[160]);
        EXPECT_GE(game.eventAtFrame[1400], 10);
    }
    vq::PointerCursor::setHidden(false);
    // The warp wrote its own slot and left the player's alone.
    vq::FileUtils::getInstance()->setWritablePath(data.path() + "save/");
    EXPECT_TRUE(std::filesystem::exists(SaveManager::getInstance()->getCryptSavePath(StoryWarp::WARP_SLOT)));
    EXPECT_FALSE(std::filesystem::exists(SaveManager::getInstance()->getCryptSavePath(1)));
    resetGame();
    vq::FileUtils::getInstance()->setWritablePath(savedWritable);
}

} // namespace

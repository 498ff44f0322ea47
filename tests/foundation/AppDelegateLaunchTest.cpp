/*
 * Runs the application's launch, background and foreground steps without a view and checks the
 * saves, the restored game state and the reported analytics events. Each test works in a temporary
 * save folder with freshly created service singletons. Deleting those singletons in the middle of
 * a test stands for ending the process: the next launch then knows only what was written to disk.
 * Analytics are read from the captured log, so a LogCapture has to exist before the step whose
 * events are checked.
 */
#include "RegistryFixture.h"

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "foundation/AppDelegate.h"
#include "foundation/AppLifecycleListener.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

// Runs the launch steps that need no view.
class LaunchProbe : public AppDelegate {
public:
    using AppDelegate::loadMasterData;
    using AppDelegate::loadSaveData;
};

// Points the writable path at a temporary folder and remembers the old one, because FileUtils is
// shared with other tests. TearDown() puts it back before the folder, a member, is destroyed.
class AppDelegateLaunchTest : public foundationtest::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        useRoot(VELQUOR_ASSETS_DIR);
        // Services left over from an earlier test would still hold its save data in memory, so
        // they go before the first launch step runs.
        resetServices();
        _previousWritable = vq::FileUtils::getInstance()->getWritablePath();
        vq::FileUtils::getInstance()->setWritablePath(_saves.path());
    }
    void TearDown() override {
        resetServices();
        vq::Director::getInstance()->reset();
        vq::FileUtils::getInstance()->setWritablePath(_previousWritable);
        RegistryTest::TearDown();
    }
    // The next getInstance() call builds a new object, as after a restart. Static members such as
    // GameManager::_rewardVideoStatus are not touched by this.
    static void resetServices() {
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
    }
    // A scene whose main layer carries the name the background handler looks for.
    // A playing scene's main layer as the application sees it: it hears of
    // the background and counts the saves asked of it.
    class ListeningLayer : public vq::Layer, public AppLifecycleListener {
    public:
        // Bases are constructed in the order they are declared, so the Layer part is complete when
        // its pointer is passed on here.
        ListeningLayer() : AppLifecycleListener(this) {}
        void applicationDidEnterBackground() override { ++saves; }
        int saves = 0;
    };

    // The title and the loading scene have a plain layer; the playing ones a listening one.
    static ListeningLayer* runSceneWithLayer(const std::string& layerName, bool listening) {
        // Returns null for a plain layer; callers must check before reading the number of saves.
        // The pointer is not owned by the caller and is good only while the scene runs.
        vq::Scene* scene = vq::Scene::create();
        ListeningLayer* listener = nullptr;
        vq::Layer* layer = nullptr;
        if (listening) {
            listener = new ListeningLayer();
            listener->autorelease();
            layer = listener;
        } else {
            layer = vq::Layer::create();
        }
        layer->setName(layerName);
        scene->addChild(layer);
        vq::Director::getInstance()->runWithScene(scene);
        vq::Director::getInstance()->mainLoop(0);
        return listener;
    }

    vqtest::TempDir _saves;
    std::string _previousWritable;
};

// With an empty save folder the launch is reported as new with 0 minutes, and the common save is
// written at once, so the next launch can tell that it is not the first.
TEST_F(AppDelegateLaunchTest, FirstLaunchWritesTheCommonSaveAndStartsFromNothing) {
    LaunchProbe app;
    vqtest::LogCapture log;
    app.loadSaveData();
    EXPECT_TRUE(std::filesystem::exists(_saves.path() + "save/save000.sav"));
    EXPECT_TRUE(log.contains("analytics: event アプリ / 起動 / 新規 / 0"));
    EXPECT_FALSE(log.contains("継続"));
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->getChapterNo(), 0);
    EXPECT_EQ(gm->getChapterPartNo(), 0);
    EXPECT_EQ(gm->getSceneType(), 0);
    EXPECT_TRUE(gm->_vertsList.empty());
    // The fresh common record opened the first part.
    EXPECT_EQ(gm->_chapterUnlockedList.count(101), 1u);
}

TEST_F(AppDelegateLaunchTest, LaterLaunchReportsMinutesAwayAndRestoresTheSlot) {
    {
        SaveManager* saves = SaveManager::getInstance();
        saves->writeCommonData();
        // 150 seconds are two and a half minutes: the reported value is cut to 2, and a slow test
        // run has almost 30 seconds to spare before it would become 3.
        saves->getSaveCommonData()->setLastDateTime(static_cast<int>(std::time(nullptr)) - 150);
        saves->writeCommonData();
        saves->setSaveDataNo(1);
        saves->setSaveData(SaveData::create());
        SaveData* slot = saves->getSaveData();
        slot->setPlayingChapter(2);
        slot->setPlayingChapterPart(1);
        slot->setEndSceneType(SaveData::SceneType(3));
        slot->VertsList = {{"trust_mio", 2}, {"saw_roof", 1}};
        ASSERT_TRUE(saves->writeSaveData());
    }
    // From here on, the chapter, the scene type and the flags can only come from the files just
    // written.
    resetServices();

    LaunchProbe app;
    vqtest::LogCapture log;
    // The master data creates the characters and the save data is laid over them, so the order
    // matters: the hero checked below needs both steps.
    app.loadMasterData();
    app.loadSaveData();
    // 150 s, read a moment later: two whole minutes either way.
    EXPECT_TRUE(log.contains("analytics: event アプリ / 起動 / 継続 / 2"));
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->getChapterNo(), 2);
    EXPECT_EQ(gm->getChapterPartNo(), 1);
    EXPECT_EQ(gm->getSceneType(), 3);
    // The slot was saved with its flags in another order; the map sorts them by name, so only the
    // pairs count.
    EXPECT_EQ(gm->_vertsList, (std::map<std::string, int>{{"saw_roof", 1}, {"trust_mio", 2}}));
    // The hero keeps the fresh-game desk of the master data step and the saved name.
    ASSERT_NE(gm->getCharacter(1), nullptr);
    EXPECT_EQ(gm->getCharacter(1)->getTask(), 6);
    EXPECT_FLOAT_EQ(gm->getCharacter(1)->getNowTaskProcess(), 100.0f);
    EXPECT_EQ(gm->getCharacter(1)->getName(), "僕");
}

// A last date of 0 means that no date was stored yet. Taken as a real time it would give a gap of
// many millions of minutes, so it has to be reported as 0.
TEST_F(AppDelegateLaunchTest, ASecondLaunchBeforeAnyPlayReportsZeroMinutes) {
    // The first launch writes a common save that no scene has dated yet.
    LaunchProbe().loadSaveData();
    ASSERT_EQ(SaveManager::getInstance()->getSaveCommonData()->getLastDateTime(), 0);
    resetServices();

    LaunchProbe app;
    vqtest::LogCapture log;
    app.loadSaveData();
    EXPECT_TRUE(log.contains("analytics: event アプリ / 起動 / 継続 / 0")) << "not the minutes since 1970";
}

// The name of the main layer decides whether leaving is reported: the title and loading scenes
// stay silent, the playing ones send their screen name and the session time. The animation stops
// in either case.
TEST_F(AppDelegateLaunchTest, BackgroundSavesAndReportsOnlyFromAPlayingScene) {
    struct Case {
        const char* layer;
        bool reported;
    } cases[] = {{"TitleScene", false}, {"LoadingScene", false}, {"NovelScene", true}, {"ChapterScene", true}};
    for (const Case& c : cases) {
        LaunchProbe app;
        ListeningLayer* listener = runSceneWithLayer(c.layer, c.reported);
        // Reported in whole seconds, cut and not rounded: 42.9 becomes 42.
        GameManager::getInstance()->setSessionPlayTime(42.9);
        vqtest::LogCapture log;
        app.applicationDidEnterBackground();
        EXPECT_TRUE(vq::Director::getInstance()->isAnimationStopped()) << c.layer;
        if (listener) {
            EXPECT_EQ(listener->saves, 1) << c.layer;
        }
        EXPECT_EQ(log.contains(std::string("analytics: screen ") + c.layer), c.reported) << c.layer;
        EXPECT_EQ(log.contains("analytics: event アプリ / 終了 / セッションプレイ時間 / 42"), c.reported) << c.layer;
        // Removes the scene, so the next case can start its own with runWithScene().
        vq::Director::getInstance()->reset();
    }
}

// Coming back normally starts a new session and sets its play time to 0. While a reward video is
// under way, the time away belongs to the same session, so the 30 seconds stay. The animation
// resumes in each case.
TEST_F(AppDelegateLaunchTest, ForegroundLeavesTheClockAloneWhileAVideoIsInFlight) {
    struct Case {
        int videoStatus;
        double sessionAfter;
    } cases[] = {{0, 0.0}, {1, 30.0}, {5, 30.0}};
    for (const Case& c : cases) {
        LaunchProbe app;
        // Stopped first, so that the check below shows the foreground step really started it
        // again.
        vq::Director::getInstance()->stopAnimation();
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus{c.videoStatus};
        GameManager::getInstance()->setSessionPlayTime(30.0);
        app.applicationWillEnterForeground();
        EXPECT_FALSE(vq::Director::getInstance()->isAnimationStopped()) << c.videoStatus;
        EXPECT_DOUBLE_EQ(GameManager::getInstance()->getSessionPlayTime(), c.sessionAfter) << c.videoStatus;
        // The status is static and survives resetServices(), so it is set back by hand for the
        // tests that follow.
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_NONE;
    }
}

} // namespace

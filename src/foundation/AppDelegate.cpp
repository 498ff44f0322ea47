/*
 * Brings the game from launch to its first scene and handles the moves to the background and back.
 * The launch checks the assets, sets up the view, fills the GameManager and SaveManager
 * singletons, applies the language and then starts either a story warp or the title scene. The
 * order matters: saved values replace the master data's defaults, and the language choice reads
 * the common save. The background and foreground handlers pass the event on to the running scene's
 * saving layer, if it has one.
 */
#include "foundation/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "foundation/AppLifecycleListener.h"
#include "foundation/GameCommandLine.h"
#include "foundation/GameLanguage.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "foundation/LaunchRules.h"
#include "persistence/ExtrasRecord.h"
#include "persistence/SaveManager.h"
#include "scenes/TitleScene.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"
#include "story/StoryWarp.h"
#include "ui/ScreenNotice.h"

#include <ctime>

namespace {
constexpr const char* kScreenName = "AppDelegate";
constexpr const char* kWindowTitle = "Velquor";
constexpr float kTitleFadeTime = 1.0f;
constexpr float kResumeMusicFadeTime = 1.0f;

// Without these the game has nothing to show: a wrong --assets folder is
// said in one line instead of opening a black window.
bool hasGameAssets() {
    // Goes through the whole list before logging, so one line names every missing file. The two
    // flags only choose the wording: both set gives "layouts or data".
    vq::FileUtils* files = vq::FileUtils::getInstance();
    std::string missing;
    bool noData = false, noLayouts = false;
    for (const char* file : {"data/characters.json", "data/settings.json", "data/awards.json", "data/audio.json",
                             TitleScene::LAYOUT_FILE}) {
        if (!files->isFileExist(file)) {
            (std::string(file).rfind("data/", 0) == 0 ? noData : noLayouts) = true;
            missing += (missing.empty() ? "" : ", ") + std::string(file);
        }
    }
    if (missing.empty()) {
        return true;
    }
    vq::logError("velquor: the assets folder %s has no %s (missing: %s)",
                 vq::printableText(files->getDefaultResourceRootPath()).c_str(),
                 noData && noLayouts ? "layouts or data" : noData ? "data" : "layouts", missing.c_str());
    return false;
}
} // namespace

AppDelegate::AppDelegate() {
    // The save layer and the desktop host tell the player through the screen's notice.
    ScreenNotice::listen();
    // Registered in the constructor, so the listeners and scene routes are in place before
    // applicationDidFinishLaunching loads saves or starts a scene.
    ExtrasRecord::listen();
    installSceneRoutes();
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    vq::View::setContextAttributes(vq::ContextAttributes{8, 8, 8, 8, 24, 8});
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Comes before all other launch work, so a wrong assets folder ends the launch with no view
    // created and no save written.
    if (!hasGameAssets()) {
        return false;
    }
    AnalyticsHelper::initAnalytics();
    setupView();
    loadMasterData();
    loadSaveData();
    applyLanguage();
    // Read after loadSaveData has filled the registry; earlier, the frame interval could not
    // follow the player's saved setting.
    const bool highPerformance = GameManager::getInstance()->getConfigHighPerformance();
    vq::Director::getInstance()->setAnimationInterval(LaunchRules::frameInterval(highPerformance));
    // When begin returns true, the warp has taken over the start and the title scene is not run.
    if (!StoryWarp::begin(getRunConfig())) {
        runTitleScene();
    }
    return true;
}

void AppDelegate::setupView() {
    vq::Director* director = vq::Director::getInstance();
    // A view the director already has is kept. If none can be created, the launch goes on without
    // one and the layout is chosen for a 640 x 1136 frame.
    if (!director->getView()) {
        if (vq::View* view = vq::View::create(kWindowTitle)) {
            director->setView(view);
        }
    }
    director->setDisplayStats(false);

    vq::View* view = director->getView();
    const vq::Size frame = view ? view->getFrameSize() : vq::Size(640, 1136);
    const LaunchRules::DisplayLayout layout = LaunchRules::chooseDisplayLayout(getTargetPlatform(), frame);
    if (view) {
        view->setDesignResolutionSize(layout.designSize.width, layout.designSize.height, layout.policy);
        // Read back from the view, so that scenes place nodes by the size it really uses under the
        // chosen policy.
        _designResolutionSize = view->getDesignResolutionSize();
    } else {
        _designResolutionSize = layout.designSize;
    }
    _imagesPath = layout.imagesPath;
    _is43 = layout.is43;

    vq::FileUtils* files = vq::FileUtils::getInstance();
    files->setSearchResolutionsOrder({_imagesPath});
    files->addSearchPath(_imagesPath);
    files->addSearchPath("images");
    // The engine draws in 2D at a content scale of 1 always: nothing to set.
}

void AppDelegate::loadMasterData() {
    GameManager* gm = GameManager::getInstance();
    // Has to run before the lookup below, since getCharacter(1) finds the hero among the
    // characters read here.
    gm->readCharactersFile();
    // A new game opens with the hero's desk full; a saved slot replaces this.
    if (CharacterData* hero = gm->getCharacter(1)) {
        hero->setTask(6);
        hero->setNowTaskProcess(100.0f);
    } else {
        vq::log("data/characters.json has no hero (character 1)");
    }
    gm->readSettingsFile();
    gm->readAwardsFile();
    AudioManager::getInstance()->readAudioListFile("data/audio.json");
}

void AppDelegate::loadSaveData() {
    GameManager* gm = GameManager::getInstance();
    SaveManager* saves = SaveManager::getInstance();
    // A failed read counts as a first launch: a fresh common save is written and the event is sent
    // as "新規" (new) with 0 minutes. Otherwise it goes out as "継続" (continuing) with the minutes
    // since the last play.
    if (!saves->readCommonData()) {
        saves->writeCommonData();
        // Only a starting value: the chapter of slot 1 replaces it below when that slot gives
        // data.
        gm->setChapterNo(GameSettings::TEST_MODE == 1 ? 99 : 1);
        AnalyticsHelper::sendAnalyticsEvent(kScreenName, "アプリ", "起動", "新規", 0);
    } else {
        const SaveCommonData* common = saves->getSaveCommonData();
        const int now = static_cast<int>(std::time(nullptr));
        // A common save that no scene has dated yet has no last play to count from.
        const int last = common ? common->getLastDateTime() : 0;
        // Counting from a date of 0 would mean counting from 1970: a clock at 1,700,000,000
        // seconds would report about 28 million minutes.
        const int minutes = last != 0 ? LaunchRules::minutesSinceLastPlay(now, last) : 0;
        AnalyticsHelper::sendAnalyticsEvent(kScreenName, "アプリ", "起動", "継続", minutes);
    }
    saves->setInstanceFromCommonData();

    // The slot is chosen first because readSaveData takes no number of its own.
    saves->setSaveDataNo(1);
    saves->readSaveData();
    // Without slot data, the chapter set above and the hero's full desk from loadMasterData stay
    // in force.
    if (const SaveData* slot = saves->getSaveData()) {
        gm->setChapterNo(slot->getPlayingChapter());
        gm->setChapterPartNo(slot->getPlayingChapterPart());
        gm->setSceneType(slot->getEndSceneType());
        gm->_vertsList = slot->VertsList;
    }
}

// Must follow loadSaveData, or the player's saved choice would not be there to read. Without a
// common save, the saved choice is passed on empty.
void AppDelegate::applyLanguage() {
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    const std::string saved = common ? common->PlayOptionList.language : "";
    // A headless run (a test, a scripted play-through) does not follow the
    // machine's locale: its screenshots must be the same on every machine.
    const std::string locale = getRunConfig().headless ? "" : GameLanguage::systemLocale();
    GameLanguage::apply(GameLanguage::choose(GameOptions::fromRunConfig(getRunConfig()).language, saved, locale));
}

void AppDelegate::runTitleScene() {
    vq::Scene* title = TitleScene::createScene();
    // When the title can't be built, no scene is started and the warning is the only sign of it.
    if (!title) {
        vq::logWarning("TitleScene could not be built");
        return;
    }
    vq::Director::getInstance()->runWithScene(vq::TransitionFade::create(kTitleFadeTime, title));
}

// Asks the scene running at that moment and stores nothing, so the layer found on return need not
// be the one that was told of the background.
AppLifecycleListener* AppDelegate::findSavingLayer() {
    return AppLifecycleListener::findIn(vq::Director::getInstance()->getRunningScene());
}

void AppDelegate::applicationDidEnterBackground() {
    vq::Director::getInstance()->stopAnimation();
    // Taken before the layer's handler runs, so the time spent there can't add to the session time
    // reported below.
    const int sessionSeconds = static_cast<int>(GameManager::getInstance()->getSessionPlayTime());
    AudioManager* audio = AudioManager::getInstance();
    if (audio->isPlayingBgm()) {
        audio->pauseBgm(0);
    }
    AppLifecycleListener* layer = findSavingLayer();
    if (!layer) {
        // The title and loading scenes have nothing to save.
        return;
    }
    // The layer does its own background work before the analytics event goes out. Scenes without
    // such a layer have returned above and send no session time.
    layer->applicationDidEnterBackground();
    AnalyticsHelper::sendAnalyticsEvent(layer->getListeningNode()->getName(), "アプリ", "終了", "セッションプレイ時間",
                                        sessionSeconds);
}

void AppDelegate::applicationWillEnterForeground() {
    vq::Director* director = vq::Director::getInstance();
    // Comes before the video check, so drawing starts again on both paths. During a rewarded
    // video, the session time, the music and the layer are left untouched.
    director->startAnimation();
    if (GameManager::_rewardVideoStatus != GameManager::RewardVideoStatus::VIDEO_NONE) {
        // The rewarded-video flow resumes the game itself when the video closes.
        return;
    }
    // Starts the count afresh, so the next background event reports only the time since this
    // return.
    GameManager::getInstance()->setSessionPlayTime(0.0);
    AudioManager::getInstance()->resumeBgm(kResumeMusicFadeTime);
    if (AppLifecycleListener* layer = findSavingLayer()) {
        layer->applicationWillEnterForeground();
    }
}

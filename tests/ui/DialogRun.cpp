/*
 * Turns a DialogRun into a command line, launches the headless game with it on a scene holding one
 * layer, and drops the game's singletons afterwards. play() parses the arguments and hands a
 * DialogTestApp to the engine's launcher; the app loads the data, builds the scene and opens the
 * dialog, and from then on the HostLayer counts frames and fires the probes. The run description
 * and the probe counter belong to play() and its caller and are only borrowed by the app and the
 * layer, so resetGame() runs before play() returns, while both still exist.
 */
#include "DialogRun.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameManager.h"
#include "foundation/LaunchRules.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/script/ScriptManager.h"
#include "ui/DialogManager.h"

#include <memory>

namespace uitest {

namespace {

// The scene's main layer: counts frames, runs the probes, hands the back key on.
class HostLayer : public vq::Layer {
public:
    // The constructor has to store the run before init() is called, because init() reads the scene
    // name from it. After autorelease() the scene that takes the layer as a child keeps it alive.
    static HostLayer* create(const DialogRun& run, int* probesRun) {
        auto* layer = new HostLayer(run, probesRun);
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool init() override {
        vq::Layer::init();
        setName(_run.sceneName);
        auto* keys = vq::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](vq::KeyCode key, vq::Event*) {
            if (key == vq::KeyCode::KEY_BACK) {
                DialogManager::getInstance()->closeNonConfirmDialog(this);
            }
        };
        vq::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
        scheduleUpdate();
        return true;
    }
    void update(float) override {
        // Counted up before anything else, so the first update is frame 1 and a probe for frame 0
        // would never match.
        ++_frame;
        if (_run.eachFrame) {
            _run.eachFrame(this);
        }
        // The whole list is scanned on each frame, so probes need no sorting, and several for one
        // frame run in list order.
        for (const Probe& probe : _run.probes) {
            if (probe.frame == _frame) {
                SCOPED_TRACE("probe at frame " + std::to_string(_frame));
                probe.check(this);
                // Counted even after a failed ASSERT, which only leaves the check itself: the
                // number tells that the frame came, not that the probe passed.
                ++*_probesRun;
            }
        }
    }

private:
    HostLayer(const DialogRun& run, int* probesRun) : _run(run), _probesRun(probesRun) {}
    const DialogRun& _run;
    int* _probesRun;
    int _frame = 0;
};

// The launch of the game up to the first scene, which is the test's.
class DialogTestApp : public AppDelegate {
public:
    DialogTestApp(const DialogRun& run, int* probesRun) : _run(run), _probesRun(probesRun) {}
    bool applicationDidFinishLaunching() override {
        setupView();
        loadMasterData();
        loadSaveData();
        const bool high = GameManager::getInstance()->getConfigHighPerformance();
        vq::Director::getInstance()->setAnimationInterval(LaunchRules::frameInterval(high));
        vq::Scene* scene = vq::Scene::create();
        HostLayer* host = HostLayer::create(_run, _probesRun);
        scene->addChild(host);
        // The host is already in the scene and the game's data is loaded, so open() can use the
        // managers.
        if (_run.open) {
            _run.open(host);
        }
        vq::Director::getInstance()->runWithScene(scene);
        return true;
    }

private:
    const DialogRun& _run;
    int* _probesRun;
};

} // namespace

// The file utilities are shared by the whole process and each run names its own folders, so the
// old paths are kept for TearDown().
void HeadlessDialogTest::SetUp() {
    _previousRoot = vq::FileUtils::getInstance()->getDefaultResourceRootPath();
    _previousWritable = vq::FileUtils::getInstance()->getWritablePath();
}

void HeadlessDialogTest::TearDown() {
    resetGame();
    vq::FileUtils* files = vq::FileUtils::getInstance();
    files->setDefaultResourceRootPath(_previousRoot);
    files->setWritablePath(_previousWritable);
    // Purged last, so that no entry found under the run's paths outlives them.
    files->purgeCachedEntries();
}

// Files started through the track player come first, then those of the simple player. The list is
// empty when there is no null backend.
std::vector<std::string> playedEffects() {
    std::vector<std::string> files;
    if (vq::NullAudioBackend* audio = vq::AudioSystem::getNullBackend()) {
        for (const vq::AudioCall& call : audio->tracks().getLog().getCalls("play")) {
            files.push_back(call.file);
        }
        for (const vq::AudioCall& call : audio->simple().getLog().getCalls("playEffect")) {
            files.push_back(call.file);
        }
    }
    return files;
}

bool played(const std::string& name) {
    for (const std::string& file : playedEffects()) {
        // A match anywhere in the path is enough, so "ui_ok" is found whatever the folder and the
        // extension.
        if (file.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void HeadlessDialogTest::resetGame() {
    // The director is reset before the managers are deleted, so whatever the scene does while it
    // is taken down still finds them.
    vq::Director::getInstance()->reset();
    DialogManager::deleteInstance();
    SaveManager::deleteInstance();
    AudioManager::deleteInstance();
    GameManager::deleteInstance();
    ScriptManager::deleteInstance();
    vq::AudioSystem::shutdown();
    vq::ui::LayoutLoader::purgeCache();
    vq::FileUtils::getInstance()->setSearchPaths({});
    vq::FileUtils::getInstance()->setSearchResolutionsOrder({});
    vq::FileUtils::getInstance()->purgeCachedEntries();
}

std::string HeadlessDialogTest::shotPath(const std::string& name) {
    return std::string(VELQUOR_BINARY_DIR) + "/ui-shots/" + name;
}

int HeadlessDialogTest::play(const DialogRun& run) {
    // The data folder belongs to the fixture: its saves can be read after the run, and a second
    // play() in the same test gets the same folder.
    std::vector<std::string> arguments{"--headless", "--assets", VELQUOR_ASSETS_DIR, "--data-dir", data.path(),
                                       "--platform", run.platform, "--frame", run.frameSize,
                                       "--frames", std::to_string(run.frames)};
    if (!run.input.empty()) {
        arguments.push_back("--input");
        arguments.push_back(data.write("input.txt", run.input));
    }
    for (const auto& [frame, file] : run.screenshots) {
        arguments.push_back("--screenshot");
        // The pair {8, "a.png"} becomes "--screenshot 8:a.png".
        arguments.push_back(std::to_string(frame) + ":" + file);
    }
    const vq::CommandLineResult parsed = vq::parseCommandLine(arguments);
    // An EXPECT, because ASSERT macros cannot be used in a function that returns a value; after a
    // parse error the launch is still tried.
    EXPECT_EQ(parsed.status, vq::CommandLineResult::Status::RUN) << parsed.error;
    int probesRun = 0;
    int code = 0;
    {
        // The inner scope destroys the app before the singletons are dropped below.
        DialogTestApp app(run, &probesRun);
        code = vq::launchApplication(app, parsed.options);
    }
    // Catches a probe set past run.frames, which would otherwise pass without having checked
    // anything.
    EXPECT_EQ(probesRun, static_cast<int>(run.probes.size())) << "a probe's frame was never reached";
    resetGame();
    return code;
}

} // namespace uitest

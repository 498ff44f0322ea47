// The story screen headless at 640x1136: one frame at its busiest (background
// particles, a character with its breathing timeline, two pictures and a full
// message window), and the replay of a 5,000-event scene to the save point at
// its end, from creating the scene to the cover starting to lift.

#include "engine/audio/AudioSystem.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/text/Translation.h"
#include "foundation/GameLanguage.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/NovelScene.h"
#include "story/SceneData.h"
#include "story/script/ScriptManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The launch and background hooks do nothing, because StoryWorld's constructor sets up the engine
// and the game itself. StoryWorld declares its BenchApp first, so it exists before the other
// members and is destroyed after them.
class BenchApp : public vq::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The sample game's assets and data, saves in a folder of the benchmark's own,
// the null audio back-end; scene scripts written into that folder.
struct StoryWorld {
    BenchApp app;
    vq::AutoreleasePool::Scope pool;
    std::filesystem::path dir;

    StoryWorld() {
        char pattern[] = "/tmp/velquor-novel-bench-XXXXXX";
        dir = mkdtemp(pattern);
        vq::FileUtils* files = vq::FileUtils::getInstance();
        // The root is the temporary folder, where writeScene puts its scripts; the sample assets
        // come in through the absolute search paths below.
        files->setDefaultResourceRootPath(dir.string() + "/");
        files->setSearchResolutionsOrder({"images/16-9"});
        files->setSearchPaths({VELQUOR_ASSETS_DIR "/", VELQUOR_ASSETS_DIR "/images/16-9/", VELQUOR_ASSETS_DIR "/images/"});
        files->setWritablePath(dir.string() + "/data/");
        vq::AudioSystem::startNull();
        AudioManager::getInstance()->readAudioListFile("data/audio.json");
        GameManager* game = GameManager::getInstance();
        game->readCharactersFile();
        game->readSettingsFile();
        ScriptManager::getInstance()->setCharacterData(game->_characterList);
        SaveManager::getInstance()->setSaveCommonData(SaveCommonData::create());
        SaveManager::getInstance()->setSaveData(SaveData::create());
        SceneData::setIsEchoLog(false);
    }
    // The library may call one benchmark function several times with growing iteration counts, and
    // each call builds a new StoryWorld, so the singletons are deleted to give the next one a
    // fresh start. The Director is reset first, while the managers still exist, and the folder
    // goes last.
    ~StoryWorld() {
        vq::Director::getInstance()->reset();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
        ScriptManager::deleteInstance();
        vq::AudioSystem::shutdown();
        SceneData::setIsEchoLog(true);
        std::filesystem::remove_all(dir);
    }
    // The events text is the inside of a JSON array: objects separated by commas, with none after
    // the last. Number 990 gives scenes/scene990.json. The stream is a temporary, so the file is
    // flushed and closed at the end of its statement, before the cached entries are purged.
    void writeScene(int no, const std::string& events) {
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / ("scenes/scene" + std::to_string(no) + ".json"))
            << "{ \"SceneNo\": " << no << ", \"InitBg\": \"office_night.png\", \"Events\": [" << events << "] }";
        vq::FileUtils::getInstance()->purgeCachedEntries();
    }
    // The scene number and point are put into the save slot before the scene is created.
    // asyncLoadScenes is called directly, so it runs on this thread and returns before the
    // Director gets the scene. The returned pointer is borrowed from the scene and must not be
    // used after the Director's reset.
    NovelScene* show(int no, const std::string& point) {
        SaveData* slot = SaveManager::getInstance()->getSaveData();
        slot->setPlayingNovelSceneNo(no);
        slot->setPlayingNovelPoint(point);
        vq::Scene* scene = NovelScene::createScene();
        auto* novel = scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME);
        novel->asyncLoadScenes();
        vq::Director::getInstance()->runWithScene(scene);
        vq::Director::getInstance()->mainLoop(0);
        return novel;
    }
};

// The busiest story screen: snow over the stage, a character, two pictures and a two-line message.
constexpr const char* kBusiestScene = R"(
        { "Command": "bgeffect_set", "Args": ["snow.plist", "0,500"] },
        { "Command": "charset", "Args": ["2", "1"] },
        { "Command": "picset", "Args": ["photo", "team_photo.png", "", "-120,260,1"] },
        { "Command": "picset", "Args": ["memo", "memo.png", "", "150,240,1"] },
        { "Command": "talk", "Args": ["[c no=2]", "締め切りまであと三日。今夜のうちに画面の仕上げを終わらせて、明日は朝からテストに回したい。\nみんなで最後まで走りきろう！"] })";

void BM_NovelBusiestFrame(benchmark::State& state) {
    StoryWorld world;
    auto renderer = vq::SdlRenderer::createOffscreen(640, 1136, nullptr);
    vq::Director* director = vq::Director::getInstance();
    director->setRenderer(renderer.get());
    world.writeScene(990, kBusiestScene);
    world.show(990, "");
    // Let the snow fill the screen before timing.
    for (int i = 0; i < 600; ++i) {
        director->mainLoop(1.0f / 60);
    }
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
    }
    director->setRenderer(nullptr);
}
BENCHMARK(BM_NovelBusiestFrame)->Unit(benchmark::kMillisecond);

// What a language switch adds for the pictures on the busiest story screen
// when none of them has another version: the frame cache and every node look
// their names up again and change nothing.
void BM_PictureRefreshWithNothingToChange(benchmark::State& state) {
    StoryWorld world;
    world.writeScene(990, kBusiestScene);
    world.show(990, "");
    vq::Director* director = vq::Director::getInstance();
    for (int i = 0; i < 120; ++i) {
        director->mainLoop(1.0f / 60);
    }
    for (auto _ : state) {
        director->refreshPictures();
    }
}
BENCHMARK(BM_PictureRefreshWithNothingToChange)->Unit(benchmark::kMicrosecond);

// The switch of language on a running story, as a tap in the options does it:
// the English catalog read from its folder (a thousand entries in twenty
// files, more than the sample game's 611 messages), installed, and the message
// on screen with its speaker looked up and laid out again. Alternates between
// English and Japanese; each iteration is one switch.
void BM_LanguageSwitchOnRunningStory(benchmark::State& state) {
    StoryWorld world;
    const std::string message = "締め切りまであと三日。今夜のうちに画面の仕上げを終わらせて、明日は朝からテストに回したい。";
    std::filesystem::create_directories(world.dir / "lang/en/scenes");
    for (int file = 0; file < 20; ++file) {
        std::ofstream po(world.dir / ("lang/en/scenes/scene" + std::to_string(100 + file) + ".po"));
        for (int i = 0; i < 50; ++i) {
            po << "msgid \"" << message << file << "-" << i << "\"\nmsgstr \"Three days to the deadline. Tonight we "
               << "finish the screens, and tomorrow morning they go to testing. " << file << "-" << i << "\"\n\n";
        }
    }
    std::ofstream(world.dir / "lang/en/ui.po")
        << "msgid \"" << message << "\"\nmsgstr \"Three days to the deadline. Tonight we finish the screens, and "
        << "tomorrow morning they go to testing, [c no=1].\"\n";
    world.writeScene(990, R"(
        { "Command": "talk", "Args": ["[c no=2]", ")" + message + R"("] },
        { "Command": "talk", "Args": ["", "次"] })");
    world.show(990, "");
    vq::Director* director = vq::Director::getInstance();
    for (int i = 0; i < 30; ++i) {
        director->mainLoop(1.0f / 60);
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameLanguage::apply((++i & 1) ? "en" : "ja"));
    }
    GameLanguage::apply("ja");
}
BENCHMARK(BM_LanguageSwitchOnRunningStory)->Unit(benchmark::kMillisecond);

void BM_NovelReplayToTheLastSavePoint(benchmark::State& state) {
    StoryWorld world;
    std::string events;
    // The remainders 0 to 3 come up 1,000 times each and 4 comes up 999 times. The last i is 4998,
    // so the save event added after the loop has index 4999.
    for (int i = 0; i < 4999; ++i) {
        switch (i % 5) {
        case 0:
            events += R"({ "Command": "talk", "Args": ["[c no=2]", "一行目のせりふ、[w time=0.2]二行目へ。"] },)";
            break;
        case 1:
            events += R"({ "Command": "verts_set", "Args": ["v", ")" + std::to_string(i) + R"("] },)";
            break;
        case 2:
            events += R"({ "Command": "label", "Args": ["l)" + std::to_string(i) + R"("] },)";
            break;
        case 3:
            events += R"({ "Command": "playbgm", "Args": ["title"] },)";
            break;
        default:
            events += R"({ "Command": "wait", "Args": ["0.5"] },)";
            break;
        }
    }
    events += R"({ "Command": "save", "Args": ["last"] })";
    world.writeScene(991, events);
    for (auto _ : state) {
        NovelScene* novel = world.show(991, "last");
        // Counted from 0, the save event is number 4999. A replay that stopped anywhere else would
        // give the time of different work, so the run is marked as failed instead.
        if (novel->getEventNum() != 4999) {
            state.SkipWithError("the replay did not reach the save point");
            break;
        }
        state.PauseTiming();
        // Taking the scene down is kept out of the measured time.
        vq::Director::getInstance()->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NovelReplayToTheLastSavePoint)->Unit(benchmark::kMillisecond);

} // namespace

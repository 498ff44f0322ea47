// The typewriter's costs on the real story scene, headless with the sample
// game's assets: scheduling one long message with many inline commands, and
// whole frames of the busiest story screen while a message types out.

#include "engine/audio/AudioSystem.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutLoader.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "story/NovelScene.h"
#include "story/script/ScriptActions.h"
#include "story/script/ScriptManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kSceneNo = 995;

// 200 letters, 20 of them commands: waits, colour and size, a stretch,
// a tap wait, shakes, sounds, a flash and the character's motions.
std::string longMessage() {
    const std::string commands[20] = {"[w time=0.2]",
                                      "[f color=0xffffd58a scale=1.2]",
                                      "[shake]",
                                      "[se name=door]",
                                      "[f color=0xffffffff scale=1]",
                                      "[us]",
                                      "[ue]",
                                      "[tint color=0xffffe0e0]",
                                      "[move x=10 time=0.2]",
                                      "[jump]",
                                      "[zoom scale=1.05 time=0.2]",
                                      "[flash]",
                                      "[rotate angle=5 time=0.2]",
                                      "[shake dir=vertical]",
                                      "[w time=0.1]",
                                      "[se name=chime]",
                                      "[l]",
                                      "[f color=0xff9fd4ff]",
                                      "[move x=-10 time=0.2]",
                                      "[shake target=chara]"};
    // Nine letters between commands: 180 letters and the 20 placeholders make 200.
    const char* const chunks[4] = {"締め切りの前の夜、", "灯りはまだ消えない", "画面の向こうの世界",
                                   "を少しずつ形にする"};
    std::string text;
    for (int c = 0; c < 20; ++c) {
        text += chunks[c % 4];
        text += commands[c];
    }
    return text;
}

// A story part set up as the game does, in a folder of its own for the script and the saves.
class StoryBench {
public:
    explicit StoryBench(const std::string& events) {
        vq::setLogQuiet(true);
        char pattern[] = "/tmp/velquor-typewriter-bench-XXXXXX";
        _folder = mkdtemp(pattern);
        std::filesystem::create_directories(_folder / "scenes");
        std::ofstream(_folder / "scenes" / ("scene" + std::to_string(kSceneNo) + ".json"))
            << "{ \"SceneNo\": " << kSceneNo << ", \"InitBg\": \"office_day.png\", \"Events\": [" << events << "] }";
        vq::FileUtils* files = vq::FileUtils::getInstance();
        files->setDefaultResourceRootPath(_folder.string() + "/");
        files->setSearchResolutionsOrder({"images/16-9"});
        files->setSearchPaths(
            {VELQUOR_ASSETS_DIR "/", VELQUOR_ASSETS_DIR "/images/16-9/", VELQUOR_ASSETS_DIR "/images/"});
        files->setWritablePath(_folder.string() + "/");
        files->purgeCachedEntries();
        AppDelegate::_designResolutionSize = vq::Size(640, 1136);
        vq::AudioSystem::startNull();
        AudioManager::getInstance()->readAudioListFile("data/audio.json");
        GameManager* game = GameManager::getInstance();
        game->readCharactersFile();
        game->readSettingsFile();
        ScriptManager::getInstance()->setCharacterData(game->_characterList);
        SaveManager::getInstance()->setSaveCommonData(SaveCommonData::create());
        SaveManager::getInstance()->setSaveData(SaveData::create());
        SaveManager::getInstance()->getSaveData()->setPlayingNovelSceneNo(kSceneNo);
        vq::Scene* scene = NovelScene::createScene();
        novel = scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME);
        novel->asyncLoadScenes();
        vq::Director::getInstance()->runWithScene(scene);
        frame();
    }
    ~StoryBench() {
        vq::Director::getInstance()->reset();
        vq::Director::getInstance()->getScheduler()->clearMainThreadQueue();
        SaveManager::deleteInstance();
        AudioManager::deleteInstance();
        GameManager::deleteInstance();
        ScriptActions::deleteInstance();
        ScriptManager::deleteInstance();
        vq::AudioSystem::shutdown();
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::ui::LayoutLoader::purgeCache();
        vq::FileUtils::getInstance()->setSearchPaths({});
        std::filesystem::remove_all(_folder);
    }
    static void frame() { vq::Director::getInstance()->mainLoop(1.0f / 60); }

    NovelScene* novel = nullptr;

private:
    vq::AutoreleasePool::Scope _pool;
    std::filesystem::path _folder;
};

std::string talkEvent(const std::string& message) {
    return "{ \"Command\": \"talk\", \"Args\": [\"[c no=2]\", \"" + message + "\"] }";
}

// One setEscapementEffect call for a new message of 200 letters and 20 commands.
void BM_ScheduleMessage200Letters20Commands(benchmark::State& state) {
    StoryBench story("{ \"Command\": \"charset\", \"Args\": [\"2\", \"1\", \"0\", \"true,0,0,1\"] }, " +
                     talkEvent(longMessage()));
    NovelScene* novel = story.novel;
    vq::Label* label = novel->getLabelMessage();
    if (!label || label->getStringLength() != 200) {
        state.SkipWithError("the message did not come up as 200 letters");
        return;
    }
    for (auto _ : state) {
        vq::AutoreleasePool::Scope pool;
        // The previous pass's label timing goes, as a new message's label would.
        label->stopAllActions();
        novel->setTapWaitPos(0);
        novel->setViewAcharCount(0);
        novel->setTextProcess(NovelScene::TEXT_NONE);
        novel->setEscapementEffect(0.05f, "mio");
    }
    state.counters["letters"] = label->getStringLength();
}
BENCHMARK(BM_ScheduleMessage200Letters20Commands)->Unit(benchmark::kMicrosecond);

// Whole frames (update and drawing at 640 x 1136) of the busiest story screen
// while a long message types out: background particles, a breathing
// character, two pictures and a full message window. With "drawn" 0 only the
// update runs: the share of the typewriter and the rest of the game.
void BM_BusiestStoryFrameWhileTyping(benchmark::State& state) {
    const std::string message = "締め切りの前の夜、スタジオの灯りはまだ消えない。[f color=0xffffd58a "
                                "scale=1.2]あと少し[f color=0xffffffff scale=1]"
                                "だけ、と言いながら[shake]、わたしたちは画面の向こうの世界を少しずつ形にしていく。";
    StoryBench story("{ \"Command\": \"bgeffect_set\", \"Args\": [\"sparkle.plist\"] }, "
                     "{ \"Command\": \"charset\", \"Args\": [\"2\", \"1\", \"0\", \"true,0,0,1\"] }, "
                     "{ \"Command\": \"picset\", \"Args\": [\"photo\", \"team_photo.png\", \"\", \"-120,160,0.6\"] }, "
                     "{ \"Command\": \"picset\", \"Args\": [\"memo\", \"memo.png\", \"\", \"140,200,0.6\"] }, "
                     "{ \"Command\": \"talkwin\", \"Args\": [\"true\", \"0\", \"0\", \"false\"] }, " +
                     talkEvent(message) + ", " + talkEvent(message));
    std::unique_ptr<vq::SdlRenderer> renderer = vq::SdlRenderer::createOffscreen(640, 1136, nullptr);
    vq::Scene* scene = vq::Director::getInstance()->getRunningScene();
    auto draw = [&] {
        renderer->beginFrame(vq::Color4B::BLACK);
        scene->visit(renderer.get(), vq::AffineTransform::IDENTITY);
        renderer->endFrame();
    };
    draw(); // uploads
    const bool drawn = state.range(0) != 0;
    for (auto _ : state) {
        StoryBench::frame();
        if (drawn) {
            draw();
        }
        // A new pass of the message whenever it is complete, so every frame is one of typing.
        if (story.novel->getTextProcess() != NovelScene::TEXT_TYPING) {
            state.PauseTiming();
            story.novel->setTextProcess(NovelScene::TEXT_NONE);
            story.novel->setTapWaitPos(0);
            story.novel->setViewAcharCount(0);
            story.novel->getLabelMessage()->stopAllActions();
            story.novel->setEscapementEffect(0.05f, "mio");
            state.ResumeTiming();
        }
    }
    state.counters["draw_calls"] = renderer->getDrawCallCount();
}
BENCHMARK(BM_BusiestStoryFrameWhileTyping)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

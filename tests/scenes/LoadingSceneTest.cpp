// The loading scene: what it shows for each caller, when it moves on, the
// preparation of the next scene, the pictures it lets go, and a type no scene
// answers to.

#include "SceneFlowFixture.h"

#include "engine/audio/null/NullTrackPlayer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/ChapterScene.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using scenetest::SceneFlow;

// Follows the loading scene from its setup to the scene it opens. show() loads the game data,
// configures a new loading scene and puts it on the director; the tests then step frames with
// runUntil() until the preparation has ended or the next scene is running. Between frames they
// look at the layout's nodes, the audio and texture caches and the log. A transition counts as the
// running scene while it lasts, so changing() is how a test sees that the loading scene has begun
// to leave.
class LoadingFlow : public SceneFlow {
protected:
    // The setters run before setupScene(), and the scene is run only after that, so the first
    // frame already has the caller's choices. The returned layer is not retained here: use it only
    // while its scene is alive.
    LoadingScene* show(LoadingScene::NextSceneType next, LoadingScene::AdType ad, bool saved) {
        launch();
        vq::Scene* scene = LoadingScene::createScene();
        LoadingScene* loading = LoadingScene::findLayer(scene);
        loading->setNextSceneType(next);
        loading->setAdType(ad);
        loading->setIsSaved(saved);
        loading->setupScene();
        run(scene);
        frame();
        return loading;
    }
    // False for a missing node as well as a hidden one, so the same question works before and
    // after the scene removes a node.
    static bool visible(LoadingScene* loading, const char* name) {
        vq::Node* node = vq::ui::seekNodeByName(loading->getMainNode(), name);
        return node && node->isVisible();
    }
    static bool changing() {
        return dynamic_cast<vq::TransitionScene*>(vq::Director::getInstance()->getRunningScene()) != nullptr;
    }
};

struct Display {
    LoadingScene::AdType ad;
    bool saved;
};

void PrintTo(const Display& d, std::ostream* os) { *os << "ad type " << d.ad << (d.saved ? ", saved" : ""); }

class LoadingDisplay : public LoadingFlow, public testing::WithParamInterface<Display> {};

TEST_P(LoadingDisplay, ShowsWhatTheCallerAskedAndMovesOnAfterTheIndicatorEnds) {
    const Display& d = GetParam();
    LoadingScene* loading = show(LoadingScene::NEXT_CHAPTER, d.ad, d.saved);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->getMainNode(), nullptr);
    EXPECT_EQ(visible(loading, "PanelSaved"), d.saved);
    EXPECT_EQ(visible(loading, "PanelCenter"), d.ad == LoadingScene::AD_WAIT);
    EXPECT_TRUE(visible(loading, "SpriteLoadingCircle"));
    EXPECT_FALSE(visible(loading, "ButtonOK"));
    if (d.ad == LoadingScene::AD_WAIT) {
        auto* chara = vq::ui::seekByName<vq::ui::Button>(loading->getMainNode(), "ButtonChara");
        ASSERT_NE(chara, nullptr);
        const std::string picture = chara->getNormalTextureName();
        // The comparison is alphabetical, which works because the names differ in one digit:
        // char04.png lies between the bounds, char02.png and char07.png do not.
        EXPECT_TRUE(picture >= "images/parts/loading/char03.png" && picture <= "images/parts/loading/char06.png")
            << picture;
    }

    ASSERT_TRUE(runUntil([&] { return loading->getIsEndLoadScene(); }));
    // The indicator winds down for 1.75 s after the preparation has ended.
    int framesToChange = 0;
    // Either ending stops the count: a transition when nothing is waited for, or the OK button
    // with AD_WAIT. The cap of 600 frames is ten seconds, so a scene that gets stuck fails the
    // check below instead of hanging the test.
    while (!changing() && !visible(loading, "ButtonOK") && framesToChange < 600) {
        frame();
        ++framesToChange;
    }
    // 1.75 s is 105 frames at 60 per second; the tolerance allows about two frames either way.
    EXPECT_NEAR(framesToChange * kFrame, 1.75f, 2 * kFrame);
    // The indicator has to be gone from the layout, not merely hidden, so this asks for the node
    // itself.
    EXPECT_EQ(vq::ui::seekNodeByName(loading->getMainNode(), "SpriteLoadingCircle"), nullptr);

    if (d.ad == LoadingScene::AD_WAIT) {
        EXPECT_FALSE(changing());
        // Five seconds without input, 300 frames, show that time alone does not dismiss the
        // waiting panel.
        frames(5.0f);
        EXPECT_FALSE(changing()) << "moved on without the OK";
        auto* ok = vq::ui::seekByName<vq::ui::Button>(loading->getMainNode(), "ButtonOK");
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isEnabled());
        tap(ok);
        // The tap asks for the change; the director gets one frame to make the transition its
        // running scene.
        frame();
    }
    EXPECT_TRUE(changing());
    EXPECT_TRUE(runUntil([] { return runningName() == "ChapterScene"; }));
}

INSTANTIATE_TEST_SUITE_P(Callers, LoadingDisplay,
                         testing::Values(Display{LoadingScene::AD_NONE, false}, Display{LoadingScene::AD_NONE, true},
                                         Display{LoadingScene::AD_WAIT, true}));

// The line over the waiting panel fits where the player is going: on to the
// next part, or back to the chapter select at the end of a sitting.
TEST_F(LoadingFlow, TheWaitingLineFitsTheNextScene) {
    struct Case {
        LoadingScene::NextSceneType next;
        const char* line;
    } cases[] = {{LoadingScene::NEXT_NOVEL, "ひと息ついたら、次のパートへ。"},
                 {LoadingScene::NEXT_CHAPTER, "ひと息ついたら、また続きを。"}};
    for (const Case& c : cases) {
        LoadingScene* loading = show(c.next, LoadingScene::AD_WAIT, true);
        auto* info = vq::ui::seekByName<vq::ui::Text>(loading->getMainNode(), "TextInfo");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getString(), c.line) << c.next;
        // Clears the running scene before show() launches and runs the next case.
        vq::Director::getInstance()->reset();
    }
}

// The cache is checked as soon as the preparation ends, while the loading scene still has its
// wind-down ahead. The tap at the end shows that the opened chapter select also answers input.
TEST_F(LoadingFlow, PreparesTheChapterSelectBeforeItIsShown) {
    LoadingScene* loading = show(LoadingScene::NEXT_CHAPTER, LoadingScene::AD_NONE, false);
    ASSERT_TRUE(runUntil([&] { return loading->getIsEndLoadScene(); }));
    // The fixture starts the null audio system, whose track player can be asked what has been
    // cached without playing it.
    auto* tracks = dynamic_cast<vq::NullTrackPlayer*>(vq::AudioSystem::getTrackPlayer());
    ASSERT_NE(tracks, nullptr);
    EXPECT_TRUE(tracks->isCached(AudioManager::getInstance()->getFileName(AudioManager::AudioType::BGM, "chapter_select")));
    EXPECT_TRUE(tracks->isCached(AudioManager::getInstance()->getFileName(AudioManager::AudioType::SE, "kiduki")));
    ASSERT_TRUE(runUntil([] { return runningName() == "ChapterScene"; }));
    auto* chapter = runningLayer<ChapterScene>(ChapterScene::LAYER_NAME);
    ASSERT_NE(chapter, nullptr);
    tap(vq::ui::seekNodeByName(chapter->getMainNode(), "ButtonTitle"));
    EXPECT_NE(chapter->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
}

TEST_F(LoadingFlow, LetsGoOfPicturesTheScenesOnScreenNoLongerUse) {
    vq::TextureCache* textures = vq::TextureCache::getInstance();
    // Puts a title picture in the cache that the loading scene has no use for; it has to be gone
    // when show() returns, after the setup and one frame.
    ASSERT_NE(textures->addImage("images/title/title_logo.png"), nullptr);
    show(LoadingScene::NEXT_CHAPTER, LoadingScene::AD_NONE, false);
    EXPECT_EQ(textures->getTextureForKey("images/title/title_logo.png"), nullptr);
    // The next scene's own sheet stays.
    EXPECT_NE(textures->getTextureForKey("images/parts/chapter/ChapterImagePlist.png"), nullptr);
}

TEST_F(LoadingFlow, UnknownNextSceneTypeGoesToTheChapterSelect) {
    // Capturing starts before show(), since the message may already be logged during the setup.
    vqtest::LogCapture log;
    show(static_cast<LoadingScene::NextSceneType>(5), LoadingScene::AD_NONE, false);
    EXPECT_TRUE(runUntil([] { return runningName() == "ChapterScene"; }));
    EXPECT_TRUE(log.contains("unknown next scene type 5"));
}

TEST_F(LoadingFlow, LayoutWithoutItsIndicatorStillMovesOn) {
    // A root of its own holds a loading layout that lacks the indicator; the
    // rest of the game comes from the assets behind it.
    const std::string root = _data.path() + "root/";
    // The layout is nothing but its root node, so the OK button is missing as well as the
    // indicator.
    _data.write("root/LoadingScene.csb",
                R"({"format": "velquor-layout", "root": {"type": "Node", "name": "LoadingScene", "size": [640, 1136]}})");
    vq::FileUtils* files = vq::FileUtils::getInstance();
    files->setDefaultResourceRootPath(root);
    // The search paths name the assets folder outright, because paths relative to the root would
    // now point into the temporary folder.
    files->setSearchPaths({VELQUOR_ASSETS_DIR "/images/16-9", VELQUOR_ASSETS_DIR "/images", VELQUOR_ASSETS_DIR});
    // Drops file lookups made under the earlier root, which could still lead to the game's own
    // layout.
    files->purgeCachedEntries();
    vqtest::LogCapture log;
    // AD_WAIT matters here: with no OK button to tap, waiting for one would keep the player on
    // this scene for good.
    for (const LoadingScene::AdType ad : {LoadingScene::AD_NONE, LoadingScene::AD_WAIT}) {
        show(LoadingScene::NEXT_CHAPTER, ad, true);
        EXPECT_TRUE(runUntil([] { return runningName() == "ChapterScene"; })) << "ad type " << ad;
    }
    EXPECT_TRUE(log.contains("SpriteLoadingCircle or TextLoading is not found"));
}

TEST_F(LoadingFlow, ChangeSceneShowsAConfiguredLoadingSceneBehindAFade) {
    launch();
    // An empty scene runs first, so that the fade has something to leave.
    run(vq::Scene::create());
    frame();
    LoadingScene::changeScene(LoadingScene::NEXT_GAME, LoadingScene::AD_WAIT, 3, true, 1.5f);
    frame();
    auto* fade = dynamic_cast<vq::TransitionFade*>(vq::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
    // During the fade runningLayer() returns null, so the loading layer is reached through the
    // transition's incoming scene.
    LoadingScene* loading = LoadingScene::findLayer(fade->getInScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getNextSceneType(), LoadingScene::NEXT_GAME);
    EXPECT_EQ(loading->getAdType(), LoadingScene::AD_WAIT);
    EXPECT_EQ(loading->getInfoType(), 3);
    EXPECT_TRUE(loading->getIsSaved());
}

} // namespace

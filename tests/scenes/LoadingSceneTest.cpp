// The loading scene: what it shows for each caller, when it moves on, the
// preparation of the next scene, the pictures it lets go, and a type no scene
// (or no route of the scene router) answers to.

#include "SceneFlowFixture.h"

#include "engine/audio/null/NullTrackPlayer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/AppDelegate.h"
#include "scenes/ChapterScene.h"
#include "services/NativeBridge.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using scenetest::SceneFlow;

// A host whose answer on its rectangle ad the test sets; it keeps what it was asked.
class AdHost : public PlatformEx::BridgeHost {
public:
    // The member order matters: shows and asked are declared before _previous, so both hold their
    // values by the time setHost registers this object with the bridge. setHost hands back the
    // host it replaces, which the destructor puts back.
    explicit AdHost(bool shows) : shows(shows), _previous(PlatformEx::NativeBridge::setHost(this)) {}
    ~AdHost() override { PlatformEx::NativeBridge::setHost(_previous); }
    // A copy would carry the same _previous and restore it a second time when it died, so copying
    // is ruled out.
    AdHost(const AdHost&) = delete;
    AdHost& operator=(const AdHost&) = delete;

    void setEnableAd(bool) override {}
    void setEnableRectangleAd(bool) override {}
    void showRewardedVideoAds() override {}
    void openStorePage(const char*) override {}
    void openShareDialog(const char*, const char*) override {}
    bool isRectangleAdShown() override {
        // Counting the questions lets a test tell a host that was asked and said no from one that
        // was not asked at all.
        ++asked;
        return shows;
    }

    bool shows;
    int asked = 0;

private:
    PlatformEx::BridgeHost* _previous;
};

class LoadingFlow : public SceneFlow {
protected:
    // Launches first, which loads the master data and the saves, then presents. A test that must
    // change something between the two steps calls launch and present itself.
    LoadingScene* show(LoadingScene::NextSceneType next, LoadingScene::AdType ad, bool saved) {
        launch();
        return present(next, ad, saved);
    }
    // show on a game launched already.
    LoadingScene* present(LoadingScene::NextSceneType next, LoadingScene::AdType ad, bool saved) {
        vq::Scene* scene = LoadingScene::createScene();
        LoadingScene* loading = LoadingScene::findLayer(scene);
        // The settings go in before setupScene, and the scene is run after it. One frame has
        // passed on return, so callers look at a scene that is already running.
        loading->setNextSceneType(next);
        loading->setAdType(ad);
        loading->setIsSaved(saved);
        loading->setupScene();
        run(scene);
        frame();
        return loading;
    }
    static bool visible(LoadingScene* loading, const char* name) {
        // False means either hidden or missing from the layout. A test that needs to know the node
        // is gone has to look for nullptr itself.
        vq::Node* node = vq::ui::seekNodeByName(loading->getMainNode(), name);
        return node && node->isVisible();
    }
    // During a change the director's running scene is the transition itself, and runningName
    // returns "" for that time. Waiting for a name therefore waits the fade out as well.
    static bool changing() {
        return dynamic_cast<vq::TransitionScene*>(vq::Director::getInstance()->getRunningScene()) != nullptr;
    }
};

struct Display {
    LoadingScene::AdType ad;
    bool saved;
    bool hostShowsAd;
};

// GoogleTest finds this overload by the argument's type and uses it to describe the parameter in
// its output; without it a failing row would be shown as raw bytes.
void PrintTo(const Display& d, std::ostream* os) {
    *os << "ad type " << static_cast<int>(d.ad) << (d.saved ? ", saved" : "") << (d.hostShowsAd ? ", the host shows an ad" : "");
}

class LoadingDisplay : public LoadingFlow, public testing::WithParamInterface<Display> {};

// Follows one loading scene through its stages: the first frame, the end of the preparation, the
// indicator's wind-down, the wait for OK if an ad is on screen, and the change to the chapter
// select.
TEST_P(LoadingDisplay, ShowsWhatTheCallerAskedAndMovesOnAfterTheIndicatorEnds) {
    const Display& d = GetParam();
    // Installed before the launch so that it answers whatever the loading scene asks, and taken
    // out again when the test body ends, ahead of TearDown.
    AdHost host(d.hostShowsAd);
    LoadingScene* loading = show(SceneKind::Chapter, d.ad, d.saved);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->getMainNode(), nullptr);
    EXPECT_EQ(visible(loading, "PanelSaved"), d.saved);
    EXPECT_TRUE(visible(loading, "SpriteLoadingCircle"));
    // OK stays hidden at this point in the rows with an ad too; it is expected once the indicator
    // has gone.
    EXPECT_FALSE(visible(loading, "ButtonOK"));

    ASSERT_TRUE(runUntil([&] { return loading->getIsEndLoadScene(); }));
    // The ad's panel, and the wait for OK under it, only with an ad on screen.
    const bool adShown = d.ad == LoadingAd::Wait && d.hostShowsAd;
    // The question is put exactly once when the caller wants the ad, whatever the answer, and not
    // at all for LoadingAd::None, even if the host would have said yes.
    EXPECT_EQ(host.asked, d.ad == LoadingAd::Wait ? 1 : 0);
    EXPECT_EQ(visible(loading, "PanelCenter"), adShown);
    if (adShown) {
        auto* chara = vq::ui::seekByName<vq::ui::Button>(loading->getMainNode(), "ButtonChara");
        ASSERT_NE(chara, nullptr);
        const std::string picture = chara->getNormalTextureName();
        // Plain string order is enough here because the names differ in one digit: char03 to
        // char06 pass, while char02 and char07 fall outside.
        EXPECT_TRUE(picture >= "images/parts/loading/char03.png" && picture <= "images/parts/loading/char06.png")
            << picture;
    }
    // The indicator winds down in 0.2 s once the preparation has ended.
    int framesToChange = 0;
    // Ends on whichever comes first, the change or the OK button. The cap of 600 frames, 10 s of
    // game time, turns a scene that is stuck into a failed check instead of an endless loop.
    while (!changing() && !visible(loading, "ButtonOK") && framesToChange < 600) {
        frame();
        ++framesToChange;
    }
    // 0.2 s is 12 frames at 60 a second, so with two frames of tolerance roughly 10 to 14 frames
    // are accepted.
    EXPECT_NEAR(framesToChange * kFrame, 0.2f, 2 * kFrame);
    // The indicator must be removed, not merely hidden, which visible could not tell apart.
    EXPECT_EQ(vq::ui::seekNodeByName(loading->getMainNode(), "SpriteLoadingCircle"), nullptr);

    if (adShown) {
        EXPECT_FALSE(changing());
        // Five idle seconds are 300 frames, far beyond the wind-down, so a scene that moves on by
        // itself would be caught here.
        frames(5.0f);
        EXPECT_FALSE(changing()) << "moved on without the OK";
        auto* ok = vq::ui::seekByName<vq::ui::Button>(loading->getMainNode(), "ButtonOK");
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isEnabled());
        tap(ok);
        frame();
    }
    EXPECT_TRUE(changing());
    EXPECT_TRUE(runUntil([] { return runningName() == "ChapterScene"; }));
}

// The second row has a willing host but a caller who wants no ad, and the third a caller who wants
// one but a host with none. Both must move on without an OK; only the last row waits for it.
INSTANTIATE_TEST_SUITE_P(Callers, LoadingDisplay,
                         testing::Values(Display{LoadingAd::None, false, false},
                                         Display{LoadingAd::None, true, true},
                                         Display{LoadingAd::Wait, true, false},
                                         Display{LoadingAd::Wait, true, true}));

// The mascot under the ad walks inside its frame on either screen shape.
TEST_F(LoadingFlow, TheMascotStaysInItsFrame) {
    AdHost host(true);
    for (const bool is43 : {false, true}) {
        // The shape is set before show, so the launch and the layout both see it. TearDown puts
        // _is43 back, and the next SetUp the design size.
        AppDelegate::_is43 = is43;
        AppDelegate::_designResolutionSize = is43 ? vq::Size(768, 1024) : vq::Size(640, 1136);
        LoadingScene* loading = show(SceneKind::Novel, LoadingAd::Wait, false);
        auto* chara = vq::ui::seekByName<vq::ui::Button>(loading->getMainNode(), "ButtonChara");
        ASSERT_NE(chara, nullptr);
        const float frameWidth = chara->getParent()->getContentSize().width;
        const float half = chara->getContentSize().width / 2;
        // Each starts at the opposite edge, so the walk itself has to bring it to its true
        // extreme. The position is taken as the mascot's middle, hence half a width on either
        // side.
        float least = frameWidth, most = 0;
        for (int i = 0; i < 6 * 60; ++i) {
            frame();
            least = std::min(least, chara->getPositionX() - half);
            most = std::max(most, chara->getPositionX() + half);
        }
        EXPECT_GE(least, 0.0f) << (is43 ? "4:3" : "16:9");
        EXPECT_LE(most, frameWidth) << (is43 ? "4:3" : "16:9");
        // Without this a mascot standing still inside the frame would pass the two checks above.
        // The 360 frames give it 6 s to come near the left edge.
        EXPECT_LT(least, 40.0f) << "it still walks the frame's width";
        vq::Director::getInstance()->reset();
    }
}

// The line over the waiting panel fits where the player is going: on to the
// next part, or back to the chapter select at the end of a sitting.
TEST_F(LoadingFlow, TheWaitingLineFitsTheNextScene) {
    struct Case {
        LoadingScene::NextSceneType next;
        const char* line;
    } cases[] = {{SceneKind::Novel, "ひと息ついたら、次のパートへ。"},
                 {SceneKind::Chapter, "ひと息ついたら、また続きを。"}};
    for (const Case& c : cases) {
        // The line is read after a single frame, without waiting for the preparation to end.
        LoadingScene* loading = show(c.next, LoadingAd::Wait, true);
        auto* info = vq::ui::seekByName<vq::ui::Text>(loading->getMainNode(), "TextInfo");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getString(), c.line) << static_cast<int>(c.next);
        vq::Director::getInstance()->reset();
    }
}

TEST_F(LoadingFlow, PreparesTheChapterSelectBeforeItIsShown) {
    LoadingScene* loading = show(SceneKind::Chapter, LoadingAd::None, false);
    ASSERT_TRUE(runUntil([&] { return loading->getIsEndLoadScene(); }));
    // SetUp starts the audio with the null player, so the cast holds, and that player can be asked
    // which tracks were cached.
    auto* tracks = dynamic_cast<vq::NullTrackPlayer*>(vq::AudioSystem::getTrackPlayer());
    ASSERT_NE(tracks, nullptr);
    EXPECT_TRUE(tracks->isCached(AudioManager::getInstance()->getFileName(AudioManager::AudioType::BGM, "chapter_select")));
    EXPECT_TRUE(tracks->isCached(AudioManager::getInstance()->getFileName(AudioManager::AudioType::SE, "kiduki")));
    ASSERT_TRUE(runUntil([] { return runningName() == "ChapterScene"; }));
    auto* chapter = runningLayer<ChapterScene>(ChapterScene::LAYER_NAME);
    ASSERT_NE(chapter, nullptr);
    // Tapping a button shows that the prepared scene also works: the dialog layer must hang on the
    // chapter layer straight after the tap.
    tap(vq::ui::seekNodeByName(chapter->getMainNode(), "ButtonTitle"));
    EXPECT_NE(chapter->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
}

TEST_F(LoadingFlow, LetsGoOfPicturesTheScenesOnScreenNoLongerUse) {
    vq::TextureCache* textures = vq::TextureCache::getInstance();
    // Put in the cache by hand, with no node using it, so that there is something to let go. show
    // runs one frame, and the picture must be gone by then.
    ASSERT_NE(textures->addImage("images/title/title_logo.png"), nullptr);
    show(SceneKind::Chapter, LoadingAd::None, false);
    EXPECT_EQ(textures->getTextureForKey("images/title/title_logo.png"), nullptr);
    // The next scene's own sheet stays.
    EXPECT_NE(textures->getTextureForKey("images/parts/chapter/ChapterImagePlist.png"), nullptr);
}

TEST_F(LoadingFlow, UnknownNextSceneTypeGoesToTheChapterSelect) {
    // Capturing starts before show, so a warning is caught whether it comes during the setup or
    // later at the change.
    vqtest::LogCapture log;
    show(static_cast<LoadingScene::NextSceneType>(5), LoadingAd::None, false);
    EXPECT_TRUE(runUntil([] { return runningName() == "ChapterScene"; }));
    EXPECT_TRUE(log.contains("unknown next scene type 5"));
}

// A program that forgot its scene routes: the story and the development part
// cannot be made, so the player lands on the chapter select with a warning,
// and a change asked for with no transition leaves the running scene.
class LoadingWithoutRoutes : public LoadingFlow {
protected:
    void TearDown() override {
        // The routes outlive a test, so they are installed again here; otherwise later tests in
        // the same program would run without them.
        AppDelegate::installSceneRoutes();
        LoadingFlow::TearDown();
    }
};

TEST_F(LoadingWithoutRoutes, APartWithNoRouteGoesToTheChapterSelect) {
    for (const SceneKind next : {SceneKind::Novel, SceneKind::Game}) {
        launch(); // the application object installs the routes: clear them after
        SceneRouter::clear();
        vqtest::LogCapture log;
        // present and not show, because show would launch again and bring the cleared routes back.
        present(next, LoadingAd::None, false);
        EXPECT_TRUE(runUntil([] { return runningName() == "ChapterScene"; })) << static_cast<int>(next);
        EXPECT_TRUE(log.contains("no route makes scene kind " + std::to_string(static_cast<int>(next))));
        vq::Director::getInstance()->reset();
    }
}

TEST_F(LoadingWithoutRoutes, AChangeWithNoTransitionKeepsTheRunningScene) {
    launch();
    vq::Scene* running = vq::Scene::create();
    run(running);
    frame();
    SceneRouter::clear();
    vqtest::LogCapture log;
    EXPECT_FALSE(SceneRouter::changeScene(SceneChange{SceneKind::Chapter, LoadingAd::None, 0, true, 1.0f, false}));
    // Gives a scene queued by mistake the chance to take over before the running scene is
    // compared.
    frame();
    EXPECT_EQ(vq::Director::getInstance()->getRunningScene(), running);
    EXPECT_TRUE(log.contains("no transition shows a change to scene kind 1"));
}

TEST_F(LoadingFlow, LayoutWithoutItsIndicatorStillMovesOn) {
    // A root of its own holds a loading layout that lacks the indicator; the
    // rest of the game comes from the assets behind it.
    const std::string root = _data.path() + "root/";
    _data.write("root/LoadingScene.csb",
                R"({"format": "velquor-layout", "root": {"type": "Node", "name": "LoadingScene", "size": [640, 1136]}})");
    vq::FileUtils* files = vq::FileUtils::getInstance();
    files->setDefaultResourceRootPath(root);
    // SetUp gives these paths relative to the root; here they start from the assets folder, since
    // the root is now the test's own.
    files->setSearchPaths({VELQUOR_ASSETS_DIR "/images/16-9", VELQUOR_ASSETS_DIR "/images", VELQUOR_ASSETS_DIR});
    // Drops lookups remembered so far, which could still lead to the usual loading layout.
    files->purgeCachedEntries();
    vqtest::LogCapture log;
    // With LoadingAd::Wait the scene must also get through without a tap, as no host here reports
    // an ad.
    for (const LoadingScene::AdType ad : {LoadingAd::None, LoadingAd::Wait}) {
        show(SceneKind::Chapter, ad, true);
        EXPECT_TRUE(runUntil([] { return runningName() == "ChapterScene"; })) << "ad type " << static_cast<int>(ad);
    }
    EXPECT_TRUE(log.contains("SpriteLoadingCircle or TextLoading is not found"));
}

TEST_F(LoadingFlow, ChangeSceneShowsAConfiguredLoadingSceneBehindAFade) {
    launch();
    // An empty scene is on screen first, so the change has something to fade from.
    run(vq::Scene::create());
    frame();
    LoadingScene::changeScene(SceneKind::Game, LoadingAd::Wait, 3, true, 1.5f);
    frame();
    auto* fade = dynamic_cast<vq::TransitionFade*>(vq::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    // The caller asked for 1.5 s and the fade is held to 0.5 s.
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f) << "a longer fade into the loading screen is only waiting";
    // The loading scene is still the incoming one, so it is reached through the fade; runningLayer
    // would return nullptr during a transition.
    LoadingScene* loading = LoadingScene::findLayer(fade->getInScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getNextSceneType(), SceneKind::Game);
    EXPECT_EQ(loading->getAdType(), LoadingAd::Wait);
    EXPECT_EQ(loading->getInfoType(), 3);
    EXPECT_TRUE(loading->getIsSaved());
}

} // namespace

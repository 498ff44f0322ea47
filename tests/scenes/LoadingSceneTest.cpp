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
#include "services/NativeBridge.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using scenetest::SceneFlow;

// A host whose answer on its rectangle ad the test sets; it keeps what it was asked.
class AdHost : public PlatformEx::BridgeHost {
public:
    explicit AdHost(bool shows) : shows(shows), _previous(PlatformEx::NativeBridge::setHost(this)) {}
    ~AdHost() override { PlatformEx::NativeBridge::setHost(_previous); }
    AdHost(const AdHost&) = delete;
    AdHost& operator=(const AdHost&) = delete;

    void setEnableAd(bool) override {}
    void setEnableRectangleAd(bool) override {}
    void showRewardedVideoAds() override {}
    void openStorePage(const char*) override {}
    void openShareDialog(const char*, const char*) override {}
    bool isRectangleAdShown() override {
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
    bool hostShowsAd;
};

void PrintTo(const Display& d, std::ostream* os) {
    *os << "ad type " << d.ad << (d.saved ? ", saved" : "") << (d.hostShowsAd ? ", the host shows an ad" : "");
}

class LoadingDisplay : public LoadingFlow, public testing::WithParamInterface<Display> {};

TEST_P(LoadingDisplay, ShowsWhatTheCallerAskedAndMovesOnAfterTheIndicatorEnds) {
    const Display& d = GetParam();
    AdHost host(d.hostShowsAd);
    LoadingScene* loading = show(LoadingScene::NEXT_CHAPTER, d.ad, d.saved);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->getMainNode(), nullptr);
    EXPECT_EQ(visible(loading, "PanelSaved"), d.saved);
    EXPECT_TRUE(visible(loading, "SpriteLoadingCircle"));
    EXPECT_FALSE(visible(loading, "ButtonOK"));

    ASSERT_TRUE(runUntil([&] { return loading->getIsEndLoadScene(); }));
    // The ad's panel, and the wait for OK under it, only with an ad on screen.
    const bool adShown = d.ad == LoadingScene::AD_WAIT && d.hostShowsAd;
    EXPECT_EQ(host.asked, d.ad == LoadingScene::AD_WAIT ? 1 : 0);
    EXPECT_EQ(visible(loading, "PanelCenter"), adShown);
    if (adShown) {
        auto* chara = vq::ui::seekByName<vq::ui::Button>(loading->getMainNode(), "ButtonChara");
        ASSERT_NE(chara, nullptr);
        const std::string picture = chara->getNormalTextureName();
        EXPECT_TRUE(picture >= "images/parts/loading/char03.png" && picture <= "images/parts/loading/char06.png")
            << picture;
    }
    // The indicator winds down in 0.2 s once the preparation has ended.
    int framesToChange = 0;
    while (!changing() && !visible(loading, "ButtonOK") && framesToChange < 600) {
        frame();
        ++framesToChange;
    }
    EXPECT_NEAR(framesToChange * kFrame, 0.2f, 2 * kFrame);
    EXPECT_EQ(vq::ui::seekNodeByName(loading->getMainNode(), "SpriteLoadingCircle"), nullptr);

    if (adShown) {
        EXPECT_FALSE(changing());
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

INSTANTIATE_TEST_SUITE_P(Callers, LoadingDisplay,
                         testing::Values(Display{LoadingScene::AD_NONE, false, false},
                                         Display{LoadingScene::AD_NONE, true, true},
                                         Display{LoadingScene::AD_WAIT, true, false},
                                         Display{LoadingScene::AD_WAIT, true, true}));

// The mascot under the ad walks inside its frame on either screen shape.
TEST_F(LoadingFlow, TheMascotStaysInItsFrame) {
    AdHost host(true);
    for (const bool is43 : {false, true}) {
        AppDelegate::_is43 = is43;
        AppDelegate::_designResolutionSize = is43 ? vq::Size(768, 1024) : vq::Size(640, 1136);
        LoadingScene* loading = show(LoadingScene::NEXT_NOVEL, LoadingScene::AD_WAIT, false);
        auto* chara = vq::ui::seekByName<vq::ui::Button>(loading->getMainNode(), "ButtonChara");
        ASSERT_NE(chara, nullptr);
        const float frameWidth = chara->getParent()->getContentSize().width;
        const float half = chara->getContentSize().width / 2;
        float least = frameWidth, most = 0;
        for (int i = 0; i < 6 * 60; ++i) {
            frame();
            least = std::min(least, chara->getPositionX() - half);
            most = std::max(most, chara->getPositionX() + half);
        }
        EXPECT_GE(least, 0.0f) << (is43 ? "4:3" : "16:9");
        EXPECT_LE(most, frameWidth) << (is43 ? "4:3" : "16:9");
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
    } cases[] = {{LoadingScene::NEXT_NOVEL, "ひと息ついたら、次のパートへ。"},
                 {LoadingScene::NEXT_CHAPTER, "ひと息ついたら、また続きを。"}};
    for (const Case& c : cases) {
        LoadingScene* loading = show(c.next, LoadingScene::AD_WAIT, true);
        auto* info = vq::ui::seekByName<vq::ui::Text>(loading->getMainNode(), "TextInfo");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getString(), c.line) << c.next;
        vq::Director::getInstance()->reset();
    }
}

TEST_F(LoadingFlow, PreparesTheChapterSelectBeforeItIsShown) {
    LoadingScene* loading = show(LoadingScene::NEXT_CHAPTER, LoadingScene::AD_NONE, false);
    ASSERT_TRUE(runUntil([&] { return loading->getIsEndLoadScene(); }));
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
    ASSERT_NE(textures->addImage("images/title/title_logo.png"), nullptr);
    show(LoadingScene::NEXT_CHAPTER, LoadingScene::AD_NONE, false);
    EXPECT_EQ(textures->getTextureForKey("images/title/title_logo.png"), nullptr);
    // The next scene's own sheet stays.
    EXPECT_NE(textures->getTextureForKey("images/parts/chapter/ChapterImagePlist.png"), nullptr);
}

TEST_F(LoadingFlow, UnknownNextSceneTypeGoesToTheChapterSelect) {
    vqtest::LogCapture log;
    show(static_cast<LoadingScene::NextSceneType>(5), LoadingScene::AD_NONE, false);
    EXPECT_TRUE(runUntil([] { return runningName() == "ChapterScene"; }));
    EXPECT_TRUE(log.contains("unknown next scene type 5"));
}

TEST_F(LoadingFlow, LayoutWithoutItsIndicatorStillMovesOn) {
    // A root of its own holds a loading layout that lacks the indicator; the
    // rest of the game comes from the assets behind it.
    const std::string root = _data.path() + "root/";
    _data.write("root/LoadingScene.csb",
                R"({"format": "velquor-layout", "root": {"type": "Node", "name": "LoadingScene", "size": [640, 1136]}})");
    vq::FileUtils* files = vq::FileUtils::getInstance();
    files->setDefaultResourceRootPath(root);
    files->setSearchPaths({VELQUOR_ASSETS_DIR "/images/16-9", VELQUOR_ASSETS_DIR "/images", VELQUOR_ASSETS_DIR});
    files->purgeCachedEntries();
    vqtest::LogCapture log;
    for (const LoadingScene::AdType ad : {LoadingScene::AD_NONE, LoadingScene::AD_WAIT}) {
        show(LoadingScene::NEXT_CHAPTER, ad, true);
        EXPECT_TRUE(runUntil([] { return runningName() == "ChapterScene"; })) << "ad type " << ad;
    }
    EXPECT_TRUE(log.contains("SpriteLoadingCircle or TextLoading is not found"));
}

TEST_F(LoadingFlow, ChangeSceneShowsAConfiguredLoadingSceneBehindAFade) {
    launch();
    run(vq::Scene::create());
    frame();
    LoadingScene::changeScene(LoadingScene::NEXT_GAME, LoadingScene::AD_WAIT, 3, true, 1.5f);
    frame();
    auto* fade = dynamic_cast<vq::TransitionFade*>(vq::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f) << "a longer fade into the loading screen is only waiting";
    LoadingScene* loading = LoadingScene::findLayer(fade->getInScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getNextSceneType(), LoadingScene::NEXT_GAME);
    EXPECT_EQ(loading->getAdType(), LoadingScene::AD_WAIT);
    EXPECT_EQ(loading->getInfoType(), 3);
    EXPECT_TRUE(loading->getIsSaved());
}

} // namespace

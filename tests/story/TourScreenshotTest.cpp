// The two tour scenes played headless from start to end by scripted taps, the
// way a player reads them, with a picture of every step written to
// build/story-shots/ to look at. Every asset they name must be there.

#include "NovelSceneTestSupport.h"
#include "StoryScreen.h"

#include "engine/platform/desktop/HeadlessView.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

class TourScreenshotTest : public storytest::NovelSceneTest {
protected:
    void SetUp() override {
        NovelSceneTest::SetUp();
        screen.emplace();
        ASSERT_TRUE(screen->ready());
    }
    void TearDown() override {
        screen.reset();
        NovelSceneTest::TearDown();
    }
    void shoot(const std::string& name) { screen->shoot(name); }
    // Reads on: picks the first open option of a choice, answers a dialog with
    // its OK, or taps the stage.
    void readOn(NovelScene* novel) {
        if (vq::Node* dialog = novel->getChildByName("DialogLayer")) {
            if (vq::ui::seekNodeByName(dialog, "ButtonOK")) {
                tapNamed(dialog, "ButtonOK");
                return;
            }
        }
        if (novel->getIsSelectView()) {
            for (vq::Node* child : node(novel, "PanelCenter")->getChildren()) {
                if (dynamic_cast<vq::ui::Menu*>(child)) {
                    auto* item = dynamic_cast<vq::ui::MenuItemSprite*>(child->getChildren().front());
                    const vq::Vec2 at = item->convertToWorldSpace(
                        vq::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
                    tap(at.x, at.y);
                    return;
                }
            }
        }
        tap();
    }
    // Plays the running scene until another scene replaces it or steps run out.
    int play(const std::string& prefix, int steps) {
        NovelScene* novel = runningNovel();
        int step = 0;
        for (; step < steps && runningNovel() == novel; ++step) {
            run(0.9f);
            char name[64];
            std::snprintf(name, sizeof name, "%s_%02d.png", prefix.c_str(), step);
            shoot(name);
            if (runningNovel() != novel) {
                break; // it left while the step ran
            }
            readOn(novel);
        }
        return step;
    }

    std::optional<storytest::StoryScreen> screen;
};

TEST_F(TourScreenshotTest, BothToursPlayToTheirEndWithEveryAssetInPlace) {
    const vq::Size design = vq::Director::getInstance()->getWinSize();
    ASSERT_EQ(design.width, 640);
    slot()->setPlayingNovelSceneNo(901);
    vq::Scene* scene = NovelScene::createScene();
    scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME)->asyncLoadScenes();
    vq::Director::getInstance()->runWithScene(scene);
    frame();
    play("tour901", 60);
    run(1.5f); // the cross fade into the second tour
    NovelScene* second = runningNovel();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getSceneNo(), 902);
    play("tour902", 80);
    run(2.0f);
    EXPECT_EQ(runningNovel(), nullptr); // the end of the tour left the story
    for (const std::string& line : log.lines()) {
        // The shared sprite sheet, the bonus title and the chapter select's pictures are not the story's.
        if (line.find("CommonPlist") != std::string::npos || line.find("common_bonus") != std::string::npos ||
            line.find("parts/chapter/") != std::string::npos) {
            continue;
        }
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    }
}

} // namespace

namespace {

// The 4:3 screen: the stage fills it, the window stays at the bottom and the
// header and menu at the top.
class SquarerScreenTest : public storytest::NovelSceneTest {
protected:
    void SetUp() override {
        NovelSceneTest::SetUp();
        view = vq::HeadlessView::create("story", vq::Size(768, 1024));
        view->setFrameSize(768, 1024);
        view->setDesignResolutionSize(768, 1024, vq::ResolutionPolicy::SHOW_ALL);
        vq::Director::getInstance()->setView(view.get());
        files->setSearchResolutionsOrder({"images/4-3"});
        files->setSearchPaths({VELQUOR_ASSETS_DIR "/", VELQUOR_ASSETS_DIR "/images/4-3/", VELQUOR_ASSETS_DIR "/images/"});
        renderer = vq::SdlRenderer::createOffscreen(768, 1024, view.get());
        ASSERT_NE(renderer, nullptr);
        vq::Director::getInstance()->setRenderer(renderer.get());
    }
    void TearDown() override {
        vq::Director::getInstance()->setRenderer(nullptr);
        NovelSceneTest::TearDown();
        renderer.reset();
    }
    vq::RefPtr<vq::View> view;
    std::unique_ptr<vq::SdlRenderer> renderer;
};

TEST_F(SquarerScreenTest, TheStoryScreenFitsTheSquarerScreen) {
    NovelScene* novel = start(901);
    run(3.0f);
    vq::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    std::filesystem::create_directories(VELQUOR_BINARY_DIR "/story-shots");
    ASSERT_TRUE(image.saveToFile(VELQUOR_BINARY_DIR "/story-shots/tour901_4x3.png"));
    auto topLeft = [novel](const char* name) {
        vq::Node* panel = node(novel, name);
        return panel->convertToWorldSpace(vq::Vec2(0, panel->getContentSize().height));
    };
    EXPECT_EQ(topLeft("PanelHeader").y, 1024);
    EXPECT_EQ(topLeft("PanelHeader").x, 0);
    EXPECT_LE(topLeft("PanelMenu").y, 1024);
    EXPECT_EQ(node(novel, "PanelMessage")->convertToWorldSpace(vq::Vec2::ZERO).x, 64);
    EXPECT_EQ(node(novel, "PanelBg")->getContentSize(), vq::Size(768, 1024));
}

} // namespace

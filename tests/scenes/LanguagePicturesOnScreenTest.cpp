// A language switch over the sample game's title and chapter select: the
// pictures follow it and back (support/LanguagePictures.h). The frames are
// drawn as the game draws them (partial redraw on), must match a whole
// redraw, and go to <build>/screenshots/switch_* for a person to look at.

#include "SceneFlowFixture.h"

#include "engine/render/Image.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/text/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/SeekNode.h"
#include "foundation/GameLanguage.h"
#include "scenes/ChapterScene.h"
#include "scenes/TitleScene.h"
#include "support/LanguagePictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using scenetest::SceneFlow;

class LanguagePicturesOnScreen : public SceneFlow {
protected:
    void TearDown() override {
        GameLanguage::usePictures(vq::Translation::kOriginalLanguage);
        vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog());
        SceneFlow::TearDown();
    }
    // Draws the running scene on the screen kept across the switches, which
    // redraws only what changed (unless so much changed that drawing it whole
    // is cheaper), and then whole; the two must agree. The picture goes to
    // the screenshots.
    void shoot(const std::string& name) {
        vq::Scene* scene = vq::Director::getInstance()->getRunningScene();
        auto drawOn = [scene](vq::SdlRenderer& renderer, vq::Image& out) {
            renderer.beginFrame(vq::Color4B::BLACK);
            scene->visit(&renderer, vq::AffineTransform::IDENTITY);
            renderer.endFrame();
            ASSERT_TRUE(renderer.readPixels(out));
        };
        if (!kept) {
            kept = vq::SdlRenderer::createOffscreen(640, 1136, nullptr);
            ASSERT_NE(kept, nullptr);
        }
        vq::Image partly, whole, settled;
        drawOn(*kept, partly);
        kept->setPartialRedraw(false);
        drawOn(*kept, whole);
        kept->setPartialRedraw(true);
        drawOn(*kept, settled); // drawn whole once more, so that the next change is redrawn in part
        ASSERT_EQ(partly.getWidth(), whole.getWidth());
        int differing = 0;
        for (int y = 0; y < whole.getHeight(); ++y) {
            for (int x = 0; x < whole.getWidth(); ++x) {
                differing += partly.getPixel(x, y) == whole.getPixel(x, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << name << ": the redraw after the switch left pixels of before";
        const std::string folder = std::string(VELQUOR_BINARY_DIR) + "/screenshots/";
        fs::create_directories(folder);
        EXPECT_TRUE(partly.saveToFile(folder + "switch_" + name + ".png"));
    }

    void checkTheSwitch(const std::string& screen) {
        SCOPED_TRACE(screen);
        vqtest::expectPicturesFollowTheSwitch(vq::Director::getInstance()->getRunningScene(),
                                              [&](const std::string& step) { shoot(screen + "_" + step); });
    }

    std::unique_ptr<vq::SdlRenderer> kept;
};

TEST_F(LanguagePicturesOnScreen, TheTitlesPicturesFollowTheSwitchAndBack) {
    launch();
    run(TitleScene::createScene());
    ASSERT_TRUE(runUntil([] { return runningName() == TitleScene::LAYER_NAME; }));
    frames(1.0f);
    checkTheSwitch("title");
    // The title's own load button follows too (a text, not a picture).
    auto* load = vq::ui::seekByName<vq::ui::Button>(vq::Director::getInstance()->getRunningScene(), "ButtonLoad");
    ASSERT_NE(load, nullptr);
    GameLanguage::apply("en");
    EXPECT_EQ(load->getTitleText(), "Load");
    GameLanguage::apply("ja");
    EXPECT_EQ(load->getTitleText(), "ロード");
}

TEST_F(LanguagePicturesOnScreen, TheChapterSelectsSheetFramesFollowTheSwitchAndBack) {
    prepareSaves([](SaveCommonData& common, SaveData& slot) {
        common.ChapterUnlockedList = {{101, 9}, {102, 9}, {103, 9}, {201, 2}};
        slot.setEndSceneType(SaveData::SCENE_CHAPTER);
    });
    launch();
    run(ChapterScene::createScene());
    ASSERT_TRUE(runUntil([] { return runningName() == ChapterScene::LAYER_NAME; }));
    frames(1.0f);
    checkTheSwitch("chapters");
}

} // namespace

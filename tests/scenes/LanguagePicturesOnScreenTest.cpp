// A language switch over an open screen: every picture drawn that has a
// version under lang/en/ is drawn from it at once, every other picture stays
// the one it was, and switching back draws exactly what was drawn before.
// Checked on the sample game's title and chapter select, with no list of
// their pictures: the English versions on disk are the list. The frames are
// drawn as the game draws them (partial redraw on), must match a whole
// redraw, and go to <build>/screenshots/switch_* for a person to look at.

#include "SceneFlowFixture.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Translation.h"
#include "foundation/GameLanguage.h"
#include "scenes/ChapterScene.h"
#include "scenes/TitleScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/SeekNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using scenetest::SceneFlow;

// The picture files a frame draws from, in drawing order (the fonts' pages,
// made in memory, and plain colours are left out: the texts have tests of their own).
class PictureRecorder : public vq::Renderer {
public:
    void beginFrame(const vq::Color4B&) override { files.clear(); }
    void endFrame() override {}
    void drawTexture(vq::Texture2D* texture, const vq::Rect& rect, const vq::AffineTransform&, const vq::Size&,
                     const vq::Color4B&, vq::BlendMode) override {
        note(texture, rect);
    }
    void drawSolidRect(const vq::AffineTransform&, const vq::Size&, const vq::Color4B&) override {}
    void drawTriangles(vq::Texture2D* texture, const vq::Vertex2D*, int, const int*, int, vq::BlendMode) override {
        note(texture, vq::Rect());
    }
    void pushClipRect(const vq::Rect&) override {}
    void popClipRect() override {}
    void pushOpacity(float) override {}
    void popOpacity() override {}

    struct Drawn {
        std::string file;
        vq::Rect rect;
    };
    std::vector<Drawn> files;

private:
    void note(vq::Texture2D* texture, const vq::Rect& rect) {
        if (texture && !texture->getPath().empty()) {
            files.push_back({texture->getPath(), rect});
        }
    }
};

class LanguagePicturesOnScreen : public SceneFlow {
protected:
    void TearDown() override {
        GameLanguage::usePictures(vq::Translation::kOriginalLanguage);
        vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog());
        SceneFlow::TearDown();
    }
    // What the running scene draws now, without stepping it.
    std::vector<PictureRecorder::Drawn> drawn() {
        PictureRecorder recorder;
        recorder.beginFrame(vq::Color4B::BLACK);
        vq::Director::getInstance()->getRunningScene()->visit(&recorder, vq::AffineTransform::IDENTITY);
        return recorder.files;
    }
    // The English version of an original picture file, or "" when it has none.
    static std::string englishOf(const std::string& file) {
        const fs::path root = fs::weakly_canonical(VELQUOR_ASSETS_DIR);
        const fs::path relative = fs::weakly_canonical(file).lexically_relative(root);
        const fs::path english = root / "lang/en" / relative;
        return fs::is_regular_file(english) ? english.string() : "";
    }
    static std::string canonical(const std::string& file) { return fs::weakly_canonical(file).string(); }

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

    void checkTheSwitch(const char* screen) {
        SCOPED_TRACE(screen);
        const std::vector<PictureRecorder::Drawn> japanese = drawn();
        ASSERT_FALSE(japanese.empty());
        shoot(std::string(screen) + "_1_ja");

        GameLanguage::apply("en");
        shoot(std::string(screen) + "_2_en");
        const std::vector<PictureRecorder::Drawn> english = drawn();
        ASSERT_EQ(english.size(), japanese.size()) << "the switch changed what is drawn, not only from where";
        int swapped = 0;
        for (size_t i = 0; i < japanese.size(); ++i) {
            const std::string version = englishOf(japanese[i].file);
            EXPECT_EQ(canonical(english[i].file), version.empty() ? canonical(japanese[i].file) : canonical(version))
                << "draw " << i;
            swapped += version.empty() ? 0 : 1;
        }
        EXPECT_GT(swapped, 0) << "nothing on the screen has an English picture";

        GameLanguage::apply("ja");
        shoot(std::string(screen) + "_3_back_to_ja");
        const std::vector<PictureRecorder::Drawn> back = drawn();
        ASSERT_EQ(back.size(), japanese.size());
        for (size_t i = 0; i < japanese.size(); ++i) {
            EXPECT_EQ(back[i].file, japanese[i].file) << "draw " << i;
            EXPECT_EQ(back[i].rect, japanese[i].rect) << "draw " << i;
        }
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

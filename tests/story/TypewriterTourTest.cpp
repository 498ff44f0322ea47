// The third tour scene, the typewriter and effects tour, read from start to
// end the way a player reads it: taps when a message waits, the first option
// of the choice, and the history viewer opened before the end. A picture of
// every step goes to <build>/story-shots/tour903_*.png to look at.

#include "TypewriterFixture.h"

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Text.h"
#include "story/BackLogLayer.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

class TypewriterTourTest : public typewritertest::StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        renderer = vq::SdlRenderer::createOffscreen(640, 1136, nullptr);
        ASSERT_NE(renderer, nullptr);
        vq::Director::getInstance()->setRenderer(renderer.get());
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        vq::Director::getInstance()->setRenderer(nullptr);
        StoryTest::TearDown();
        renderer.reset();
    }
    void shoot(int step, const char* what) {
        vq::Image image;
        ASSERT_TRUE(renderer->readPixels(image));
        char name[64];
        std::snprintf(name, sizeof name, "tour903_%02d_%s.png", step, what);
        ASSERT_TRUE(image.saveToFile(shots + name));
    }
    // The first option of the choice on screen.
    void pickFirst() {
        for (vq::Node* child : stageNode("PanelCenter")->getChildren()) {
            if (auto* menu = dynamic_cast<vq::ui::Menu*>(child)) {
                vq::Node* item = menu->getChildren().front();
                const vq::Vec2 at = item->convertToWorldSpace(
                    vq::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
                tap(at.x, at.y);
                return;
            }
        }
        ADD_FAILURE() << "no choice on screen";
    }

    std::unique_ptr<vq::SdlRenderer> renderer;
    const std::string shots = VELQUOR_BINARY_DIR "/story-shots/";
};

TEST_F(TypewriterTourTest, PlaysToItsEndWithEveryEffectAndTheHistory) {
    slot()->setPlayingNovelSceneNo(903);
    vq::Scene* scene = NovelScene::createScene();
    novel = scene->getChildByName<NovelScene>(NovelScene::LAYER_NAME);
    novel->asyncLoadScenes();
    vq::Director::getInstance()->runWithScene(scene);
    frame();

    int step = 0;
    int tapWaits = 0;
    bool sawHistory = false;
    for (; step < 60 && runningNovel() == novel; ++step) {
        // Half-way through the message, then when it waits.
        run(0.4f);
        shoot(step, "typing");
        for (int i = 0; i < 400 && runningNovel() == novel; ++i) {
            const NovelScene::TextProcessType state = novel->getTextProcess();
            if (novel->getIsSelectView() || state == NovelScene::TEXT_DONE || state == NovelScene::TEXT_TAP_WAIT) {
                break;
            }
            frame();
        }
        if (runningNovel() != novel) {
            break;
        }
        run(0.3f);
        shoot(step, "waiting");
        if (novel->getIsSelectView()) {
            pickFirst();
            continue;
        }
        tapWaits += novel->getTextProcess() == NovelScene::TEXT_TAP_WAIT ? 1 : 0;
        if (shownText().find("右上の") != std::string::npos && !sawHistory) {
            sawHistory = true;
            tapNamed(novel->getMainNode(), "ButtonLog");
            run(0.2f);
            shoot(step, "history");
            auto* list = vq::ui::seekByName<vq::ui::ListView>(novel, "ListViewLog");
            ASSERT_NE(list, nullptr);
            // Every message so far and the picked choice.
            EXPECT_EQ(list->getItems().size(), 17u);
            bool choiceListed = false, colonKept = false;
            for (vq::ui::Widget* row : list->getItems()) {
                const std::string text = vq::ui::seekByName<vq::ui::Text>(row, "TextMessage")->getString();
                choiceListed |= text == " ＞ 会議室へ行く";
                colonKept |= text.find("10:30、会議室:A") != std::string::npos;
            }
            EXPECT_TRUE(choiceListed);
            EXPECT_TRUE(colonKept);
            backKey();
            EXPECT_EQ(novel->getChildByName(BackLogLayer::LAYER_NAME), nullptr);
        }
        tapNow();
        frame();
    }
    EXPECT_TRUE(sawHistory);
    EXPECT_EQ(tapWaits, 3);
    EXPECT_LT(step, 60) << "the tour did not reach its end";
    for (const std::string& line : log.lines()) {
        // The shared sprite sheet and the chapter select's pictures are not the story's.
        if (line.find("CommonPlist") != std::string::npos || line.find("parts/chapter/") != std::string::npos) {
            continue;
        }
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    }
}

} // namespace

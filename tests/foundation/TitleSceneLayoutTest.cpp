/*
 * Builds the title screen from the asset folder and checks its named nodes, its version text and
 * the repeating fade of the start prompt. The fixture points the file search at the 16:9 pictures
 * for each test and clears it afterwards. Both tests find the TitleScene layer by name and go down
 * from its main node. The first looks at a scene that was created but not run; the second hands
 * the scene to the Director and steps time by hand.
 */
#include "RegistryFixture.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "foundation/GameSettings.h"
#include "scenes/TitleScene.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class TitleSceneLayoutTest : public foundationtest::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        useRoot(VELQUOR_ASSETS_DIR);
        vq::FileUtils::getInstance()->setSearchResolutionsOrder({"images/16-9"});
        vq::FileUtils::getInstance()->setSearchPaths({"images/16-9", "images"});
    }
    void TearDown() override {
        vq::Director::getInstance()->reset();
        vq::ui::LayoutLoader::purgeCache();
        vq::FileUtils::getInstance()->setSearchResolutionsOrder({});
        vq::FileUtils::getInstance()->setSearchPaths({});
        RegistryTest::TearDown();
    }
};

TEST_F(TitleSceneLayoutTest, ShowsTheVersionAndEveryPictureOfTheLayout) {
    // Capturing starts before the scene is built, so the loop at the end sees what loading logged.
    // A line that mentions a .png fails the test.
    vqtest::LogCapture log;
    vq::Scene* scene = TitleScene::createScene();
    ASSERT_NE(scene, nullptr);
    auto* title = scene->getChildByName<TitleScene>("TitleScene");
    ASSERT_NE(title, nullptr);
    vq::Node* root = title->getMainNode();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(title->getIsStarted());
    for (const char* name : {"PanelBg", "SpriteStart", "TextVersion", "PanelButtons", "ButtonShare", "ButtonInfo"}) {
        EXPECT_NE(vq::ui::seekByName<vq::Node>(root, name), nullptr) << name;
    }
    auto* version = vq::ui::seekByName<vq::ui::Text>(root, "TextVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "Ver." + GameSettings::GAME_VERSION_STR);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(".png"), std::string::npos) << line;
    }
}

TEST_F(TitleSceneLayoutTest, StartPromptFadesOutAndBackInForEver) {
    vq::Director* director = vq::Director::getInstance();
    director->runWithScene(TitleScene::createScene());
    // A step of zero lets the Director take up the scene without using any of the fade's time, so
    // the steps below count from its start.
    director->mainLoop(0);
    auto* title = director->getRunningScene()->getChildByName<TitleScene>("TitleScene");
    ASSERT_NE(title, nullptr);
    vq::Node* start = vq::ui::seekByName<vq::Node>(title->getMainNode(), "SpriteStart");
    ASSERT_NE(start, nullptr);
    // Fade out over 1.5 s, back in over 1.0 s, and again.
    struct Step {
        float dt;
        int low, high;
    } steps[] = {{0.75f, 100, 155}, {0.75f, 0, 5}, {1.0f, 250, 255}, {1.5f, 0, 5}, {0.5f, 100, 155}};
    // Opacity runs from 0 to 255. Half of the 1.5 s fade-out leaves about 127, hence the range 100
    // to 155; the last 0.5 s is half of the 1.0 s fade-in after the second fade-out.
    for (const Step& s : steps) {
        director->mainLoop(s.dt);
        EXPECT_GE(start->getOpacity(), s.low);
        EXPECT_LE(start->getOpacity(), s.high);
    }
}

} // namespace

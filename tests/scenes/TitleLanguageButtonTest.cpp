// The title's language button: the first screen can be shown in the other
// language, kept for the next start, without starting the game.

#include "SceneFlowFixture.h"

#include "engine/text/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/SeekNode.h"
#include "foundation/GameLanguage.h"
#include "persistence/SaveManager.h"
#include "scenes/TitleScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scenetest::SceneFlow;

// Taps the language button of the running title and checks what follows each tap: the language in
// force, the captions of two buttons, and the language read back from the saved play options. The
// language outlives a single test, so TearDown puts the original one back, with its pictures and
// an empty catalog, before the base fixture takes the game down.
class TitleLanguageButton : public SceneFlow {
protected:
    void TearDown() override {
        GameLanguage::usePictures(vq::Translation::kOriginalLanguage);
        vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog());
        SceneFlow::TearDown();
    }
};

TEST_F(TitleLanguageButton, ATapShowsTheOtherLanguageAndKeepsIt) {
    launch();
    run(TitleScene::createScene());
    ASSERT_TRUE(runUntil([] { return runningName() == TitleScene::LAYER_NAME; }));
    frames(1.0f);
    vq::Scene* scene = vq::Director::getInstance()->getRunningScene();
    auto* button = vq::ui::seekByName<vq::ui::Button>(scene, "ButtonLanguage");
    ASSERT_NE(button, nullptr);
    auto* load = vq::ui::seekByName<vq::ui::Button>(scene, "ButtonLoad");
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(vq::Translation::language(), "ja");
    auto* title = dynamic_cast<TitleScene*>(scene->getChildren().front());
    ASSERT_NE(title, nullptr);

    // The button names the language a tap leads to, not the one shown: the first tap goes from
    // "ja" to "en" and the caption becomes 日本語. The third step repeats the first, so a switch that
    // works only once fails.
    const struct {
        const char* shown;
        const char* button;
        const char* load;
    } steps[] = {{"en", "日本語", "Load"}, {"ja", "English", "ロード"}, {"en", "日本語", "Load"}};
    EXPECT_EQ(button->getTitleText(), "English");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        tap(button);
        frames(0.5f);
        EXPECT_EQ(vq::Translation::language(), step.shown);
        EXPECT_EQ(button->getTitleText(), step.button);
        EXPECT_EQ(load->getTitleText(), step.load);
        // The title stays: a tap on the button is no tap to start.
        EXPECT_FALSE(title->getIsStarted());
        EXPECT_EQ(runningName(), TitleScene::LAYER_NAME);
        // The common data is read again before the comparison, so that a language changed only on
        // screen does not pass.
        SaveManager* saves = SaveManager::getInstance();
        ASSERT_TRUE(saves->readCommonData());
        EXPECT_EQ(saves->getSaveCommonData()->PlayOptionList.language, step.shown);
    }
}

} // namespace

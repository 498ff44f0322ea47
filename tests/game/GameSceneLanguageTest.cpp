// A language switch over the running development part: its pictures with
// words (the keys, the status panel, the footer's buttons) follow it at once
// and come back with the switch back, as on the other screens, and so do its
// chapter header and the members' names.

#include "GameSceneFixture.h"

#include "engine/text/Translation.h"
#include "engine/ui/Text.h"
#include "foundation/GameLanguage.h"
#include "support/LanguagePictures.h"

#include <string>

namespace {

using gametest::GameSceneTest;

TEST_F(GameSceneTest, APartsPicturesFollowALanguageSwitchAndBack) {
    ASSERT_NE(openPastTutorials(3), nullptr);
    frames(40);
    vq::Scene* running = vq::Director::getInstance()->getRunningScene();
    vqtest::expectPicturesFollowTheSwitch(running, [this, running](const std::string& step) {
        // Drawn without stepping the part, so that only the switch changes the frame.
        renderer->beginFrame(vq::Color4B::BLACK);
        running->visit(renderer.get(), vq::AffineTransform::IDENTITY);
        renderer->endFrame();
        screenshot("switch_game_" + step + ".png");
    });
    vq::Node* root = scene->getMainNode();
    auto text = [root](const char* name) {
        auto* found = vq::ui::seekByName<vq::ui::Text>(root, name);
        return found ? found->getString() : std::string("<none>");
    };
    const std::string chapter = text("TextChapter");
    const std::string member = text("TextCharName");
    GameLanguage::apply("en");
    EXPECT_EQ(text("TextChapter"), vq::tr(chapter));
    EXPECT_NE(text("TextChapter"), chapter);
    EXPECT_EQ(text("TextCharName"), vq::tr(member));
    EXPECT_NE(text("TextCharName"), member);
    GameLanguage::apply("ja");
    EXPECT_EQ(text("TextChapter"), chapter);
    EXPECT_EQ(text("TextCharName"), member);
    GameLanguage::usePictures(vq::Translation::kOriginalLanguage);
    vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog());
}

} // namespace

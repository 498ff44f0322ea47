// The options dialog's second page driven by scripted taps: the page button
// turns to it, its sliders and switch change the story play options at once,
// and closing saves them in the common save for the next launch.

#include "DialogRun.h"

#include "engine/scene/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Translation.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Slider.h"
#include "persistence/SaveManager.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

namespace {

using uitest::DialogRun;

// The second page keeps the first page's grid: its sliders run from x 140 to
// 500 (their 44-point ball's centre from 162 to 478) at the heights of the
// volume sliders; the page button sits at the foot.
float sliderX(int percent) { return 162 + 3.16f * static_cast<float>(percent); }
std::string tapSlider(int frame, int percent, int y) {
    return std::to_string(frame) + " tap " + std::to_string(sliderX(percent)) + " " + std::to_string(y) + "\n";
}
constexpr const char* kTapPage = "tap 320 202";
constexpr const char* kTapSkipUnread = "tap 116 464";
constexpr const char* kTapRollback = "tap 116 402";
constexpr const char* kTapClose = "tap 540 846";
constexpr const char* kTapEnglish = "tap 510 304";

vq::Node* config(vq::Node* host) { return host->getChildByName(DialogManager::CONFIG_LAYER); }
bool shown(vq::Node* host, const char* name) {
    vq::Node* node = vq::ui::seekNodeByName(config(host), name);
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}
const PlayOptions& options() { return SaveManager::getInstance()->getSaveCommonData()->PlayOptionList; }

class PlayOptionsPageTest : public uitest::HeadlessDialogTest {};

TEST_F(PlayOptionsPageTest, TheSecondPageSetsTheStoryOptionsAtOnceAndTheyAreSaved) {
    DialogRun run;
    run.open = [](vq::Node* host) { DialogManager::getInstance()->createConfigDialog(host); };
    run.input = std::string("3 ") + kTapPage + "\n" + tapSlider(5, 80, 718) + tapSlider(7, 20, 618) +
                tapSlider(9, 40, 518) + "11 " + kTapSkipUnread + "\n12 " + kTapRollback + "\n13 " + kTapPage + "\n15 " + kTapClose + "\n";
    run.frames = 18;
    run.screenshots = {{4, shotPath("options_page2.png")}};
    run.probes = {
        {1, [](vq::Node* host) {
             EXPECT_TRUE(shown(host, "SliderBgm"));
             EXPECT_FALSE(shown(host, "SliderTextSpeed"));
             EXPECT_TRUE(shown(host, "ButtonPage"));
         }},
        {3, [](vq::Node* host) {
             EXPECT_FALSE(shown(host, "SliderBgm"));
             EXPECT_FALSE(shown(host, "CheckFlash"));
             EXPECT_TRUE(shown(host, "SliderTextSpeed"));
             EXPECT_TRUE(shown(host, "CheckSkipUnread"));
         }},
        {5, [](vq::Node*) { EXPECT_NEAR(options().textSpeed, 0.8f, 0.011f); }},
        {7, [](vq::Node*) { EXPECT_NEAR(options().autoSpeed, 0.2f, 0.011f); }},
        {9, [](vq::Node*) { EXPECT_NEAR(options().windowOpacity, 0.4f, 0.011f); }},
        {11, [](vq::Node*) { EXPECT_FALSE(options().skipUnread); }},
        {12, [](vq::Node*) { EXPECT_FALSE(options().rollback); }},
        {13, [](vq::Node* host) {
             EXPECT_TRUE(shown(host, "SliderBgm"));
             EXPECT_FALSE(shown(host, "SliderTextSpeed"));
         }},
        {15, [](vq::Node* host) { EXPECT_EQ(config(host), nullptr); }},
    };
    ASSERT_EQ(play(run), 0);

    resetGame();
    ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
    EXPECT_NEAR(options().textSpeed, 0.8f, 0.011f);
    EXPECT_NEAR(options().autoSpeed, 0.2f, 0.011f);
    EXPECT_NEAR(options().windowOpacity, 0.4f, 0.011f);
    EXPECT_FALSE(options().skipUnread);
    EXPECT_FALSE(options().rollback);
}

// The text size's three buttons sit in a row under the skip switch; the one
// chosen is the one lit, and the choice is kept in the common save.
TEST_F(PlayOptionsPageTest, TheTextSizeRowChoosesOneOfThreeSizes) {
    DialogRun run;
    run.open = [](vq::Node* host) { DialogManager::getInstance()->createConfigDialog(host); };
    run.input = std::string("3 ") + kTapPage + "\n5 tap 470 350\n7 tap 290 350\n9 " + kTapClose + "\n";
    run.frames = 12;
    run.screenshots = {{6, shotPath("options_text_size_large.png")}};
    auto lit = [](vq::Node* host, const char* name) {
        vq::Node* button = vq::ui::seekNodeByName(config(host), name);
        return button && button->getOpacity() == 255;
    };
    run.probes = {
        {3, [&](vq::Node* host) {
             EXPECT_EQ(options().textSize, PlayOptions::TEXT_SIZE_MEDIUM);
             EXPECT_TRUE(lit(host, "ButtonTextSizeMedium"));
             EXPECT_FALSE(lit(host, "ButtonTextSizeLarge"));
         }},
        {5, [&](vq::Node* host) {
             EXPECT_EQ(options().textSize, PlayOptions::TEXT_SIZE_LARGE);
             EXPECT_TRUE(lit(host, "ButtonTextSizeLarge"));
             EXPECT_FALSE(lit(host, "ButtonTextSizeMedium"));
         }},
        {7, [](vq::Node*) { EXPECT_EQ(options().textSize, PlayOptions::TEXT_SIZE_SMALL); }},
    };
    ASSERT_EQ(play(run), 0);

    resetGame();
    ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
    EXPECT_EQ(options().textSize, PlayOptions::TEXT_SIZE_SMALL);
}

std::string textOf(vq::Node* host, const char* name) {
    auto* text = dynamic_cast<vq::ui::Text*>(vq::ui::seekNodeByName(config(host), name));
    return text ? text->getString() : "<none>";
}

// The language row: a tap on English switches at once, the open dialog's
// texts (its layout's and the page's own) follow, and the choice is saved.
TEST_F(PlayOptionsPageTest, TheLanguageRowSwitchesTheOpenDialogAtOnceAndIsSaved) {
    DialogRun run;
    run.open = [](vq::Node* host) {
        // The test catalog stands where the game's lang/ folder would.
        vq::FileUtils::getInstance()->addSearchPath(std::string(VELQUOR_FIXTURES_DIR) + "/translation/");
        DialogManager::getInstance()->createConfigDialog(host);
    };
    run.input = std::string("3 ") + kTapPage + "\n5 " + kTapEnglish + "\n9 " + kTapClose + "\n";
    run.frames = 12;
    run.probes = {
        {3, [](vq::Node* host) {
             EXPECT_EQ(vq::Translation::language(), "ja");
             EXPECT_EQ(textOf(host, "TextTextSpeed"), "文字の速さ");
             EXPECT_EQ(textOf(host, "TextTitle"), "オプション");
         }},
        {5, [](vq::Node* host) {
             EXPECT_EQ(vq::Translation::language(), "en");
             EXPECT_EQ(options().language, "en");
             // The game's own catalog, where it is found, stands before the test's.
             EXPECT_TRUE(textOf(host, "TextTextSpeed") == "Text speed" || textOf(host, "TextTextSpeed") == "Text Speed")
                 << textOf(host, "TextTextSpeed");
             EXPECT_EQ(textOf(host, "TextTitle"), "Options");
         }},
    };
    ASSERT_EQ(play(run), 0);
    vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog());

    resetGame();
    ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
    EXPECT_EQ(options().language, "en");
}

} // namespace

// The award list and the award banner over a registry of the test's own awards.

#include "DialogRun.h"

#include "engine/scene/Node.h"
#include "engine/text/Translation.h"
#include "engine/ui/ListView.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "support/LogCapture.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uitest::DialogRun;
using State = AwardData::AwardStateType;

// Replaces the sample game's awards by numbered ones in the given states.
void useAwards(const std::vector<std::pair<int, State>>& awards) {
    // The table belongs to the GameManager singleton, which the dialogs read for themselves. Each
    // test therefore calls this from its open callback, before it creates the dialog or banner
    // that is to see these awards.
    GameManager* gm = GameManager::getInstance();
    gm->_awardList.clear();
    for (const auto& [no, state] : awards) {
        AwardData* award = AwardData::create();
        award->no = no;
        award->name = "賞" + std::to_string(no);
        // Name and description both carry the number, so a text read back from a node tells which
        // award it came from.
        award->description = "説明" + std::to_string(no);
        // Set on the award itself and not through setAwardState, so nothing is entered in
        // _awardStateList here.
        award->state = state;
        // The key repeats award->no. A number given twice would replace the earlier award and
        // leave the table one entry shorter than the list passed in.
        gm->_awardList[no] = award;
    }
}

std::string textOf(vq::Node* root, const char* name) {
    auto* text = vq::ui::seekByName<vq::ui::Text>(root, name);
    // A missing node gives a text that no award has, so the comparison fails with a readable
    // message instead of reading through a null pointer.
    return text ? text->getString() : "<missing>";
}

// Red and blue are enough to tell the two colours used here apart: gold is 255/214/74, grey is 128
// in all three. A null text counts as not grey.
bool isGrey(vq::ui::Text* text) { return text && text->getTextColor().r == 128 && text->getTextColor().b == 128; }

class AwardDialogTest : public uitest::HeadlessDialogTest {};

// One run serves two checks. The probe at frame 1 reads the untouched list, then the tap at frame
// 3 shares the rate, and what that sent out is looked at once play has returned.
TEST_F(AwardDialogTest, ListShowsReachedAwardsInOrderWithTheCountAndSharesTheRate) {
    // Lives outside the callbacks because the share happens inside play, while shareTexts is read
    // after it.
    uitest::RecordingHost bridge;
    DialogRun run;
    run.open = [](vq::Node* host) {
        // 40 awards, in no particular order of number: 3 got, 2 secret, one
        // listed but not got, one pending, the rest hidden.
        std::vector<std::pair<int, State>> awards;
        for (int i = 0; i < 40; ++i) {
            // Numbers fall as the index rises, so index i holds award 1040 - i: index 5 is 1035
            // and index 39 is 1001. Rows in the order of insertion would come out backwards and
            // fail the comparison below.
            awards.emplace_back(1040 - i, AwardData::AWARD_STATE_HIDDEN);
        }
        // Seven entries leave the hidden state from here on, which keeps 33 of the 40 hidden.
        awards[5].second = AwardData::AWARD_STATE_OBTAINED;  // 1035
        awards[30].second = AwardData::AWARD_STATE_OBTAINED; // 1010
        awards[39].second = AwardData::AWARD_STATE_OBTAINED; // 1001
        awards[10].second = AwardData::AWARD_STATE_SECRET;   // 1030
        awards[20].second = AwardData::AWARD_STATE_SECRET;   // 1020
        awards[15].second = AwardData::AWARD_STATE_LOCKED;   // 1025
        awards[25].second = AwardData::AWARD_STATE_UNLOCKED; // 1015
        useAwards(awards);
        DialogManager::getInstance()->createAwardDialog(host, DialogManager::DIALOG_THEME_2);
    };
    // The only tap of the run, so the share text and the share event checked at the end both stem
    // from it.
    run.input = "3 tap 240 150\n";
    run.probes = {{1, [](vq::Node* host) {
        vq::Node* layer = host->getChildByName(DialogManager::AWARD_LAYER);
        ASSERT_NE(layer, nullptr);
        // Counts are padded to two characters, hence the leading blank. Only the three obtained
        // awards are counted; 1015, still waiting for its banner, is not.
        EXPECT_EQ(textOf(layer, "TextGetCnt"), " 3");
        EXPECT_EQ(textOf(layer, "TextMaxCnt"), "40");
        auto* list = vq::ui::seekByName<vq::ui::ListView>(layer, "ListViewAward");
        ASSERT_NE(list, nullptr);
        struct Row {
            std::string name;
            bool grey, described;
            vq::Color3B trophy;
        };
        const vq::Color3B gold(255, 214, 74), grey(128, 128, 128);
        // Seven rows in rising order of number, none for a hidden award. A secret award (1020,
        // 1030) keeps its row but shows neither name nor description. The pending 1015 looks just
        // like the locked 1025: grey, with its description readable.
        const std::vector<Row> expected = {
            {"賞1001", false, true, gold}, {"賞1010", false, true, gold},   {"賞1015", true, true, grey},
            {"？？？？？", true, false, grey}, {"賞1025", true, true, grey}, {"？？？？？", true, false, grey},
            {"賞1035", false, true, gold},
        };
        // Has to stop the probe on a mismatch, because the loop below uses the index of an
        // expected row on the list's items as well.
        ASSERT_EQ(list->getItems().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            vq::Node* item = list->getItems()[i];
            auto* name = vq::ui::seekByName<vq::ui::Text>(item, "TextAward");
            auto* description = vq::ui::seekByName<vq::ui::Text>(item, "TextDescription");
            vq::Node* trophy = vq::ui::seekNodeByName(item, "SpriteTrophy");
            ASSERT_TRUE(name && description && trophy);
            EXPECT_EQ(name->getString(), expected[i].name);
            EXPECT_EQ(isGrey(name), expected[i].grey);
            EXPECT_EQ(description->isVisible(), expected[i].described);
            EXPECT_EQ(trophy->getColor(), expected[i].trophy);
            EXPECT_EQ(item->getContentSize(), vq::Size(530, 116));
        }
        EXPECT_TRUE(list->isScrollBarEnabled());
        EXPECT_FALSE(list->isScrollBarAutoHideEnabled());
    }}};
    run.frames = 8; // the screenshot for the share sheet arrives a frame or two later
    // Must exist before play, since the screen line and the share event are both logged during the
    // run.
    vqtest::LogCapture log;
    ASSERT_EQ(play(run), 0);
    EXPECT_TRUE(log.contains("analytics: screen ChapterScene"));
    EXPECT_TRUE(log.contains("analytics: event アワード / シェア /  / 0"));
    ASSERT_EQ(bridge.shareTexts.size(), 1u);
    // 3 of 40 is 7.5 percent, cut to 7. Searching backwards from position 0 can only match at the
    // very start, so this tests the beginning of the text and leaves open what follows the rate.
    EXPECT_EQ(bridge.shareTexts[0].rfind("アワード収集率 7%", 0), 0u) << bridge.shareTexts[0];
}

TEST_F(AwardDialogTest, ShareTextCarriesTheTruncatedCollectionRateInTheLanguage) {
    // The rate is cut, not rounded: 2 of 3 is 66.67 and gives 66. An empty table, 0 of 0, has to
    // give 0% and must not be divided by.
    struct Case {
        const char* language;
        int got, total;
        const char* text;
    } cases[] = {{"ja", 3, 40, "アワード収集率 7%"}, {"ja", 0, 18, "アワード収集率 0%"}, {"ja", 18, 18, "アワード収集率 100%"},
                 {"ja", 2, 3, "アワード収集率 66%"}, {"ja", 0, 0, "アワード収集率 0%"}, {"en", 2, 3, "Awards collected: 66%"}};
    for (const Case& c : cases) {
        // Built anew for each case because install takes it over by move. For "ja" it stays empty,
        // and the expected text is the Japanese original.
        vq::TranslationCatalog catalog;
        if (std::string(c.language) == "en") {
            catalog.addFolder(std::string(VELQUOR_ASSETS_DIR) + "/lang/en");
        }
        vq::Translation::install(c.language, std::move(catalog));
        EXPECT_EQ(DialogManager::getAwardShareText(c.got, c.total), c.text) << c.got << "/" << c.total;
    }
    // The installed language outlives this test, so the original is put back for the tests that
    // compare Japanese texts. The loop uses EXPECT and not ASSERT, so a failing case still gets
    // here.
    vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog());
}

TEST_F(AwardDialogTest, BannersAnnouncePendingAwardsOneAfterTheOther) {
    DialogRun run;
    run.sceneName = "GameScene";
    run.open = [](vq::Node* host) {
        useAwards({{201, AwardData::AWARD_STATE_LOCKED},
                   {202, AwardData::AWARD_STATE_UNLOCKED},
                   {203, AwardData::AWARD_STATE_UNLOCKED}});
        // Opens the first banner. The lowest pending number goes first: 201 is locked and passed
        // over, 202 is shown, 203 waits.
        DialogManager::getInstance()->createAwardNotify(host);
    };
    // As the development game does, every frame.
    int banners = 0;
    // These calls come on top of the one in open and must all return null. One that returned a
    // banner would be counted and would fail the check after the run.
    run.eachFrame = [&banners](vq::Node* host) {
        if (DialogManager::getInstance()->createAwardNotify(host)) {
            ++banners;
        }
        int showing = 0;
        for (vq::Node* child : host->getChildren()) {
            // The comparison adds 1 for each child with the banner's name, so two banners on the
            // host at once give 2.
            showing += child->getName() == DialogManager::AWARD_GET_LAYER;
        }
        EXPECT_LE(showing, 1) << "banners overlap";
    };
    const auto state = [](int no) { return GameManager::getInstance()->_awardList.at(no)->state; };
    const auto banner = [](vq::Node* host) { return host->getChildByName(DialogManager::AWARD_GET_LAYER); };
    // 30 frames a second: the banner slides in for 0.2 s, stays 5.5 s, slides
    // out for 0.1 s and leaves 0.2 s later, at 6 s.
    run.frames = 372;
    // At 30 frames a second a banner's 6 s are 180 frames. Frame 8 is past the 0.2 s slide (6
    // frames), 175 still belongs to the first banner, 185 to the second, and 370 lies after both
    // have gone (2 x 180 = 360).
    run.probes = {
        {1, [&](vq::Node* host) {
             ASSERT_NE(banner(host), nullptr);
             EXPECT_EQ(textOf(banner(host), "TextAward"), "賞202");
             EXPECT_EQ(state(202), AwardData::AWARD_STATE_OBTAINED);
             // An award is raised only when its own banner opens, so 203 is still pending while
             // 202 is on show.
             EXPECT_EQ(state(203), AwardData::AWARD_STATE_UNLOCKED);
             EXPECT_TRUE(uitest::played("award"));
             // Raised and saved before the banner shows, so it is never announced twice.
             const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
             ASSERT_NE(common, nullptr);
             EXPECT_EQ(common->AwardStateList.at(202), AwardData::AWARD_STATE_OBTAINED);
         }},
        {8, [&](vq::Node* host) {
             // Slid down by its own height from just above the top.
             EXPECT_FLOAT_EQ(banner(host)->getPositionY(), 1136 - 120);
             EXPECT_FLOAT_EQ(banner(host)->getPositionX(), 320);
         }},
        {175, [&](vq::Node* host) {
             EXPECT_EQ(textOf(banner(host), "TextAward"), "賞202");
             EXPECT_EQ(state(203), AwardData::AWARD_STATE_UNLOCKED);
         }},
        {185, [&](vq::Node* host) {
             ASSERT_NE(banner(host), nullptr);
             EXPECT_EQ(textOf(banner(host), "TextAward"), "賞203");
             EXPECT_EQ(state(203), AwardData::AWARD_STATE_OBTAINED);
             // Locked before and after: the chain of banners raises pending awards and nothing
             // else.
             EXPECT_EQ(state(201), AwardData::AWARD_STATE_LOCKED);
         }},
        {370, [&](vq::Node* host) { EXPECT_EQ(banner(host), nullptr); }},
    };
    EXPECT_EQ(play(run), 0);
    // The second banner came from the first one leaving, not from the frame calls.
    EXPECT_EQ(banners, 0);
}

// On a screen with a title strip at the top the banner rests below it.
TEST_F(AwardDialogTest, TheBannerLeavesTheHeadingReadable) {
    DialogRun run;
    run.open = [](vq::Node* host) {
        vq::Node* heading = vq::Node::create();
        heading->setName("PanelHeading");
        heading->setContentSize(vq::Size(640, 96));
        // With its height of 96 the strip reaches from 1040 to 1136, the top of the screen. It is
        // added before the banner is requested, so it is already there when the banner's resting
        // place is chosen.
        heading->setPosition(0, 1040);
        host->addChild(heading);
        useAwards({{202, AwardData::AWARD_STATE_UNLOCKED}});
        DialogManager::getInstance()->createAwardNotify(host);
    };
    // Two frames more than the probe and the screenshot at frame 8 need.
    run.frames = 10;
    run.probes = {{8, [](vq::Node* host) {
                       vq::Node* banner = host->getChildByName(DialogManager::AWARD_GET_LAYER);
                       ASSERT_NE(banner, nullptr);
                       // 920, where a screen without the strip gives 1136 - 120 = 1016.
                       EXPECT_FLOAT_EQ(banner->getPositionY(), 1040 - 120) << "its bottom edge";
                   }}};
    run.screenshots = {{8, shotPath("award_banner_below_heading.png")}};
    EXPECT_EQ(play(run), 0);
}

TEST_F(AwardDialogTest, AwardNumbersTheTableLacksAreNeitherAnnouncedNorListed) {
    DialogRun run;
    run.open = [](vq::Node* host) {
        // Neither award is pending, so a banner could only come from the stray number 555 below.
        useAwards({{301, AwardData::AWARD_STATE_OBTAINED}, {302, AwardData::AWARD_STATE_LOCKED}});
        GameManager* gm = GameManager::getInstance();
        // A story command naming an award that is not in the table, and a saved state for another.
        gm->setAwardState(555, true, AwardData::AWARD_STATE_UNLOCKED);
        // An obtained state without an award. The count of reached awards must still be 1, from
        // 301 alone.
        gm->_awardStateList[-7] = AwardData::AWARD_STATE_OBTAINED;
        EXPECT_EQ(DialogManager::getInstance()->createAwardNotify(host), nullptr);
        DialogManager::getInstance()->createAwardDialog(host);
    };
    run.probes = {{1, [](vq::Node* host) {
        EXPECT_EQ(host->getChildByName(DialogManager::AWARD_GET_LAYER), nullptr);
        vq::Node* layer = host->getChildByName(DialogManager::AWARD_LAYER);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(textOf(layer, "TextGetCnt"), " 1");
        EXPECT_EQ(textOf(layer, "TextMaxCnt"), " 2");
        // The locked 302 has a row too, though it does not count as reached; 555 and -7 have none.
        EXPECT_EQ(vq::ui::seekByName<vq::ui::ListView>(layer, "ListViewAward")->getItems().size(), 2u);
        // The state of the unknown number is kept, not dropped: it is only left out of the banner
        // and the list.
        EXPECT_EQ(GameManager::getInstance()->_awardStateList.at(555), AwardData::AWARD_STATE_UNLOCKED);
    }}};
    EXPECT_EQ(play(run), 0);
}

} // namespace

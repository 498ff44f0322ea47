// Layouts that lack nodes the dialogs use: each missing part is logged and
// left out, the rest of the dialog works, nothing crashes.

#include "DialogRun.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/ui/ListView.h"
#include "engine/ui/SeekNode.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "support/LogCapture.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uitest::DialogRun;
using Type = vq::ui::TouchEventType;

// The broken layouts shadow the game's own: their folder is the root, which
// is searched first, and the game's assets give everything else.
void useBrokenLayouts() {
    vq::FileUtils* files = vq::FileUtils::getInstance();
    files->setDefaultResourceRootPath(std::string(VELQUOR_FIXTURES_DIR) + "/ui-dialogs/");
    files->addSearchPath(VELQUOR_ASSETS_DIR);
    files->purgeCachedEntries();
}

class BrokenLayoutTest : public uitest::HeadlessDialogTest {};

TEST_F(BrokenLayoutTest, MissingNodesAreLoggedAndTheDialogWorksWithout) {
    int ok = 0;
    DialogRun run;
    run.sceneName = "ChapterScene";
    run.open = [&ok](vq::Node* host) {
        useBrokenLayouts();
        DialogManager* dm = DialogManager::getInstance();
        dm->createNameInputDialog(host, "ハルト", nullptr);
        dm->createConfirmDialog(host, "消えた文", [&ok](vq::Ref*, Type type) { ok += type == Type::ENDED; });
        dm->createConfigDialog(host);
        GameManager::getInstance()->setAwardState(GameManager::getInstance()->_awardList.begin()->first, false,
                                                  AwardData::AWARD_STATE_OBTAINED);
        dm->createAwardDialog(host);
    };
    // Close of the options (renamed to ConfigLayer, so the back key finds it), then OK of the box.
    run.input = "3 tap 540 846\n5 tap 440 496\n";
    run.probes = {
        {1, [](vq::Node* host) {
             EXPECT_NE(host->getChildByName(DialogManager::CONFIG_LAYER), nullptr);
             // Two DialogLayer roots: the box and the name input, which has no edit box.
             EXPECT_EQ(DialogManager::getInstance()->getHeroName(host), "");
             vq::Node* awards = host->getChildByName(DialogManager::AWARD_LAYER);
             ASSERT_NE(awards, nullptr);
             auto* list = vq::ui::seekByName<vq::ui::ListView>(awards, "ListViewAward");
             ASSERT_NE(list, nullptr);
             EXPECT_FALSE(list->getItems().empty());
             // The award list lies over the others; it goes, so that the taps reach them.
             host->removeChildByName(DialogManager::AWARD_LAYER);
         }},
        {3, [](vq::Node* host) {
             EXPECT_EQ(host->getChildByName(DialogManager::CONFIG_LAYER), nullptr);
             EXPECT_TRUE(SaveManager::getInstance()->getSaveCommonData() != nullptr);
         }},
        {5, [&ok](vq::Node*) { EXPECT_EQ(ok, 1); }},
    };
    vqtest::LogCapture log;
    ASSERT_EQ(play(run), 0);
    for (const char* line : {
             "layers/DialogLayer.csb: TextMessage is not found.",
             "layers/DialogLayer.csb: ButtonCancel is not found.",
             "layers/ConfigLayer.csb: SliderVoice is not found.",
             "layers/ConfigLayer.csb: CheckFlash is not found.",
             "layers/ConfigLayer.csb: the root is named \"SomethingElse\", not ConfigLayer.",
             "layers/NameInputLayer.csb: InputNameField is not found.",
             "layers/NameInputLayer.csb: PanelFade is not found.",
             "layers/NameInputLayer.csb: PanelBg is not found.",
             "layers/AwardListItemLayer.csb: SpriteTrophy is not found.",
             "layers/AwardListItemLayer.csb: TextDescription is not found.",
         }) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
}

TEST_F(BrokenLayoutTest, UnreadableLayoutOpensNothing) {
    DialogRun run;
    run.sceneName = "TitleScene";
    run.open = [](vq::Node* host) {
        useBrokenLayouts();
        EXPECT_EQ(DialogManager::getInstance()->createInfoDialog(host), nullptr);
        EXPECT_EQ(DialogManager::getInstance()->createOKDialog(nullptr, "", "", nullptr), nullptr);
    };
    run.probes = {{1, [](vq::Node* host) {
        EXPECT_EQ(host->getChildByName(DialogManager::GAME_INFO_LAYER), nullptr);
        EXPECT_FALSE(DialogManager::getInstance()->closeNonConfirmDialog(host));
    }}};
    vqtest::LogCapture log;
    ASSERT_EQ(play(run), 0);
    EXPECT_TRUE(log.contains("GameInfoLayer.csb"));
}

} // namespace

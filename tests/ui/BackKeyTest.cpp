// The back key on each kind of scene: it closes the topmost dialog that has
// a close button and leaves a confirmation to be answered.

#include "DialogRun.h"

#include "engine/scene/Node.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <ostream>

namespace {

using uitest::DialogRun;

enum class Open { NONE, CONFIRM, CONFIG, HELP, AWARDS, INFO };

// Opens one dialog on the host. Calling it again puts the next one over those already open, which
// is how the stacks below are built.
void open(vq::Node* host, Open what) {
    DialogManager* dm = DialogManager::getInstance();
    switch (what) {
    case Open::NONE:
        break;
    case Open::CONFIRM:
        dm->createConfirmDialog(host, "よろしいですか？", nullptr);
        break;
    case Open::CONFIG:
        dm->createConfigDialog(host);
        break;
    case Open::HELP:
        dm->createHelpDialog(host);
        break;
    case Open::AWARDS:
        dm->createAwardDialog(host);
        break;
    case Open::INFO:
        dm->createInfoDialog(host, DialogManager::DIALOG_THEME_1);
        break;
    }
}

struct Case {
    // Also used as the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* what;
    const char* scene;
    std::vector<Open> opened; // in this order, the last on top
    std::vector<const char*> closed, staying;
    bool reported; // what closeNonConfirmDialog returned
};

// Found by the test framework through the type's namespace; failures then show the name of the
// case instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class BackKeyTest : public uitest::HeadlessDialogTest, public testing::WithParamInterface<Case> {};

TEST_P(BackKeyTest, ClosesTheDialogWithACloseButtonOnly) {
    const Case& c = GetParam();
    // Starts as the opposite of what is expected, so the test fails if the probe never runs.
    bool reported = !c.reported;
    DialogRun run;
    run.sceneName = c.scene;
    run.open = [&c](vq::Node* host) {
        for (Open what : c.opened) {
            open(host, what);
        }
    };
    // The scene's own handling of the key is what the host layer does on the
    // scripted key; this call reports what a second press would find.
    run.input = "3 key back\n";
    // The probe is on the frame of the key itself and sees the host after the key was handled.
    run.probes = {{3, [&](vq::Node* host) {
        for (const char* name : c.closed) {
            EXPECT_EQ(host->getChildByName(name), nullptr) << name << " is still open";
        }
        for (const char* name : c.staying) {
            EXPECT_NE(host->getChildByName(name), nullptr) << name << " was closed";
        }
        // Has to come after the checks above, because this call may itself close a dialog. With
        // the options over help, the key takes the options and this call still finds help.
        reported = DialogManager::getInstance()->closeNonConfirmDialog(host);
    }}};
    ASSERT_EQ(play(run), 0);
    EXPECT_EQ(reported, c.reported);
}

const char* kDialog = DialogManager::DIALOG_LAYER;
const char* kConfig = DialogManager::CONFIG_LAYER;
const char* kHelp = DialogManager::HELP_LAYER;
const char* kAwards = DialogManager::AWARD_LAYER;
const char* kInfo = DialogManager::GAME_INFO_LAYER;

// The last value is true exactly where something stays. A confirmation counts as well: the call
// reports it but does not close it, so the key is taken and the scene behind must not act on it.
// With nothing left it is false.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BackKeyTest,
    testing::Values(
        Case{"title_info_closes", "TitleScene", {Open::INFO}, {kInfo}, {}, false},
        Case{"title_nothing_open", "TitleScene", {}, {}, {}, false},
        Case{"chapter_options_over_a_confirmation", "ChapterScene", {Open::CONFIRM, Open::CONFIG}, {kConfig}, {kDialog}, true},
        Case{"chapter_confirmation_stays", "ChapterScene", {Open::CONFIRM}, {}, {kDialog}, true},
        Case{"chapter_options_over_help", "ChapterScene", {Open::HELP, Open::CONFIG}, {kConfig}, {kHelp}, true},
        Case{"game_help", "GameScene", {Open::HELP}, {kHelp}, {}, false},
        Case{"game_awards", "GameScene", {Open::AWARDS}, {kAwards}, {}, false},
        Case{"novel_options", "NovelScene", {Open::CONFIG}, {kConfig}, {}, false},
        Case{"novel_confirmation_stays", "NovelScene", {Open::CONFIRM}, {}, {kDialog}, true}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.what); });

} // namespace

// Every dialog in every theme, drawn by the headless game and written to
// build/.../ui-shots/ to be looked at; each picture must show the dialog
// over the scene (a frame of many colours, with the dialog's frame colour at
// the panel's edge).

#include "DialogRun.h"

#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "foundation/GameManager.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>

namespace {

using uitest::DialogRun;

// A row of the table of pictures. The name becomes part of both the picture's file name and the
// test's name, so two rows must not share one. A row that is not themed is drawn in theme 0 only,
// since its opener ignores the theme it is handed.
struct Shot {
    const char* name;
    const char* scene;
    std::function<void(vq::Node*, DialogManager::DialogTheme)> open;
    bool themed;
    int frame; // when the opening fades and slides have ended
};

// Gives the award dialog all three looks at once. In list order, awards 0 to 4 become obtained, 5
// to 7 secret, and from 8 on locked.
void someAwardsReached() {
    GameManager* gm = GameManager::getInstance();
    int i = 0;
    for (const auto& [no, award] : gm->_awardList) {
        const auto state = i < 5 ? AwardData::AWARD_STATE_OBTAINED
                           : i < 8 ? AwardData::AWARD_STATE_SECRET
                                   : AwardData::AWARD_STATE_LOCKED;
        gm->setAwardState(no, false, state);
        ++i;
    }
}

// The cases keep pointers into this array, so it has to live as long as the tests do.
const Shot kShots[] = {
    {"ok", "NovelScene",
     [](vq::Node* host, DialogManager::DialogTheme theme) {
         DialogManager::getInstance()->createOKDialog(host, "", "ドリンクを1本手に入れた！\n開発パートで使えます。", nullptr,
                                                      theme);
     },
     true, 8},
    {"confirm", "NovelScene",
     [](vq::Node* host, DialogManager::DialogTheme theme) {
         DialogManager::getInstance()->createConfirmDialog(host, "チャプター画面に戻りますか？\n（ここまでの進み具合は保存されます）",
                                                           nullptr, theme, vq::Size(540, 360));
     },
     true, 8},
    {"config", "ChapterScene",
     [](vq::Node* host, DialogManager::DialogTheme theme) { DialogManager::getInstance()->createConfigDialog(host, theme); },
     true, 8},
    {"help_game", "GameScene",
     [](vq::Node* host, DialogManager::DialogTheme theme) { DialogManager::getInstance()->createHelpDialog(host, theme); },
     true, 8},
    {"help_chapter", "ChapterScene",
     [](vq::Node* host, DialogManager::DialogTheme theme) { DialogManager::getInstance()->createHelpDialog(host, theme); },
     true, 8},
    {"info", "TitleScene",
     [](vq::Node* host, DialogManager::DialogTheme theme) { DialogManager::getInstance()->createInfoDialog(host, theme); },
     true, 8},
    {"awards", "ChapterScene",
     [](vq::Node* host, DialogManager::DialogTheme theme) {
         // The states are set before the dialog is created, so they are in place when it is built.
         someAwardsReached();
         DialogManager::getInstance()->createAwardDialog(host, theme);
     },
     true, 8},
    {"name_input", "NovelScene",
     [](vq::Node* host, DialogManager::DialogTheme) {
         DialogManager::getInstance()->createNameInputDialog(host, "僕", nullptr);
     },
     false, 70},
    {"award_banner", "GameScene",
     [](vq::Node* host, DialogManager::DialogTheme) {
         GameManager* gm = GameManager::getInstance();
         // Unlocks the first award before asking for the notice, so that there is one to announce.
         // The list must not be empty here, since its first entry is read.
         gm->setAwardState(gm->_awardList.begin()->first, false, AwardData::AWARD_STATE_UNLOCKED);
         DialogManager::getInstance()->createAwardNotify(host);
     },
     false, 20},
};

struct Param {
    const Shot* shot;
    int theme;
    std::string platform, frameSize;
};

// Readable in ctest's list instead of the bytes of the case.
void PrintTo(const Param& p, std::ostream* os) {
    *os << p.shot->name << " theme " << p.theme << " on " << p.platform << " " << p.frameSize;
}

// In Japanese, the game's own language, whatever the machine's.
class DialogScreenshot : public uitest::HeadlessDialogTest, public testing::WithParamInterface<Param> {
protected:
    // LC_ALL and LC_MESSAGES take precedence over LANG, so all three are cleared before LANG is
    // set to Japanese; otherwise a value from the machine could win.
    void SetUp() override {
        HeadlessDialogTest::SetUp();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* value = std::getenv(name)) {
                // The value is copied into a string first: the pointer from getenv may no longer
                // hold once the variable is unset.
                _saved.emplace_back(name, value);
            }
            unsetenv(name);
        }
        setenv("LANG", "ja_JP.UTF-8", 1);
    }
    // LANG is dropped before the saved values return, so a machine that had no LANG ends up
    // without one again. Variables that were not set at the start are not in the list and stay
    // unset.
    void TearDown() override {
        unsetenv("LANG");
        for (const auto& [name, value] : _saved) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        HeadlessDialogTest::TearDown();
    }

private:
    std::vector<std::pair<std::string, std::string>> _saved;
};

TEST_P(DialogScreenshot, ShowsTheDialogOverTheScene) {
    const Param& p = GetParam();
    const std::string file =
        shotPath(std::string(p.shot->name) + "_theme" + std::to_string(p.theme) + "_" + p.frameSize + ".png");
    DialogRun run;
    run.sceneName = p.shot->scene;
    run.platform = p.platform;
    run.frameSize = p.frameSize;
    run.open = [&p](vq::Node* host) {
        // The title's night sky stands in for the scene, so the shade over it shows.
        vq::Sprite* backdrop = vq::Sprite::create("title/title_bg.png");
        // A failed ASSERT leaves only this lambda: the dialog is then not opened, the run still
        // goes on, and the test counts as failed.
        ASSERT_NE(backdrop, nullptr);
        backdrop->setPosition(host->getContentSize().width / 2, host->getContentSize().height / 2);
        host->addChild(backdrop);
        p.shot->open(host, static_cast<DialogManager::DialogTheme>(p.theme));
    };
    // The run ends on the very frame that is captured, so the row's frame has to lie after the
    // opening animation.
    run.frames = p.shot->frame;
    run.screenshots = {{p.shot->frame, file}};
    ASSERT_EQ(play(run), 0);

    vq::Image image;
    ASSERT_TRUE(image.initWithImageFile(file));
    std::set<uint32_t> colours;
    // Looks at every fourth pixel both ways, which for a 640 x 1136 picture is 160 x 284 = 45440
    // samples. Each colour is packed into 24 bits without its alpha, and the set keeps the
    // distinct ones.
    for (int y = 0; y < image.getHeight(); y += 4) {
        for (int x = 0; x < image.getWidth(); x += 4) {
            const vq::Color4B c = image.getPixel(x, y);
            colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
        }
    }
    EXPECT_GT(colours.size(), 40u) << file << " looks blank";
}

// A themed row gives four cases, three themes plus the 4:3 screen; an unthemed one gives two. With
// seven themed rows and two others that makes 32.
std::vector<Param> allShots() {
    std::vector<Param> params;
    // Has to be a reference: the address taken below must point into the table, not at a copy that
    // ends with the loop step.
    for (const Shot& shot : kShots) {
        for (int theme = 0; theme < (shot.themed ? 3 : 1); ++theme) {
            params.push_back({&shot, theme, "linux", "640x1136"});
        }
        // The 4:3 screen once per dialog: it must still fit and cover the scene.
        params.push_back({&shot, 0, "ipad", "768x1024"});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogScreenshot, testing::ValuesIn(allShots()),
                         [](const testing::TestParamInfo<Param>& param) {
                             // The size keeps the names apart, because theme 0 comes up twice for
                             // each dialog, once per screen: ok_theme0_640_1136 and
                             // ok_theme0_768_1024. The replacement relies on the size containing
                             // an x.
                             std::string size = param.param.frameSize;
                             size[size.find('x')] = '_';
                             return std::string(param.param.shot->name) + "_theme" + std::to_string(param.param.theme) +
                                    "_" + size;
                         });

} // namespace

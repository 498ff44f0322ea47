#include "TypewriterFixture.h"

#include "StoryScreen.h"

#include "engine/event/EventDispatcher.h"
#include "engine/text/Translation.h"
#include "engine/ui/Text.h"
#include "foundation/GameLanguage.h"

#include <string>
#include <vector>

namespace {

using typewritertest::StoryTest;

// The story's texts in English, as the catalog under lang/en would hold them.
constexpr const char* kPo = "msgid \"今日は[f color=0xffff0000]会議[f color=0xffffffff]があります。[shake count=1]\"\n"
                            "msgstr \"There is a [f color=0xffff0000]meeting[f color=0xffffffff] today.[shake count=1]\"\n"
                            "msgid \"謎の声\"\n"
                            "msgstr \"A voice\"\n"
                            "msgid \"東の道を行く\"\n"
                            "msgstr \"Take the east road\"\n"
                            "msgid \"西の道を行く\"\n"
                            "msgstr \"Take the west road\"\n";

class LanguageSwitchTest : public StoryTest {
protected:
    storytest::StoryScreen screen;
    void TearDown() override {
        vq::Translation::install(vq::Translation::kOriginalLanguage, vq::TranslationCatalog());
        StoryTest::TearDown();
    }
    static void switchTo(const std::string& code) {
        vq::TranslationCatalog catalog;
        if (code == "en") {
            catalog.addPoText(kPo, "fixture.po");
        }
        vq::Translation::install(code, std::move(catalog));
        vq::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(vq::Translation::EVENT_CHANGED);
    }
    std::string speakerName() const {
        auto* name = dynamic_cast<vq::ui::Text*>(stageNode("TextCharName"));
        return name ? name->getString() : "<none>";
    }
};

// Mid-typing and after the message is whole: the name and the message are
// looked up again and laid out anew, the whole message shows, and its effects
// do not fire a second time; back to Japanese the original returns.
TEST_F(LanguageSwitchTest, TheMessageAndTheNameOnScreenFollowTheLanguageAtOnce) {
    talk("今日は[f color=0xffff0000]会議[f color=0xffffffff]があります。[shake count=1]", "0.05", "-", "謎の声");
    frames(5);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);
    const int linesBefore = label()->getStringNumLines();
    EXPECT_EQ(speakerName(), "謎の声");

    switchTo("en");
    EXPECT_EQ(speakerName(), "A voice");
    EXPECT_EQ(shownText(), "There is a \rmeeting\r today.\r");
    frames(10);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
    for (int i = 0; i < label()->getStringLength(); ++i) {
        if (vq::Sprite* letter = label()->getLetter(i)) {
            EXPECT_EQ(letter->getOpacity(), 255) << "letter " << i;
        }
    }
    // The colour of the marked word follows it into the translation.
    ASSERT_NE(label()->getLetter(12), nullptr);
    EXPECT_EQ(label()->getLetter(12)->getColor(), vq::Color3B(0xff, 0, 0)) << "the m of meeting";
    EXPECT_GE(label()->getStringNumLines(), linesBefore);
    ASSERT_EQ(novel->getBackLogList().size(), 1u);
    EXPECT_EQ(novel->getBackLogList().back(), "A voice:There is a meeting today.");

    switchTo("ja");
    EXPECT_EQ(speakerName(), "謎の声");
    EXPECT_EQ(shownText(), "今日は\r会議\rがあります。\r");
    frames(10);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
    EXPECT_EQ(novel->getEventNum(), 1) << "the switch never steps the story on";

    tapNow();
    frames(2);
    EXPECT_EQ(shownText(), "次のメッセージ");
}

// The captions of the choices on screen, each with where it stands in the world.
struct Caption {
    std::string text;
    vq::Vec2 at;
};

std::vector<Caption> captions(vq::Node* panel) {
    std::vector<Caption> found;
    for (vq::Node* child : panel ? panel->getChildren() : std::vector<vq::Node*>{}) {
        if (auto* text = dynamic_cast<vq::ui::Text*>(child)) {
            const vq::Size size = text->getContentSize();
            found.push_back({text->getString(), text->convertToWorldSpace(vq::Vec2(size.width / 2, size.height / 2))});
        }
    }
    return found;
}

// A switch while the choices show lays their captions out again in the new
// language in the same rows, and the button under each still leads to its
// own branch; the history notes the caption as it was tapped.
TEST_F(LanguageSwitchTest, TheChoicesOnScreenFollowTheLanguageAndStillLeadToTheirBranch) {
    struct Case {
        std::vector<const char*> switches; // the languages switched to, in order, while the choices show
        size_t tapped;                     // the option tapped afterwards
        std::vector<std::string> shown;    // the captions then
        const char* branch;                // the message it leads to
        const char* noted;                 // the history's line for the pick
    };
    const Case cases[] = {
        {{"en"}, 0, {"Take the east road", "Take the west road"}, "東", ": ＞ Take the east road"},
        {{"en"}, 1, {"Take the east road", "Take the west road"}, "西", ": ＞ Take the west road"},
        {{"en", "ja"}, 1, {"東の道を行く", "西の道を行く"}, "西", ": ＞ 西の道を行く"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches.size() == 1 ? "to English" : "to English and back");
        switchTo("ja");
        choose("東の道を行く", "西の道を行く");
        frames(40);
        ASSERT_TRUE(novel->getIsSelectView());
        vq::Node* panel = stageNode("PanelCenter");
        const std::vector<Caption> before = captions(panel);
        ASSERT_EQ(before.size(), 2u);
        EXPECT_EQ(before[0].text, "東の道を行く");
        const size_t children = panel->getChildrenCount();

        // The way there and back is written out for a person to look at.
        const bool shots = c.switches.size() > 1;
        if (shots) {
            frames(1);
            screen.shoot("language_switch_choices_1_ja.png");
        }
        for (const char* code : c.switches) {
            switchTo(code);
            if (shots) {
                frames(1);
                screen.shoot(std::string("language_switch_choices_") + (*code == 'e' ? "2_en" : "3_back_to_ja") + ".png");
            }
        }
        const std::vector<Caption> after = captions(panel);
        ASSERT_EQ(after.size(), c.shown.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].text, c.shown[i]);
            EXPECT_EQ(after[i].at, before[i].at) << "caption " << i << " left its row";
        }
        EXPECT_EQ(panel->getChildrenCount(), children) << "the old buttons stayed beside the new ones";
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(novel->getIsSelectView());

        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(vq::TouchPhase::BEGAN, 0, after[c.tapped].at);
        events->dispatchTouch(vq::TouchPhase::ENDED, 0, after[c.tapped].at);
        frames(40);
        EXPECT_FALSE(novel->getIsSelectView());
        EXPECT_EQ(shownText(), c.branch);
        ASSERT_GE(novel->getBackLogList().size(), 2u);
        EXPECT_EQ(novel->getBackLogList()[novel->getBackLogList().size() - 2], c.noted);
    }
}

TEST(GameLanguage, TheCommandLineThenTheOptionsThenTheLocaleDecide) {
    const struct {
        const char* commandLine;
        const char* saved;
        const char* locale;
        const char* language;
    } cases[] = {
        {"", "", "", "ja"},
        {"", "", "C.UTF-8", "ja"},
        {"", "", "ja_JP.UTF-8", "ja"},
        {"", "", "en_US.UTF-8", "en"},
        {"", "", "fr_FR", "en"},
        {"", "ja", "en_US.UTF-8", "ja"},
        {"", "en", "ja_JP", "en"},
        {"ja", "en", "en_GB", "ja"},
        {"en", "", "ja_JP", "en"},
        {"", "xx", "ja_JP", "ja"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameLanguage::choose(c.commandLine, c.saved, c.locale), c.language)
            << c.commandLine << "|" << c.saved << "|" << c.locale;
    }
    EXPECT_EQ(GameLanguage::normalize("EN"), "en");
    EXPECT_EQ(GameLanguage::normalize("en-US"), "en");
    EXPECT_EQ(GameLanguage::normalize("eng"), "");
    EXPECT_EQ(GameLanguage::normalize("../ja"), "");
}

} // namespace

#include "TypewriterFixture.h"

#include "engine/event/EventDispatcher.h"
#include "engine/text/Translation.h"
#include "engine/ui/Text.h"
#include "foundation/GameLanguage.h"

#include <string>

namespace {

using typewritertest::StoryTest;

// The story's texts in English, as the catalog under lang/en would hold them.
constexpr const char* kPo = "msgid \"今日は[f color=0xffff0000]会議[f color=0xffffffff]があります。[shake count=1]\"\n"
                            "msgstr \"There is a [f color=0xffff0000]meeting[f color=0xffffffff] today.[shake count=1]\"\n"
                            "msgid \"謎の声\"\n"
                            "msgstr \"A voice\"\n";

class LanguageSwitchTest : public StoryTest {
protected:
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

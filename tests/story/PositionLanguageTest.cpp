// Restoring a message that holds a tap wait, when it comes back whole: read
// to its end before the position was taken, or taken at its tap wait in one
// language and restored in the other (the tap wait is a letter of the text
// as it was shown, which the other language does not share). The restore
// taps through the tap wait and ends, the whole message on screen and the
// menu as the script had left it.

#include "NovelSceneTestSupport.h"

#include "engine/scene/Label.h"
#include "engine/text/Translation.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace {

using storytest::NovelSceneTest;

constexpr int kScene = 985;
constexpr const char* kLine = "はじめの半分。[l]のこり。";

class PositionLanguageTest : public NovelSceneTest {
protected:
    void SetUp() override {
        NovelSceneTest::SetUp();
        writeScene(kScene, {{"menu_enabled", {"false"}}, {"talk", {"", kLine}}, {"talk", {"", "つぎ"}}});
    }
    void TearDown() override {
        use(vq::Translation::kOriginalLanguage);
        NovelSceneTest::TearDown();
    }
    static void use(const std::string& code) {
        vq::TranslationCatalog catalog;
        if (code == "en") {
            catalog.addPoText(std::string("msgid \"") + kLine +
                                  "\"\nmsgstr \"The first half of a rather long line.[l] The rest.\"\n",
                              "fixture.po", kScene);
        }
        vq::Translation::install(code, std::move(catalog));
    }
};

TEST_F(PositionLanguageTest, AMessageWithATapWaitComesBackWholeWhenReadOrTakenInTheOtherLanguage) {
    const struct {
        const char* name;
        const char* taken;
        bool readToTheEnd;
        const char* restored;
        const char* whole;
    } cases[] = {
        {"read to the end", "ja", true, "ja", "はじめの半分。のこり。"},
        {"at its tap wait in English", "en", false, "ja", "はじめの半分。のこり。"},
        {"at its tap wait in Japanese", "ja", false, "en", "The first half of a rather long line. The rest."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveManager::getInstance()->setSaveData(SaveData::create());
        use(c.taken);
        NovelScene* played = start(kScene);
        for (int i = 0; i < 600 && played->getTextProcess() != NovelScene::TEXT_TAP_WAIT; ++i) {
            frame();
        }
        ASSERT_EQ(played->getTextProcess(), NovelScene::TEXT_TAP_WAIT);
        if (c.readToTheEnd) {
            tap();
            untilShown(played);
        }
        played->applicationDidEnterBackground();
        ASSERT_FALSE(slot()->StoryPosition.empty());

        vq::Director::getInstance()->reset();
        use(c.restored);
        NovelScene* restored = start(kScene, slot()->getPlayingNovelPoint());
        for (int i = 0; i < 600 && restored->isRestoring(); ++i) {
            frame();
        }
        EXPECT_FALSE(restored->isRestoring()) << "the restore never ended";
        EXPECT_EQ(restored->getEventNum(), 1);
        EXPECT_EQ(restored->getTextProcess(), NovelScene::TEXT_DONE);
        std::string shown = restored->getLabelMessage()->getString();
        shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
        EXPECT_EQ(shown, c.whole);
        auto* options = dynamic_cast<vq::ui::Widget*>(node(restored, "ButtonConfig"));
        ASSERT_NE(options, nullptr);
        EXPECT_FALSE(options->isEnabled()) << "the script had turned the menu off";
        vq::Director::getInstance()->reset();
    }
}

} // namespace

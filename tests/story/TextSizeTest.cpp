// The player's text size on the story screen: the message window's font and
// lines follow it, the longest message of the sample game at the largest
// size shows page by page with nothing lost, and the history and the choices
// follow it too. The screens are written to <build>/story-shots/ for a person
// to look at.

#include "TypewriterFixture.h"

#include "StoryScreen.h"

#include "engine/base/StringUtils.h"
#include "engine/ui/ListView.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "story/BackLogLayer.h"
#include "story/MessagePages.h"
#include "story/MessageWindowMetrics.h"
#include "story/SceneData.h"
#include "story/script/ScriptManager.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using typewritertest::StoryTest;

constexpr const char* kSizeNames[] = {"small", "medium", "large"};

struct SampleMessage {
    std::string source;
    std::string shown;
    int lines = 0;
};

class TextSizeTest : public StoryTest {
protected:
    static void setTextSize(int size) {
        SaveManager::getInstance()->getSaveCommonData()->PlayOptionList.textSize = size;
    }
    void SetUp() override {
        StoryTest::SetUp();
        screen.emplace();
    }
    void TearDown() override {
        screen.reset();
        StoryTest::TearDown();
    }
    // The screen as it is now, drawn.
    void screenshot(const std::string& name) {
        frames(1);
        screen->shoot(name);
    }
    // Types the page on screen to its end, tapping on at its tap waits.
    void untilDone() {
        for (int i = 0; i < 3000 && novel->getTextProcess() != NovelScene::TEXT_DONE; ++i) {
            if (novel->getTextProcess() == NovelScene::TEXT_TAP_WAIT) {
                tapNow();
            }
            frames(1);
        }
    }
    // The sample game's message with the most lines at the largest size (the
    // longer text on a tie), found by measuring every talk of every scene.
    static SampleMessage longestSampleMessage() {
        const MessageWindowMetrics::Measures large = MessageWindowMetrics::forTextSize(PlayOptions::TEXT_SIZE_LARGE);
        vq::Label* measure = vq::Label::createWithTTF("", NovelScene::MESSAGE_FONT, large.fontSize);
        measure->setMaxLineWidth(MessageWindowMetrics::kWrapWidth);
        measure->setLineHeight(large.lineHeight);
        SampleMessage longest;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VELQUOR_ASSETS_DIR) + "/scenes")) {
            vq::RefPtr<SceneData> scene(SceneData::createWithFile(entry.path().string()));
            if (!scene) {
                continue;
            }
            for (const auto& event : scene->getEvents()) {
                if (event->getCommand() != "talk") {
                    continue;
                }
                const std::string shown = ScriptManager::getInstance()->parseText(event->getArgs(2)).text;
                measure->setString(shown);
                const int lines = measure->getStringNumLines();
                if (lines > longest.lines || (lines == longest.lines && shown.size() > longest.shown.size())) {
                    longest = {event->getArgs(2), shown, lines};
                }
            }
        }
        return longest;
    }

    // The size changes in the options over the running story, as the dialog announces it.
    static void changeTextSize(int size) {
        setTextSize(size);
        vq::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PlayOptions::EVENT_CHANGED);
    }
    static int pagesAt(int size, const std::string& text) {
        const MessageWindowMetrics::Measures measures = MessageWindowMetrics::forTextSize(size);
        return static_cast<int>(
            MessagePages::pageStarts(text, measures.fontSize, MessageWindowMetrics::kWrapWidth, measures.lines(true))
                .size());
    }

    std::optional<storytest::StoryScreen> screen;
};

TEST_F(TextSizeTest, TheLongestSampleMessageAtTheLargestSizeShowsWholeInPages) {
    const SampleMessage longest = longestSampleMessage();
    ASSERT_GT(longest.lines, 0);
    std::printf("the longest sample message, %d lines at the largest size: %s\n", longest.lines, longest.source.c_str());
    for (int size : {PlayOptions::TEXT_SIZE_SMALL, PlayOptions::TEXT_SIZE_MEDIUM, PlayOptions::TEXT_SIZE_LARGE}) {
        SCOPED_TRACE(kSizeNames[size]);
        setTextSize(size);
        const MessageWindowMetrics::Measures measures = MessageWindowMetrics::forTextSize(size);
        talk(longest.source, "0.01");
        std::string seen;
        int pages = 0;
        while (shownText() != "次のメッセージ" && pages < 20) {
            untilDone();
            ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
            EXPECT_EQ(label()->getFontSize(), measures.fontSize);
            EXPECT_EQ(label()->getLineHeight(), measures.lineHeight);
            EXPECT_LE(label()->getStringNumLines(), measures.linesWithWindowPicture) << "page " << pages;
            ++pages;
            screenshot("text_size_" + std::string(kSizeNames[size]) + "_page" + std::to_string(pages) + ".png");
            seen += shownText();
            tapNow();
            frames(1);
        }
        EXPECT_EQ(seen, longest.shown) << "a letter was lost between the pages";
        if (size == PlayOptions::TEXT_SIZE_LARGE) {
            EXPECT_GE(pages, 2) << "the longest message fits at the largest size: " << longest.lines << " lines";
        } else {
            EXPECT_EQ(pages, 1) << "the sample's messages fit the window at this size";
        }
        // The history keeps the message whole, once (without the commands' placeholders).
        std::string plain = longest.shown;
        std::erase(plain, '\r');
        ASSERT_EQ(novel->getBackLogList().size(), 2u);
        EXPECT_NE(novel->getBackLogList()[0].find(plain), std::string::npos);
    }
}

// An inline command on a later page runs at its letter there, and a command
// written after the last letter still runs at the end of the last page.
TEST_F(TextSizeTest, CommandsOfALaterPageRunOnThatPage) {
    setTextSize(PlayOptions::TEXT_SIZE_LARGE);
    std::string message;
    for (int i = 0; i < 6; ++i) {
        message += "長い文章がつづきます、まだまだつづきます。";
    }
    talk(message + "[f color=0xffffd58a]金[f color=0xffffffff]。", "0.01");
    std::string seen;
    for (int page = 0; page < 10 && shownText() != "次のメッセージ"; ++page) {
        untilDone();
        seen += shownText();
        const std::u16string units = vq::StringUtils::utf8ToUtf16(shownText());
        const size_t gold = units.find(u'金');
        if (gold != std::u16string::npos) {
            vq::Sprite* letter = label()->getLetter(static_cast<int>(gold));
            ASSERT_NE(letter, nullptr);
            EXPECT_EQ(letter->getColor(), vq::Color3B(0xff, 0xd5, 0x8a)) << "page " << page;
        }
        tapNow();
        frames(1);
    }
    EXPECT_NE(seen.find("金"), std::string::npos);
    EXPECT_EQ(shownText(), "次のメッセージ");
}

TEST_F(TextSizeTest, TheHistoryAndTheChoicesFollowTheSize) {
    struct Case {
        int size;
        float choice;
    } cases[] = {{PlayOptions::TEXT_SIZE_SMALL, 24}, {PlayOptions::TEXT_SIZE_MEDIUM, 28}, {PlayOptions::TEXT_SIZE_LARGE, 32}};
    float historySizes[3] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(kSizeNames[c.size]);
        setTextSize(c.size);
        start({{"talkwin", {"true", "0", "0", "false"}},
               {"talk", {"[c no=2]", "どちらにしますか。", "-", "0"}},
               {"select", {"東の道を行く:l1:1", "一週間延ばして、もっと確かめましょう:l2:2"}},
               {"label", {"l1"}},
               {"talk", {"", "東", "-", "0"}},
               {"label", {"l2"}},
               {"talk", {"", "西", "-", "0"}}});
        untilDone();
        tapNow();
        frames(40);
        ASSERT_TRUE(novel->getIsSelectView());
        bool found = false;
        std::function<void(vq::Node*)> look = [&](vq::Node* node) {
            if (auto* text = dynamic_cast<vq::ui::Text*>(node); text && text->getString() == "東の道を行く") {
                EXPECT_FLOAT_EQ(text->getFontSize(), c.choice);
                found = true;
            }
            // The sample's longest caption stays on its 520-point plate at every size.
            if (auto* text = dynamic_cast<vq::ui::Text*>(node); text && text->getString().rfind("一週間", 0) == 0) {
                EXPECT_LE(text->getBoundingBox().size.width, 520.0f);
            }
            for (vq::Node* child : node->getChildren()) {
                look(child);
            }
        };
        look(novel);
        EXPECT_TRUE(found) << "no choice caption";
        screenshot("text_size_" + std::string(kSizeNames[c.size]) + "_choices.png");

        vq::Node* history = BackLogLayer::open(novel, novel->getBackLogList(), 1);
        ASSERT_NE(history, nullptr);
        frames(30);
        auto* list = vq::ui::seekByName<vq::ui::ListView>(history, "ListViewLog");
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->getItems().empty());
        auto* text = vq::ui::seekByName<vq::ui::Text>(list->getItem(0), "TextMessage");
        ASSERT_NE(text, nullptr);
        historySizes[c.size] = text->getFontSize();
        screenshot("text_size_" + std::string(kSizeNames[c.size]) + "_history.png");
    }
    EXPECT_LT(historySizes[PlayOptions::TEXT_SIZE_SMALL], historySizes[PlayOptions::TEXT_SIZE_MEDIUM]);
    EXPECT_LT(historySizes[PlayOptions::TEXT_SIZE_MEDIUM], historySizes[PlayOptions::TEXT_SIZE_LARGE]);
}

// A new size over the running story lays the message on screen out again at
// once, in the new font, paged as the new size needs: a page at a time
// through to its end, nothing cut, each page within the window. From a later
// page the message goes on from the page that holds that page's first letter.
TEST_F(TextSizeTest, ASizeChangeLaysTheMessageOnScreenOutAgainAtOnce) {
    auto sentences = [](int count) {
        std::string message;
        for (int i = 0; i < count; ++i) {
            message += "長い文章がつづきます、まだまだつづきます。";
        }
        return message;
    };
    ASSERT_EQ(pagesAt(PlayOptions::TEXT_SIZE_MEDIUM, sentences(3)), 1) << "the fixture needs one page at medium";
    ASSERT_GT(pagesAt(PlayOptions::TEXT_SIZE_LARGE, sentences(3)), 1) << "and more at large";
    struct Case {
        const char* name;
        int sentences;
        int from, to;
        bool typing;     // changed while the page is still being typed (else once it is whole)
        int pagesTurned; // pages tapped past before the change
        const char* shot;
    };
    const Case cases[] = {
        {"medium to large while typing", 3, PlayOptions::TEXT_SIZE_MEDIUM, PlayOptions::TEXT_SIZE_LARGE, true, 0,
         "text_size_change_medium_to_large.png"},
        {"large to small, page whole", 3, PlayOptions::TEXT_SIZE_LARGE, PlayOptions::TEXT_SIZE_SMALL, false, 0,
         "text_size_change_large_to_small.png"},
        {"small to large, page whole", 3, PlayOptions::TEXT_SIZE_SMALL, PlayOptions::TEXT_SIZE_LARGE, false, 0, nullptr},
        {"large to medium on the second page, one page at medium", 3, PlayOptions::TEXT_SIZE_LARGE,
         PlayOptions::TEXT_SIZE_MEDIUM, false, 1, nullptr},
        {"large to medium on the third page, pages at both", 9, PlayOptions::TEXT_SIZE_LARGE,
         PlayOptions::TEXT_SIZE_MEDIUM, false, 2, "text_size_change_third_page.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = sentences(c.sentences);
        setTextSize(c.from);
        talk(message, "0.02");
        std::string before;
        for (int page = 0; page < c.pagesTurned; ++page) {
            untilDone();
            before += shownText();
            tapNow();
            frames(1);
        }
        if (c.typing) {
            frames(5);
            ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);
        } else {
            untilDone();
        }
        const std::string pageOnScreen = shownText();

        changeTextSize(c.to);
        const MessageWindowMetrics::Measures measures = MessageWindowMetrics::forTextSize(c.to);
        EXPECT_EQ(label()->getFontSize(), measures.fontSize);
        EXPECT_EQ(label()->getLineHeight(), measures.lineHeight);
        frames(10);
        EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE) << "the page is shown whole, as after a tap";
        if (c.shot) {
            screenshot(c.shot);
        }
        std::string seen;
        int pages = 0;
        while (shownText() != "次のメッセージ" && pages < 20) {
            untilDone();
            EXPECT_LE(label()->getStringNumLines(), measures.linesWithWindowPicture) << "page " << pages;
            seen += shownText();
            ++pages;
            tapNow();
            frames(1);
        }
        // From the page of the new layout that holds the first letter of the page that was on screen.
        const std::u16string units = vq::StringUtils::utf8ToUtf16(message);
        const int letter = static_cast<int>(vq::StringUtils::utf8ToUtf16(before).size());
        const std::vector<int> starts = MessagePages::pageStarts(message, measures.fontSize,
                                                                 MessageWindowMetrics::kWrapWidth, measures.lines(true));
        size_t first = 0;
        while (first + 1 < starts.size() && starts[first + 1] <= letter) {
            ++first;
        }
        EXPECT_EQ(seen, vq::StringUtils::utf16ToUtf8(units.substr(static_cast<size_t>(starts[first]))))
            << "a letter was lost, or the page on screen was left";
        EXPECT_EQ(pages, static_cast<int>(starts.size() - first));
        if (c.sentences > 3) {
            EXPECT_GT(first, 0u) << "the fixture should go on from a later page";
        }
        EXPECT_NE(seen.find(pageOnScreen.substr(0, 3)), std::string::npos);
        ASSERT_EQ(novel->getBackLogList().size(), 2u);
        EXPECT_EQ(novel->getBackLogList()[0], ":" + message) << "the history keeps the message whole, once";
    }
}

// Only the size lays the story out again: any other option the dialog
// announces leaves the message typing where it is.
TEST_F(TextSizeTest, AnotherOptionLeavesTheMessageAsItIs) {
    setTextSize(PlayOptions::TEXT_SIZE_MEDIUM);
    talk("ゆっくり流れる文章です。", "0.05");
    frames(5);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);
    SaveManager::getInstance()->getSaveCommonData()->PlayOptionList.windowOpacity = 0.5f;
    changeTextSize(PlayOptions::TEXT_SIZE_MEDIUM);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);
}

// Choices on screen take the new size in their rows, and their buttons still lead to their branches.
TEST_F(TextSizeTest, ASizeChangeLaysTheChoicesOnScreenOutAgain) {
    for (const auto& [to, expected] : {std::pair{PlayOptions::TEXT_SIZE_LARGE, 32.0f}, {PlayOptions::TEXT_SIZE_SMALL, 24.0f}}) {
        SCOPED_TRACE(kSizeNames[to]);
        setTextSize(PlayOptions::TEXT_SIZE_MEDIUM);
        choose("東の道を行く", "一週間延ばして、もっと確かめましょう");
        frames(40);
        ASSERT_TRUE(novel->getIsSelectView());
        vq::Node* panel = stageNode("PanelCenter");
        ASSERT_NE(panel, nullptr);
        auto captions = [panel] {
            std::vector<vq::ui::Text*> found;
            for (vq::Node* child : panel->getChildren()) {
                if (auto* text = dynamic_cast<vq::ui::Text*>(child)) {
                    found.push_back(text);
                }
            }
            return found;
        };
        ASSERT_EQ(captions().size(), 2u);
        const vq::Vec2 second = captions()[1]->getPosition();

        changeTextSize(to);
        const std::vector<vq::ui::Text*> after = captions();
        ASSERT_EQ(after.size(), 2u);
        for (vq::ui::Text* text : after) {
            EXPECT_FLOAT_EQ(text->getFontSize(), expected) << text->getString();
            EXPECT_LE(text->getBoundingBox().size.width, 520.0f) << "off its plate: " << text->getString();
        }
        EXPECT_EQ(after[1]->getPosition(), second);
        if (to == PlayOptions::TEXT_SIZE_LARGE) {
            screenshot("text_size_change_choices_large.png");
        }
        const vq::Vec2 at = panel->convertToWorldSpace(second);
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(vq::TouchPhase::BEGAN, 0, at);
        events->dispatchTouch(vq::TouchPhase::ENDED, 0, at);
        frames(40);
        EXPECT_EQ(shownText(), "西");
    }
}

} // namespace

#include "TypewriterFixture.h"
#include "support/LogCapture.h"

#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "story/BackLogLayer.h"

#include <cmath>
#include <map>
#include <ostream>

namespace {

using typewritertest::FRAME;
using typewritertest::StoryTest;

// What the player saw of a message, in seconds from the frame its first letter began to show.
struct Watched {
    std::map<int, float> letterStarts; // letter index -> when it began to fade in
    float doneAt = -1;                 // when the message was complete (TEXT_DONE)
    float tapWaitAt = -1;
};

class TypewriterTest : public StoryTest {
protected:
    // Steps frames for the given time and notes when each letter of the
    // message begins to show and when the message state changes.
    Watched watch(float seconds) {
        Watched seen;
        float now = 0;
        bool started = false;
        for (int frameNo = 0; frameNo < static_cast<int>(seconds / FRAME + 0.5f); ++frameNo) {
            vq::Label* message = label();
            // A message without letters counts from its first frame.
            started |= message && message->getStringLength() == 0;
            for (int i = 0; message && i < message->getStringLength(); ++i) {
                vq::Sprite* letter = message->getLetter(i);
                if (letter && letter->getOpacity() > 0 && !seen.letterStarts.count(i)) {
                    started = true;
                    seen.letterStarts[i] = now;
                }
            }
            if (novel->getTextProcess() == NovelScene::TEXT_DONE && seen.doneAt < 0) {
                seen.doneAt = now;
            }
            if (novel->getTextProcess() == NovelScene::TEXT_TAP_WAIT && seen.tapWaitAt < 0) {
                seen.tapWaitAt = now;
            }
            frames(1);
            // Times count from the end of the frame in which the first letter showed.
            now = started ? now + FRAME : FRAME;
        }
        return seen;
    }
};

// Letters appear at speed × (earlier letters that take time) plus the waits
// before them, and the message is complete 0.05 s after its end marker.
struct TimingCase {
    const char* label;
    const char* message;
    const char* speed; // the talk's speed argument ("" is the default 0.05)
    std::map<int, float> letterStarts;
    float doneAt;
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.label; }

class LetterTimingTest : public TypewriterTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LetterTimingTest, LettersAppearAtTheirTimes) {
    const TimingCase& c = GetParam();
    talk(c.message, c.speed);
    const Watched seen = watch(c.doneAt + 0.3f);
    // A time seen on a frame lies within that frame.
    const float tolerance = FRAME + 1e-4f;
    EXPECT_EQ(seen.letterStarts.size(), c.letterStarts.size());
    for (const auto& [index, time] : c.letterStarts) {
        ASSERT_TRUE(seen.letterStarts.count(index)) << "letter " << index << " never showed";
        EXPECT_NEAR(seen.letterStarts.at(index), time, tolerance) << "letter " << index;
    }
    EXPECT_NEAR(seen.doneAt, c.doneAt, tolerance);
    EXPECT_EQ(seen.tapWaitAt, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LetterTimingTest,
    ::testing::Values(
        TimingCase{"plain", "あいうえお", "", {{0, 0}, {1, 0.05f}, {2, 0.1f}, {3, 0.15f}, {4, 0.2f}}, 0.3f},
        TimingCase{"slow", "あいう", "0.2", {{0, 0}, {1, 0.2f}, {2, 0.4f}}, 0.65f},
        // The pause's own placeholder takes its letter time too.
        TimingCase{"wait", "あい[w time=0.5]うえ", "", {{0, 0}, {1, 0.05f}, {3, 0.65f}, {4, 0.7f}}, 0.8f},
        TimingCase{"two waits", "あ[w time=0.2]い[w time=0.3]う", "0.1", {{0, 0}, {2, 0.4f}, {4, 0.9f}}, 1.05f},
        // A stretch pops up together with the letter before it; its placeholders take no time.
        TimingCase{"unit",
                   "あい[us]うえお[ue]かき",
                   "0.1",
                   {{0, 0}, {1, 0.1f}, {3, 0.1f}, {4, 0.1f}, {5, 0.1f}, {7, 0.2f}, {8, 0.3f}},
                   0.45f},
        TimingCase{"speed 0", "あい[w time=1]う", "0", {{0, 0}, {1, 0}, {3, 0}}, 0.05f},
        TimingCase{"no letters", "", "", {}, 0.05f},
        TimingCase{"effects take no time",
                   "あ[shake]い[se name=door]う[tint]え",
                   "",
                   {{0, 0}, {2, 0.1f}, {4, 0.2f}, {6, 0.3f}},
                   0.4f}));

TEST_F(TypewriterTest, AWaitBlocksTapsForThePauseItself) {
    talk("あ[w time=0.5]い");
    frames(10); // 0.1 s: inside the pause
    EXPECT_FALSE(novel->getIsTouchEnable());
    tapNow();
    frames(1);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING) << "a tap during the pause finished the message";
    frames(50); // past the pause: the letter after it is showing
    EXPECT_TRUE(novel->getIsTouchEnable());
    EXPECT_GT(label()->getLetter(2)->getOpacity(), 0);
}

TEST_F(TypewriterTest, ATapWhileTypingShowsTheRestAtOnceAndCompletesIt) {
    talk("あいうえおかきくけこ");
    frames(12);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);
    ASSERT_EQ(label()->getLetter(9)->getOpacity(), 0);
    tapNow();
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_FINISH_NOW);
    frames(1);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(label()->getLetter(i)->getOpacity(), 255) << i;
    }
    frames(5);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
    tapNow();
    frames(1);
    EXPECT_EQ(shownText(), "次のメッセージ");
}

// After a finish-now the screen effects and sounds still to come fire at once;
// motions and tints still to come are left out.
TEST_F(TypewriterTest, AFinishNowStillFiresTheShakesSoundsAndFlashesToCome) {
    start({{"charset", {"2", "1", "0", "true,0,0,1"}},
           {"talkwin", {"true", "0", "0", "false"}},
           {"talk",
            {"",
             "あ[se name=chime]いうえおかきく[shake time=0.1]け[se name=door]こ[flash]さ[move x=80 time=0.1]し[tint "
             "color=0xff000000 time=0.1]す",
             "-", "0.05"}}});
    vq::Node* character = stageNode("CharMain");
    vq::Node* stage = stageNode("PanelMain");
    ASSERT_NE(character, nullptr);
    const vq::Vec2 characterAt = character->getPosition();
    frames(15); // "chime" has played at its letter
    ASSERT_EQ(played("chime"), 1);
    tapNow();
    bool stageShook = false;
    float brightestFlash = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        stageShook |= stage->getPosition() != vq::Vec2(0, 0);
        if (vq::Node* flash = stageNode("SpriteFlash")) {
            brightestFlash = std::max(brightestFlash, static_cast<float>(flash->getOpacity()));
        }
    }
    EXPECT_TRUE(stageShook);
    EXPECT_EQ(played("door"), 1);
    EXPECT_EQ(played("chime"), 1) << "the sound before the tap played again";
    EXPECT_GT(brightestFlash, 200);
    EXPECT_EQ(character->getPosition(), characterAt) << "a motion after the tap still ran";
    EXPECT_EQ(character->getColor(), vq::Color3B::WHITE) << "a tint after the tap still ran";
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
}

TEST_F(TypewriterTest, ATapWaitHaltsAndTheNextTapTypesOnWithTheSavedSpeedAndVoice) {
    GameManager::getInstance()->setConfigVoiceVolume(0.25f);
    talk("あい[l]うえお", "0.1", "girl01");
    const Watched before = watch(0.6f);
    EXPECT_NEAR(before.tapWaitAt, 0.2f, FRAME + 1e-4f);
    EXPECT_EQ(before.doneAt, -1);
    EXPECT_EQ(before.letterStarts.size(), 2u);
    EXPECT_EQ(played("girl01"), 2);
    EXPECT_TRUE(stageNode("SpriteNext")->isVisible());

    tapNow();
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);
    const Watched after = watch(0.6f);
    // The first part is not typed again (it shows from the start); the rest at the saved speed.
    ASSERT_EQ(after.letterStarts.size(), 5u);
    EXPECT_EQ(after.letterStarts.at(0), after.letterStarts.at(1));
    EXPECT_LE(after.letterStarts.at(3), FRAME + 1e-4f);
    EXPECT_NEAR(after.letterStarts.at(4) - after.letterStarts.at(3), 0.1f, FRAME + 1e-4f);
    EXPECT_NEAR(after.letterStarts.at(5) - after.letterStarts.at(3), 0.2f, FRAME + 1e-4f);
    EXPECT_GT(after.doneAt, 0);
    EXPECT_EQ(played("girl01"), 5);
    for (const vq::AudioCall& call : plays()) {
        if (call.file.find("girl01") != std::string::npos) {
            EXPECT_FLOAT_EQ(call.volume, 0.25f);
            EXPECT_FALSE(call.flag);
        }
    }
}

TEST_F(TypewriterTest, TapWaitsAtTheStartOrBackToBackHaltOnce) {
    struct Case {
        const char* message;
        int halts; // tap waits met before the message is complete
    };
    const Case cases[] = {{"[l]あいう", 0}, {"あ[l][l]いう", 1}, {"あ[l]い[l]う", 2}, {"あいう[l]", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        talk(c.message);
        int halts = 0;
        for (int step = 0; step < 10 && novel->getTextProcess() != NovelScene::TEXT_DONE; ++step) {
            frames(40);
            if (novel->getTextProcess() == NovelScene::TEXT_TAP_WAIT) {
                ++halts;
                tapNow();
            }
        }
        EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
        EXPECT_EQ(halts, c.halts);
        for (int i = 0; i < label()->getStringLength(); ++i) {
            if (vq::Sprite* letter = label()->getLetter(i)) {
                EXPECT_EQ(letter->getOpacity(), 255) << i;
            }
        }
        vq::Director::getInstance()->reset();
    }
}

TEST_F(TypewriterTest, AFinishNowStopsAtTheNextTapWait) {
    talk("あいうえお[l]かきく");
    frames(6);
    tapNow();
    frames(3);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_TAP_WAIT);
    EXPECT_EQ(label()->getLetter(4)->getOpacity(), 255);
    EXPECT_EQ(label()->getLetter(6)->getOpacity(), 0);
    tapNow();
    frames(40);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
    EXPECT_EQ(label()->getLetter(8)->getOpacity(), 255);
}

TEST_F(TypewriterTest, AnAbortEndsTheMessageByItselfWithTapsBlocked) {
    talk("あいう[abort time=0.3]");
    frames(20); // the abort fired at 0.15 s
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_ABORTED);
    EXPECT_FALSE(novel->getIsTouchEnable());
    tapNow();
    frames(5);
    EXPECT_EQ(shownText(), "あいう\r");
    frames(20);
    EXPECT_EQ(shownText(), "次のメッセージ");
    EXPECT_TRUE(novel->getIsTouchEnable());
}

TEST_F(TypewriterTest, AnAbortAfterATapWaitWaitsForThatPart) {
    talk("あいうえお[l]かきくけこ[abort time=0.1]");
    frames(5);
    tapNow(); // finish now: up to the tap wait only
    frames(30);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_TAP_WAIT);
    EXPECT_TRUE(novel->getIsTouchEnable());
    EXPECT_EQ(label()->getLetter(4)->getOpacity(), 255);
    EXPECT_EQ(label()->getLetter(6)->getOpacity(), 0);
    // The pass that finished early showed at speed 0; the rest still types at
    // the message's own speed, and the abort follows it.
    tapNow();
    frames(2);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_TYPING);
    EXPECT_LT(label()->getLetter(10)->getOpacity(), 255);
    frames(30); // four letters at 0.05 s and the last one's fade
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_ABORTED);
    EXPECT_EQ(label()->getLetter(10)->getOpacity(), 255);
    frames(20);
    EXPECT_EQ(shownText(), "次のメッセージ");
}

TEST_F(TypewriterTest, SkipShowsEachMessageAtOnceAndStepsOnAfterItsEndMarker) {
    start({{"talkwin", {"true", "0", "0", "false"}},
           {"talk", {"", "一つ目", "-", "0.05"}},
           {"talk", {"", "二つ目[l]の[w time=2]メッセージ[abort time=3]", "-", "0.05"}},
           {"talk", {"", "三つ目", "-", "0.05"}}});
    frames(2);
    novel->startSkipMode();
    frames(1);
    EXPECT_EQ(shownText(), "二つ目\rの\rメッセージ\r");
    for (int i = 0; i < label()->getStringLength(); ++i) {
        if (vq::Sprite* letter = label()->getLetter(i)) {
            EXPECT_EQ(letter->getOpacity(), 255) << i;
        }
    }
    frames(6);
    EXPECT_EQ(shownText(), "三つ目");
    EXPECT_EQ(played("girl"), 0);
}

TEST_F(TypewriterTest, AVoicePlaysPerShownLetterButNotInAStretchOrForABlank) {
    struct Case {
        const char* message;
        const char* speed;
        int voices;
    };
    const Case cases[] = {
        {"あいう", "", 3},
        {"あ い", "", 2},              // a blank has no width
        {"あ[us]いうえ[ue]お", "", 2}, // the stretch pops up silently
        {"あいう", "0", 0},            // at once: no voice
        {"あ[shake][se name=door]い", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        backend->tracks().getLog().clear();
        talk(c.message, c.speed, "boy01");
        frames(60);
        EXPECT_EQ(played("boy01"), c.voices);
        vq::Director::getInstance()->reset();
    }
    backend->tracks().getLog().clear();
    talk("あいう", "", "-");
    frames(60);
    EXPECT_EQ(played("voice"), 0);
}

TEST_F(TypewriterTest, TheRestAfterATapWaitKeepsTheVoiceWhenATapFinishedTheFirstPart) {
    talk("あい[l]うえ", "", "boy01");
    frames(2);
    tapNow(); // finish now, silently, up to the tap wait
    frames(10);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_TAP_WAIT);
    backend->tracks().getLog().clear();
    tapNow();
    frames(60);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
    EXPECT_EQ(played("boy01"), 2);
}

TEST_F(TypewriterTest, LetterSizesAreBoundedAndUnusableOnesReadAsZero) {
    struct Case {
        const char* scale;
        float shown;
    };
    const Case cases[] = {{"1000", 4.0f}, {"-9", -4.0f}, {"3.5", 3.5f}, {"inf", 0.0f}, {"nan", 0.0f}, {"1e308", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        vqtest::LogCapture log;
        talk(std::string("あ[f scale=") + c.scale + "]い", "0");
        frames(2);
        EXPECT_EQ(label()->getLetter(2)->getScale(), c.shown);
        EXPECT_EQ(log.contains("[f]") || log.contains("[f] scale"), c.shown != 3.5f);
        vq::Director::getInstance()->reset();
    }
}

TEST_F(TypewriterTest, ColourAndSizeHoldFromTheirLetterOnAlsoAfterATapWait) {
    talk("あ[f color=0xffff3030 scale=1.5]いう[l]え[f color=0xff30ff30]お", "0.02");
    frames(30);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_TAP_WAIT);
    EXPECT_EQ(label()->getLetter(0)->getColor(), vq::Color3B::WHITE);
    EXPECT_EQ(label()->getLetter(0)->getScale(), 1.0f);
    EXPECT_EQ(label()->getLetter(2)->getColor(), vq::Color3B(0xff, 0x30, 0x30));
    EXPECT_EQ(label()->getLetter(3)->getScale(), 1.5f);
    tapNow();
    frames(30);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
    // え was typed by the resumed pass: the colour and size in force at the tap wait.
    EXPECT_EQ(label()->getLetter(5)->getColor(), vq::Color3B(0xff, 0x30, 0x30));
    EXPECT_EQ(label()->getLetter(5)->getScale(), 1.5f);
    EXPECT_EQ(label()->getLetter(7)->getColor(), vq::Color3B(0x30, 0xff, 0x30));
    EXPECT_EQ(label()->getLetter(7)->getScale(), 1.5f);
}

TEST_F(TypewriterTest, TheIndicatorShowsAfterTheLastShownLetterOnlyWhenATapIsAwaited) {
    talk("あいう[l]えお");
    vq::Node* next = stageNode("SpriteNext");
    ASSERT_NE(next, nullptr);
    frames(5);
    EXPECT_FALSE(next->isVisible());
    frames(30);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_TAP_WAIT);
    EXPECT_TRUE(next->isVisible());
    auto worldOf = [](vq::Node* n) {
        return n->convertToWorldSpace(vq::Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
    };
    const vq::Vec2 letter = worldOf(label()->getLetter(2));
    const vq::Vec2 indicator = worldOf(next);
    EXPECT_GT(indicator.x, letter.x);
    EXPECT_LT(indicator.x, letter.x + 60);
    EXPECT_LT(std::fabs(indicator.y - letter.y), 40);
    tapNow();
    frames(30);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
    EXPECT_GT(worldOf(next).x, worldOf(label()->getLetter(5)).x);
}

TEST_F(TypewriterTest, AResumeWithATapWaitPointPastTheEndStillCompletes) {
    talk("あいう");
    frames(30);
    ASSERT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
    novel->setTapWaitPos(40);
    novel->setTextProcess(NovelScene::TEXT_RESUME);
    novel->setEscapementEffect(0.05f, "");
    frames(10);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
}

} // namespace

// Exact story positions: the encoded text holds everything and refuses what
// it cannot trust; a position restored from it shows the very picture that
// was on screen when it was taken, for the save points of the sample game,
// after a choice, after a variable turned the path, and inside a message.

#include "NovelSceneTestSupport.h"
#include "StoryScreen.h"

#include "engine/render/Image.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Timeline.h"
#include "story/StoryPosition.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

using storytest::NovelSceneTest;

StoryPosition samplePosition() {
    StoryPosition position;
    position.sceneNo = 201;
    position.chapterNo = 2;
    position.chapterPart = 1;
    position.sceneType = 3;
    position.eventNum = 69;
    position.tapWaitPos = 31;
    position.language = "en";
    position.entryVerts = {{"mio_heart", 0}, {"名前 with space", -2147483647 - 1}};
    position.verts = {{"mio_heart", 1}, {"a=b%c", 2147483647}};
    position.choices = {"lunch_mio", "line\nbreak"};
    position.backlog = {"[c no=2]:ふふ。", ":100%\r\n\tdone", ""};
    return position;
}

TEST(StoryPositionCodec, EveryFieldComesBackByteForByte) {
    const StoryPosition position = samplePosition();
    const auto back = StoryPosition::decode(position.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, position);
    EXPECT_EQ(back->encode(), position.encode());
}

TEST(StoryPositionCodec, HostileOrForeignTextIsRefusedWithAWarning) {
    const std::string good = samplePosition().encode();
    const std::string header = "vqpos 1\nscene 201\n";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another format", "hello world\n"},
        {"a later version", "vqpos 2\nscene 201\n"},
        {"no scene", "vqpos 1\nevent 3\n"},
        {"scene 0", "vqpos 1\nscene 0\n"},
        {"negative event", header + "event -1\n"},
        {"event past every script", header + "event 99999999\n"},
        {"route 2", header + "part 2\n"},
        {"number with junk", header + "event 12abc\n"},
        {"number overflowing int", header + "event 99999999999999999999\n"},
        {"variable without value", header + "verts mood\n"},
        {"variable of no name", header + "verts =3\n"},
        {"cut escape", header + "log abc%4\n"},
        {"bad escape", header + "choice %zz\n"},
        {"line without value", header + "scene\n"},
        {"too long", good + "log " + std::string(StoryPosition::MAX_BLOB, 'x') + "\n"},
        {"language too long", header + "lang " + std::string(StoryPosition::MAX_LANGUAGE + 1, 'e') + "\n"},
    };
    for (const Case& c : cases) {
        vqtest::LogCapture log;
        EXPECT_FALSE(StoryPosition::decode(c.text)) << c.name;
        EXPECT_TRUE(log.contains("cannot be used")) << c.name;
    }
    std::string many = header;
    for (size_t i = 0; i <= StoryPosition::MAX_BACKLOG; ++i) {
        many += "log x\n";
    }
    vqtest::LogCapture log;
    EXPECT_FALSE(StoryPosition::decode(many));
    // A key of a later build is passed over.
    EXPECT_TRUE(StoryPosition::decode(header + "picture abc\n"));
}

// Plays sample scenes by tapping, takes positions and restores them.
using Stop = std::function<bool(NovelScene*)>;

// Where two pictures of one size differ: "x0,y0-x1,y1 (n pixels)", "" when nowhere.
std::string difference(const vq::Image& a, const vq::Image& b) {
    int x0 = a.getWidth(), y0 = a.getHeight(), x1 = -1, y1 = -1, n = 0;
    const auto& p = a.getData();
    const auto& q = b.getData();
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.getWidth()) + static_cast<size_t>(x)) * 4;
            if (p[i] != q[i] || p[i + 1] != q[i + 1] || p[i + 2] != q[i + 2] || p[i + 3] != q[i + 3]) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
                ++n;
            }
        }
    }
    if (n == 0) {
        return "";
    }
    return std::to_string(x0) + "," + std::to_string(y0) + "-" + std::to_string(x1) + "," + std::to_string(y1) + " (" +
           std::to_string(n) + " pixels)";
}

class StoryPositionRestoreTest : public NovelSceneTest {
protected:

    // Taps on (picking option pick at each choice) until stop holds, then
    // lets the screen settle; false when the story never got there.
    bool playUntil(NovelScene* novel, const Stop& stop, size_t pick) {
        for (int step = 0; step < 60000; ++step) {
            if (stop(novel)) {
                settle(novel);
                return true;
            }
            if (novel->getChildByName("DialogLayer")) {
                // the name input: the name it offers
                answerDialog(novel, "ButtonOK");
                run(1.1f);
                continue;
            }
            if (novel->getIsSelectView()) {
                run(0.4f);
                auto items = options(novel);
                if (items.empty()) {
                    ADD_FAILURE() << "a choice without options at event " << novel->getEventNum();
                    return false;
                }
                const size_t n = std::min(pick, items.size() - 1);
                const vq::Size size = items[n]->getContentSize();
                const vq::Vec2 at = items[n]->convertToWorldSpace(vq::Vec2(size.width / 2, size.height / 2));
                tap(at.x, at.y);
                run(0.3f);
                continue;
            }
            const auto state = novel->getTextProcess();
            if (state == NovelScene::TEXT_DONE || state == NovelScene::TEXT_TAP_WAIT) {
                tap();
            } else {
                frame();
            }
        }
        ADD_FAILURE() << "stuck at event " << novel->getEventNum() << " in state "
                      << static_cast<int>(novel->getTextProcess());
        return false;
    }
    static std::vector<vq::ui::MenuItemSprite*> options(NovelScene* novel) {
        std::vector<vq::ui::MenuItemSprite*> items;
        for (vq::Node* child : node(novel, "PanelCenter")->getChildren()) {
            if (dynamic_cast<vq::ui::Menu*>(child) && !child->getChildren().empty()) {
                if (auto* item = dynamic_cast<vq::ui::MenuItemSprite*>(child->getChildren().front());
                    item && item->isEnabled()) {
                    items.push_back(item);
                }
            }
        }
        return items;
    }
    // The stage as drawn now, the loops that run on time alone held still:
    // a character's pose animation at its first frame, the tap indicator's
    // bob left out (its place is the letter it follows, checked by the text).
    vq::Image picture(NovelScene* novel) {
        if (vq::Node* cast = node(novel, "PanelCharacter")) {
            for (vq::Node* character : cast->getChildren()) {
                if (auto* loop = dynamic_cast<vq::ui::Timeline*>(character->getActionByTag(NovelScene::CHARACTER_LOOP_TAG))) {
                    loop->gotoFrameAndPause(0);
                }
            }
        }
        const bool indicator = novel->getNextSprite()->isVisible();
        novel->getNextSprite()->setVisible(false);
        vq::Image image;
        EXPECT_TRUE(screen.drawNow(image));
        EXPECT_TRUE(image.saveToFile(storytest::StoryScreen::SHOTS + current + ".png"));
        novel->getNextSprite()->setVisible(indicator);
        return image;
    }
    // A later launch with the slot only: the director, the story state and
    // the audio start over.
    void relaunch() {
        vq::Director::getInstance()->reset();
        screen.attach();
        AudioManager::getInstance()->stopBgm(0, true);
        game()->_vertsList.clear();
    }
    // Runs until the restore has shown its position and the screen settled.
    NovelScene* untilRestored(NovelScene* novel) {
        for (int i = 0; i < 1200 && novel->isRestoring(); ++i) {
            frame();
        }
        settle(novel);
        return novel;
    }
    // From the frame the tap indicator (or a choice) shows, a fixed time on:
    // the bob stands where it stood in the other picture, and the passing
    // marks (saving, loading: 2 s at most) are gone.
    void settle(NovelScene* novel) {
        for (int i = 0; i < 120 && !novel->getNextSprite()->isVisible() && !novel->getIsSelectView(); ++i) {
            frame();
        }
        run(2.5f);
    }

    storytest::StoryScreen screen;
    std::string current;
};

// At an event, once its message is wholly shown or its choice is up.
Stop shownAfter(int event) {
    return [event](NovelScene* novel) {
        return novel->getEventNum() > event &&
               (novel->getTextProcess() == NovelScene::TEXT_DONE || novel->getIsSelectView());
    };
}

TEST_F(StoryPositionRestoreTest, ARestoredPositionShowsThePictureItWasTakenAt) {
    ASSERT_TRUE(screen.ready());
    struct Case {
        const char* name;
        int scene;
        Stop stop;
        size_t pick;
    } cases[] = {
        {"save-101", 101, shownAfter(82), 0},
        {"save-131", 131, shownAfter(76), 0},
        {"save-201", 201, shownAfter(57), 1},
        {"save-231", 231, shownAfter(51), 0},
        {"save-251", 251, shownAfter(40), 1},
        {"save-271", 271, shownAfter(53), 0},
        {"save-301", 301, shownAfter(81), 1},
        {"save-331", 331, shownAfter(32), 0},
        {"save-401", 401, shownAfter(32), 0},
        {"save-901", 901, shownAfter(44), 1},
        {"save-902", 902, shownAfter(27), 0},
        // the second option, and the talk it leads to
        {"after-choice-201", 201, shownAfter(76), 1},
        // "stay" sets tour_mood 2, which turns the path at the condition after the save
        {"after-variable-901", 901, shownAfter(45), 1},
        // the first part of the message, stopped at its tap wait
        {"mid-message-101", 101,
         [](NovelScene* novel) {
             return novel->getEventNum() == 8 && novel->getTextProcess() == NovelScene::TEXT_TAP_WAIT;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveManager::getInstance()->setSaveData(SaveData::create());
        SaveManager::getInstance()->setSaveCommonData(SaveCommonData::create());
        game()->_vertsList.clear();
        game()->_novelSelectedList.clear();
        screen.attach();
        NovelScene* played = start(c.scene);
        ASSERT_TRUE(playUntil(played, c.stop, c.pick));
        current = std::string("position-") + c.name + "-taken";
        const vq::Image taken = picture(played);
        const std::string blob = played->capturePositionBlob();
        ASSERT_FALSE(blob.empty());
        const int event = played->getEventNum();
        const auto verts = game()->_vertsList;
        const auto history = played->getBackLogList();
        const auto state = played->getTextProcess();
        played->applicationDidEnterBackground();
        EXPECT_EQ(slot()->StoryPosition, blob);

        relaunch();
        NovelScene* restored = untilRestored(start(c.scene, slot()->getPlayingNovelPoint()));
        current = std::string("position-") + c.name + "-restored";
        const vq::Image back = picture(restored);
        EXPECT_EQ(restored->getEventNum(), event);
        EXPECT_EQ(game()->_vertsList, verts);
        EXPECT_EQ(restored->getBackLogList(), history);
        EXPECT_EQ(restored->getTextProcess(), state);
        ASSERT_EQ(back.getData().size(), taken.getData().size());
        EXPECT_EQ(difference(taken, back), "") << "see " << storytest::StoryScreen::SHOTS;
        vq::Director::getInstance()->reset();
    }
}

// A slot of an older build has no closing position and one of a later or a
// damaged build has one this build cannot use: both resume at the author's
// save point as before, the second with a warning.
TEST_F(StoryPositionRestoreTest, WithoutAUsablePositionTheSlotResumesAtItsSavePoint) {
    for (const std::string& kept : {std::string(), std::string("vqpos 9\nscene 970\n"),
                                   std::string("vqpos 1\nscene 970\nevent 4000\n")}) {
        SCOPED_TRACE(kept);
        slot()->SceneSelectedList = {"pick_b"};
        slot()->VertsList = {{"mood", 2}};
        slot()->StoryPosition = kept;
        log.clear();
        NovelScene* novel = start(970, "point1");
        EXPECT_TRUE(novel->getIsLoadSkip());
        run(0.6f);
        EXPECT_FALSE(novel->getIsLoadSkip());
        EXPECT_EQ(novel->getEventNum(), 13);
        EXPECT_EQ(log.contains("cannot be used") || log.contains("not in scene"), !kept.empty());
        vq::Director::getInstance()->reset();
    }
}

// The entry point of the slot screens: from any screen, through the loading
// scene, into the story at the position; a text it cannot use changes nothing.
TEST_F(StoryPositionRestoreTest, StartingFromABlobGoesThroughTheLoadingSceneToThePosition) {
    NovelScene* played = start(970);
    untilShown(played);
    const std::string blob = played->capturePositionBlob();
    ASSERT_FALSE(blob.empty());
    vq::Director::getInstance()->reset();
    vq::Scene* title = vq::Scene::create(); // the screen it is called from
    vq::Director::getInstance()->runWithScene(title);
    frame();

    log.clear();
    EXPECT_FALSE(NovelScene::startFromPositionBlob("not a position"));
    EXPECT_FALSE(NovelScene::startFromPositionBlob("vqpos 1\nscene 970\nevent 4000\n"));
    EXPECT_TRUE(log.contains("cannot be used"));
    frame();
    EXPECT_EQ(vq::Director::getInstance()->getRunningScene(), title);

    ASSERT_TRUE(NovelScene::startFromPositionBlob(blob));
    NovelScene* novel = nullptr;
    // The loading scene prepares the story on a thread: frames and real time.
    for (int i = 0; i < 10000 && !(novel && !novel->isRestoring() && novel->getTextProcess() == NovelScene::TEXT_DONE);
         ++i) {
        frame();
        novel = runningNovel();
        if (!novel) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_NE(novel, nullptr);
    EXPECT_EQ(novel->getSceneNo(), 970);
    EXPECT_EQ(novel->getEventNum(), 1);
    EXPECT_EQ(novel->getBackLogList(), std::vector<std::string>{":はじめ"});
}

} // namespace

// The desktop host: what a desktop player gets for each call of the bridge.

#include "HostBridgeTestSupport.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "services/desktop/DesktopHost.h"
#include "services/desktop/DesktopShare.h"
#include "services/desktop/RewardedVideoStandIn.h"
#include "ui/ScreenNotice.h"

#include <SDL.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using PlatformEx::DesktopHost;
using PlatformEx::NativeBridge;
using PlatformEx::RewardedVideoStandIn;

using hosttest::localStamp;
using hosttest::readFile;

// Runs the desktop tests on the shared stage with the bridge's own host in place. A call on
// NativeBridge goes to DesktopHost, which puts a node in the scene, writes files or posts a
// notice, and the tests then step frames and look at the results.
class DesktopHostTest : public hosttest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The bridge's own host, as the desktop game has it.
        _previousHost = NativeBridge::setHost(nullptr);
        // Passing null to setHost makes the bridge fall back to the DesktopHost singleton. If
        // another host were still installed, the tests below would examine the wrong object, so
        // they stop here.
        ASSERT_EQ(NativeBridge::getHost(), &DesktopHost::getInstance());
    }
    void TearDown() override {
        NativeBridge::setHost(_previousHost);
        StageTest::TearDown();
    }

    RewardedVideoStandIn* video() const {
        return static_cast<RewardedVideoStandIn*>(scene->getChildByName(RewardedVideoStandIn::NODE_NAME));
    }
    // Sends press and release with the same touch id and no frame between them. The listeners run
    // inside dispatchTouch, so callers can check the touch counts as soon as this returns.
    void tap(const vq::Vec2& point) {
        vq::EventDispatcher* dispatcher = vq::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouch(vq::TouchPhase::BEGAN, 0, point);
        dispatcher->dispatchTouch(vq::TouchPhase::ENDED, 0, point);
    }

private:
    PlatformEx::BridgeHost* _previousHost = nullptr;
};

TEST_F(DesktopHostTest, TheStandInVideoPaysOutAtTheEndAndNotWhenClosedEarly) {
    enum class End { WATCHED, CLOSE_BUTTON, BACK_KEY };
    struct Case {
        const char* what;
        End end;
        // Raw value of the expected RewardVideoStatus: 6 is VIDEO_CLOSED, and 9 is what a video
        // closed after its reward gives.
        int status;
    };
    const Case cases[] = {{"watched to the end", End::WATCHED, 9},
                          {"closed with its button", End::CLOSE_BUTTON, 6},
                          {"closed with the back key", End::BACK_KEY, 6}};
    for (const Case& c : cases) {
        // What the game beneath would get of a tap.
        vq::Layer* game = vq::Layer::create();
        scene->addChild(game);
        int gameTouches = 0;
        vq::EventListenerTouchOneByOne* listener = vq::EventListenerTouchOneByOne::create();
        // The count is above zero from the first touch on, so this both counts the touch and
        // returns true to claim it.
        listener->onTouchBegan = [&gameTouches](vq::Touch*, vq::Event*) { return ++gameTouches > 0; };
        vq::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, game);
        int gameKeys = 0;
        vq::EventListenerKeyboard* keys = vq::EventListenerKeyboard::create();
        keys->onKeyPressed = [&gameKeys](vq::KeyCode, vq::Event*) { ++gameKeys; };
        // Releases count as well as presses. A video that went away on the press and let the
        // release fall through to the game would show up here.
        keys->onKeyReleased = [&gameKeys](vq::KeyCode, vq::Event*) { ++gameKeys; };
        vq::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, game);

        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_ASKED; // what the development game sets when it asks
        NativeBridge::showRewardedVideoAds();
        ASSERT_NE(video(), nullptr) << c.what;
        NativeBridge::showRewardedVideoAds(); // a second ask while it shows changes nothing
        // The node exists straight after the call, but the status is read only after a frame,
        // which gives the video's report time to arrive.
        frame();
        EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_SHOWING) << c.what;
        EXPECT_EQ(video()->getSecondsLeft(), 5) << c.what;

        // 60 frames of 1/30 s take 2 s off the 5, which leaves 3.
        frames(60); // two seconds on the fixed clock
        EXPECT_EQ(video()->getSecondsLeft(), 3) << c.what;
        tap(vq::Vec2(320, 300)); // on the video, not on its close button
        EXPECT_EQ(gameTouches, 0) << c.what;
        // The tap must not have closed the video either, and the branches below use the pointer.
        ASSERT_NE(video(), nullptr) << c.what;

        if (c.end == End::WATCHED) {
            // With the 1 and 60 frames before, this makes 150 frames, exactly 5 s at 30 a second,
            // and the video still counts as showing. The two frames after it leave room for the
            // end and for its report.
            frames(89);
            EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_SHOWING) << c.what;
            frames(2);
        } else if (c.end == End::CLOSE_BUTTON) {
            const vq::Rect close = video()->getCloseButtonRect();
            tap(vq::Vec2(close.getMidX(), close.getMidY()));
            frame();
        } else {
            vq::Director::getInstance()->getEventDispatcher()->dispatchKey(vq::KeyCode::KEY_BACK, true);
            // The release follows in the same frame as the press, while the closing may still be
            // under way.
            vq::Director::getInstance()->getEventDispatcher()->dispatchKey(vq::KeyCode::KEY_BACK, false);
            frame();
        }
        EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus{c.status}) << c.what;
        EXPECT_EQ(video(), nullptr) << c.what;
        tap(vq::Vec2(320, 300));
        EXPECT_EQ(gameTouches, 1) << "taps reach the game again once the video is gone: " << c.what;
        EXPECT_EQ(gameKeys, 0) << "keys stay with the video while it shows: " << c.what;
        // The listeners hold references to this pass's counters, so their layer leaves the scene
        // before the counters go out of scope and the next case adds its own.
        game->removeFromParent();
    }
}

// The video is never closed by the player here: losing its scene must still end it, and without a
// reward. The two frames let the scene change happen and the report arrive. The fixture's scene
// pointer still names the old scene afterwards, so video() is not used.
TEST_F(DesktopHostTest, AStandInVideoTakenAwayWithItsSceneReportsClosed) {
    GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_ASKED;
    NativeBridge::showRewardedVideoAds();
    frames(10);
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_SHOWING);
    vq::Director::getInstance()->replaceScene(vq::Scene::create());
    frames(2);
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_CLOSED);
}

TEST_F(DesktopHostTest, WithoutASceneTheVideoReportsAnError) {
    // Resetting the director leaves no running scene to put the video in.
    vq::Director::getInstance()->reset();
    GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_ASKED;
    NativeBridge::showRewardedVideoAds();
    // Runs the queued report by hand, since no frame is stepped here.
    vq::Director::getInstance()->getScheduler()->runMainThreadFunctions();
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_ERROR);
}

TEST_F(DesktopHostTest, TheStandInVideoFillsTheScreenWithItsCountdownAndCloseButton) {
    NativeBridge::showRewardedVideoAds();
    frames(45);
    vq::Image shot;
    ASSERT_TRUE(renderer->readPixels(shot));
    // With the variable set, the picture is also saved to that folder for a person to look at. The
    // checks below do not depend on it.
    if (const char* keep = std::getenv("VELQUOR_KEEP_SHOTS")) {
        shot.saveToFile(std::string(keep) + "/rewarded-video-stand-in.png");
    }
    // Scene y counts up from the bottom while image rows count down from the top, so y becomes
    // kHeight - 1 - y. The two 4s step inside the button's lower left corner: a bottom edge at
    // 1000 is read in row 1136 - 1 - 1000 - 4 = 131.
    const vq::Rect close = video()->getCloseButtonRect();
    // The close button is light on the dark panel; the panel covers the scene's black.
    const vq::Color4B button =
        shot.getPixel(static_cast<int>(close.getMinX()) + 4, kHeight - 1 - static_cast<int>(close.getMinY()) - 4);
    // Row 568 + 300 = 868 near the left edge. The blue check below tells the dark panel from the
    // scene's plain black, which a test for darkness alone would accept.
    const vq::Color4B panel = shot.getPixel(20, kHeight / 2 + 300);
    EXPECT_GT(button.r, 200);
    EXPECT_LT(panel.r, 40);
    EXPECT_GT(panel.b, 10);
}

TEST_F(DesktopHostTest, AShareIsKeptInTheSharesFolderAndNoticed) {
    const std::string picture = data.path() + "screenshot.jpg";
    vq::Image frameShot;
    ASSERT_TRUE(renderer->readPixels(frameShot));
    ASSERT_TRUE(frameShot.saveToFile(picture));

    const std::time_t now = 1798092930; // any moment: names follow local time
    struct Case {
        const char* text;
        std::string image;
        // File name without folder and ending. All cases share one moment, so the later ones must
        // step to -2 and -3 instead of overwriting the first.
        std::string stem;
        bool picture;
    };
    const Case cases[] = {
        {"アワード収集率 42% #Velquor", picture, localStamp(now), true},
        {"同じ秒にもう一度", picture, localStamp(now) + "-2", true},
        {"画像なし", data.path() + "missing.jpg", localStamp(now) + "-3", false},
    };
    for (const Case& c : cases) {
        PlatformEx::KeptShare kept;
        // A missing picture is no failure: the text is still kept, kept.picture stays empty, and
        // the share uses up a number like the others.
        ASSERT_TRUE(PlatformEx::keepShare(c.text, c.image, data.path(), now, kept)) << c.text;
        EXPECT_EQ(kept.text, data.path() + "shares/" + c.stem + ".txt");
        EXPECT_EQ(readFile(kept.text), std::string(c.text) + "\n");
        EXPECT_EQ(kept.picture, c.picture ? data.path() + "shares/" + c.stem + ".jpg" : "") << c.text;
        if (c.picture) {
            EXPECT_EQ(readFile(kept.picture), readFile(picture));
        }
    }

    // Through the bridge, with a video subsystem for the clipboard.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    log.clear();
    NativeBridge::openShareDialog("深夜のスタジオから #Velquor", picture.c_str());
    // SDL hands over a copy that must be released with SDL_free. It is read before the video
    // subsystem, which owns the clipboard, is shut down.
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, "深夜のスタジオから #Velquor");
    SDL_free(clipboard);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The notice on screen says where they went.
    const std::vector<std::string> notices = ScreenNotice::getTexts();
    ASSERT_FALSE(notices.empty());
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(notices[0].rfind("シェアの画像と文を保存しました\n", 0), 0u) << notices[0];
    EXPECT_NE(notices[0].find("shares/"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("クリップボード"), std::string::npos) << notices[0];
    if (const char* keep = std::getenv("VELQUOR_KEEP_SHOTS")) {
        frames(15);
        vq::Image shown;
        ASSERT_TRUE(renderer->readPixels(shown));
        shown.saveToFile(std::string(keep) + "/share-notice.png");
    }
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(data.path() + "shares")) {
        // Adds 1 for a text file and 0 otherwise. Texts are counted because a share may have no
        // picture: three from the cases and one through the bridge make 4.
        kept += entry.path().extension() == ".txt";
    }
    EXPECT_EQ(kept, 4);

    // A folder that cannot be made: the player hears it went wrong.
    std::ofstream(data.path() + "blocked") << "a file, not a folder";
    // A plain file stands where the folder should be, so nothing can be created below this path.
    // The stage's TearDown puts the old writable path back.
    vq::FileUtils::getInstance()->setWritablePath(data.path() + "blocked/");
    log.clear();
    NativeBridge::openShareDialog("x", picture.c_str());
    // The notice of the earlier share may still be listed, so the newest one, at the back, is
    // checked.
    EXPECT_EQ(ScreenNotice::getTexts().back(), "シェアを保存できませんでした");
}

TEST_F(DesktopHostTest, StorePagesOpenOnlyWithALinkAndADisplay) {
    NativeBridge::openStorePage("");
    EXPECT_TRUE(log.contains("store page: no link for this platform"));
    NativeBridge::openStorePage("https://example.invalid/velquor");
    EXPECT_TRUE(log.contains("store page https://example.invalid/velquor: not opened without a display"));
}

// Uses a host of its own instead of the singleton, so ad states left by other tests cannot hide a
// line. The first hide counts as a change and its two repeats do not. Showing and hiding again
// then adds one line each, which brings the hidden count to 2.
TEST(DesktopHostAds, NoneAreShownAndEachChangeIsLoggedOnce) {
    vqtest::LogCapture log;
    DesktopHost host;
    for (int i = 0; i < 3; ++i) {
        host.setEnableAd(false);
        host.setEnableRectangleAd(false);
    }
    EXPECT_EQ(log.count("ads: banner ad hidden"), 1);
    EXPECT_EQ(log.count("ads: rectangle ad hidden"), 1);
    host.setEnableAd(true);
    host.setEnableAd(false);
    EXPECT_EQ(log.count("ads: banner ad asked to show"), 1);
    EXPECT_EQ(log.count("ads: banner ad hidden"), 2);
}

} // namespace

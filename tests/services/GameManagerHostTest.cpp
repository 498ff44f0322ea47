// The registry's host operations: the rewarded-video report, the share
// (capture, then the share sheet) and the ad switches.

#include "HostBridgeTestSupport.h"

#include "engine/render/Image.h"

#include <climits>
#include <filesystem>

namespace {

using hosttest::HostInstalled;
using hosttest::RecordingHost;

// The keywords are found anywhere in the text and case matters, so "closed" changes nothing.
// Rewarded and Closed together give 9 in either order, Closed alone gives 6, and Rewarded alone is
// ignored. Showing wins over Error, as "Showing Error" gives 5.
TEST(CallbackRewardedVideos, OnlyTheStatusKeywordsCount) {
    struct Case {
        const char* status;
        int expected; // INT_MIN: left as it was
    };
    const Case cases[] = {
        {"Rewarded Closed", 9},      {"Closed Rewarded", 9}, {"onRewarded; onClosed", 9}, {"Closed", 6},
        {"Ad Closed by user", 6},    {"Showing", 5},         {"Showing Error", 5},        {"Error", -1},
        {"Load Error: no fill", -1}, {"Rewarded", INT_MIN},  {"closed", INT_MIN},         {"", INT_MIN},
        {nullptr, INT_MIN},
    };
    for (const Case& c : cases) {
        // Each case starts from VIDEO_ASKED, so a status that was left alone can be told from one
        // that was set.
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_ASKED;
        GameManager::callbackRewardedVideos("network", 10, c.status);
        // INT_MIN stands for no change and becomes 1, the value of VIDEO_ASKED. -1 could not serve
        // as that marker because it is a real result.
        EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus{c.expected == INT_MIN ? 1 : c.expected})
            << (c.status ? c.status : "(null)");
    }
    // The name and value play no part.
    GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_ASKED;
    GameManager::callbackRewardedVideos(nullptr, -5, "Closed");
    EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_CLOSED);
    // This test has no fixture to put the static status back.
    GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_NONE;
}

// Puts a recording host behind the bridge and gives the share a known default text and footer. A
// tap on openShareDialog takes a screenshot over the next frames and then calls the host, so the
// tests step frames before they look at host.calls.
class GameManagerShareTest : public hosttest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        gm = GameManager::getInstance();
        gm->setShareContext("深夜のスタジオで締め切りと戦っています。");
        gm->setShareFooter(" #Velquor");
    }

    // Counts the camera sound over both players' logs, so the result does not depend on which of
    // them the audio system picked.
    int cameraSounds() const {
        // Short effects go to the simple player, others to the track player.
        int played = 0;
        for (const auto& calls :
             {audio->simple().getLog().getCalls("playEffect"), audio->tracks().getLog().getCalls("play")}) {
            for (const vq::AudioCall& call : calls) {
                played += call.file.find("camera") != std::string::npos;
            }
        }
        return played;
    }

    // The division is cut to a whole number, so one more frame is added: 15.4 becomes 15 and then
    // 16. As frame() steps 1/30 s, this is long enough while the director's interval is no longer
    // than that.
    void framesPastTheSettle() {
        frames(static_cast<int>(GameManager::SHARE_SETTLE_TIME / vq::Director::getInstance()->getAnimationInterval()) +
               1);
    }

    RecordingHost host;
    // Must stay declared after host. Members are destroyed in reverse order, so the bridge gets
    // its previous host back before the recording one is gone.
    HostInstalled installed{&host};
    GameManager* gm = nullptr;
};

TEST_F(GameManagerShareTest, TwoQuickTapsTakeOneScreenshotAndOpenOneShareSheet) {
    gm->openShareDialog("");
    EXPECT_TRUE(gm->getIsCapturing());
    frame();
    gm->openShareDialog("");
    frames(2);
    // Stops the test here if nothing was shared, since images[0] is read below.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(cameraSounds(), 1);
    EXPECT_FALSE(gm->getIsCapturing());
    EXPECT_EQ(host.images[0], data.path() + "screenshot.jpg");
    vq::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(host.images[0]));
    EXPECT_EQ(shot.getWidth(), kWidth);

    // Once the share is out and its taps have settled, the next tap shares again, from a fresh picture.
    ASSERT_NE(vq::TextureCache::getInstance()->addImage(host.images[0]), nullptr);
    framesPastTheSettle();
    gm->openShareDialog("");
    frames(2);
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(cameraSounds(), 2);
    // Both shares write to the same path, so the first picture's cached texture has to be dropped,
    // or a lookup by that path would still give the old picture.
    EXPECT_EQ(vq::TextureCache::getInstance()->getTextureForKey(host.images[0]), nullptr);
}

// Quick taps on a share button are one request: the first one's share has
// gone out by the second frame, and the taps after it must not start another.
TEST_F(GameManagerShareTest, TapsOnFramesTTThenTPlusOneAndTwoShareOnce) {
    gm->openShareDialog("");
    gm->openShareDialog("");
    frame();
    gm->openShareDialog("");
    frame();
    // The share has already gone out by now, so it is the settle time that holds this tap back,
    // not the capture.
    gm->openShareDialog("");
    frames(3);
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(cameraSounds(), 1);

    framesPastTheSettle();
    gm->openShareDialog("");
    frames(2);
    EXPECT_EQ(host.calls.size(), 2u) << "a tap after the taps have settled is a new share";
}

// An empty text is replaced by the context and the footer is joined on with nothing between, which
// is why the footer brings its own space. With text and context both empty, the footer goes out
// alone.
TEST_F(GameManagerShareTest, TheTextIsTheGivenOneOrTheDefaultThenTheFooter) {
    struct Case {
        const char* text;
        const char* context;
        const char* footer;
        const char* shared;
    };
    const Case cases[] = {
        {"", "深夜のスタジオで締め切りと戦っています。", " #Velquor",
         "深夜のスタジオで締め切りと戦っています。 #Velquor"},
        {"アワード収集率 42%", "深夜のスタジオで締め切りと戦っています。", " #Velquor", "アワード収集率 42% #Velquor"},
        {"第2章をクリア", "", "", "第2章をクリア"},
        {"", "", " #Velquor", " #Velquor"},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        gm->setShareContext(c.context);
        gm->setShareFooter(c.footer);
        // Waits out the previous case's share, whose settle time would otherwise swallow this tap.
        framesPastTheSettle();
        gm->openShareDialog(c.text);
        frames(2);
        ASSERT_EQ(host.calls.size(), 1u) << c.shared;
        EXPECT_EQ(host.calls[0], std::string("openShareDialog ") + c.shared);
    }
}

TEST_F(GameManagerShareTest, AFailedScreenshotSharesNothingAndAllowsTheNextTap) {
    // Without a renderer there are no pixels to read, so the capture fails.
    vq::Director::getInstance()->setRenderer(nullptr);
    gm->openShareDialog("");
    frames(2);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(gm->getIsCapturing());
    EXPECT_FALSE(std::filesystem::exists(data.path() + "screenshot.jpg"));

    vq::Director::getInstance()->setRenderer(renderer.get());
    // No settle wait comes before this tap: a failed capture must not hold back the next one.
    gm->openShareDialog("");
    frames(2);
    EXPECT_EQ(host.calls.size(), 1u);
}

// The argument is dropped and off is sent both times. Repeats are passed on too, so two rounds of
// two calls give four entries.
TEST_F(GameManagerShareTest, TheGameAsksTheHostToHideBothAdsWhateverItIsAsked) {
    for (const bool asked : {true, false}) {
        gm->setEnableBannerAd(asked);
        gm->setEnableRectangleAd(asked);
    }
    EXPECT_EQ(host.calls, (std::vector<std::string>{"setEnableAd off", "setEnableRectangleAd off", "setEnableAd off",
                                                    "setEnableRectangleAd off"}));
}

} // namespace

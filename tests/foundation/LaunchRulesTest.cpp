/*
 * Checks the start-up decisions as pure functions: plain values go in, a result comes out, and
 * neither a window nor a running game is needed. The layout table pairs platform and frame size
 * with the design size, scaling policy and picture folder. The other tests cover the minutes since
 * the last play and the frame interval.
 */
#include "foundation/LaunchRules.h"

#include <gtest/gtest.h>

namespace {

using Platform = vq::Application::Platform;
using Policy = vq::ResolutionPolicy;

// Only the iPhone rows change with the frame: 640x1136 gets the tall layout, and one pixel less in
// height gets 768x1024. The iPad rows stay on 768x1024 even for a tall frame, and Android and
// desktop rows stay on 640x1136 even for a 768x1024 frame.
TEST(LaunchDisplayLayout, ChoosesDesignSizePolicyAndPicturesByPlatformAndFrame) {
    struct Case {
        Platform platform;
        vq::Size frame;
        vq::Size design;
        Policy policy;
        const char* images;
        bool is43;
    } cases[] = {
        {Platform::IPHONE, {640, 1136}, {640, 1136}, Policy::NO_BORDER, "images/16-9", false},
        {Platform::IPHONE, {640, 1135}, {768, 1024}, Policy::SHOW_ALL, "images/4-3", true},
        {Platform::IPHONE, {640, 960}, {768, 1024}, Policy::SHOW_ALL, "images/4-3", true},
        {Platform::IPHONE, {1242, 2688}, {640, 1136}, Policy::NO_BORDER, "images/16-9", false},
        {Platform::ANDROID, {640, 1136}, {640, 1136}, Policy::SHOW_ALL, "images/16-9", false},
        {Platform::ANDROID, {768, 1024}, {640, 1136}, Policy::SHOW_ALL, "images/16-9", false},
        {Platform::ANDROID, {480, 800}, {640, 1136}, Policy::SHOW_ALL, "images/16-9", false},
        {Platform::IPAD, {1536, 2048}, {768, 1024}, Policy::SHOW_ALL, "images/4-3", true},
        {Platform::IPAD, {640, 1136}, {768, 1024}, Policy::SHOW_ALL, "images/4-3", true},
        {Platform::LINUX, {768, 1024}, {640, 1136}, Policy::NO_BORDER, "images/16-9", false},
        {Platform::WINDOWS, {640, 1135}, {640, 1136}, Policy::NO_BORDER, "images/16-9", false},
        {Platform::MAC, {320, 568}, {640, 1136}, Policy::NO_BORDER, "images/16-9", false},
    };
    for (const Case& c : cases) {
        const auto layout = LaunchRules::chooseDisplayLayout(c.platform, c.frame);
        // Names the row in each failure message, since all rows share one loop.
        const std::string where = "platform " + std::to_string(static_cast<int>(c.platform)) + " frame " +
                                  std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height);
        EXPECT_EQ(layout.designSize, c.design) << where;
        EXPECT_EQ(layout.policy, c.policy) << where;
        EXPECT_EQ(layout.imagesPath, c.images) << where;
        EXPECT_EQ(layout.is43, c.is43) << where;
    }
}

// Partial minutes are dropped on both sides of zero: 119 seconds give 1, and -59 seconds, a save
// from the future, give 0 where rounding down would give -1.
TEST(LaunchMinutesSinceLastPlay, TruncatesTowardZero) {
    const int now = 1'800'000'000;
    struct Case {
        int secondsAgo;
        int minutes;
    } cases[] = {{0, 0}, {59, 0}, {60, 1}, {61, 1}, {119, 1}, {3600, 60}, {-59, 0}, {-61, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LaunchRules::minutesSinceLastPlay(now, now - c.secondsAgo), c.minutes) << c.secondsAgo;
    }
    // A save written far in the past or the future must not overflow.
    EXPECT_EQ(LaunchRules::minutesSinceLastPlay(INT32_MAX, INT32_MIN), 71582788);
}

// Compared exactly, without tolerance: the values are the floats nearest to 1/60 and 1/30.
TEST(LaunchFrameInterval, SixtyOrThirtyFramesPerSecond) {
    EXPECT_EQ(LaunchRules::frameInterval(true), 0.016666668f);
    EXPECT_EQ(LaunchRules::frameInterval(false), 0.033333335f);
}

} // namespace

#include "foundation/LaunchRules.h"

namespace LaunchRules {

namespace {
constexpr vq::Size kTallDesign{640, 1136};
constexpr vq::Size kSquareDesign{768, 1024};
constexpr const char* kTallImages = "images/16-9";
constexpr const char* kSquareImages = "images/4-3";
} // namespace

DisplayLayout chooseDisplayLayout(vq::Application::Platform platform, const vq::Size& frameSize) {
    using Platform = vq::Application::Platform;
    const DisplayLayout tallFilled{kTallDesign, vq::ResolutionPolicy::NO_BORDER, kTallImages, false};
    const DisplayLayout square{kSquareDesign, vq::ResolutionPolicy::SHOW_ALL, kSquareImages, true};
    switch (platform) {
    case Platform::ANDROID:
        // Android screens vary too much to crop: letterbox the tall layout.
        return {kTallDesign, vq::ResolutionPolicy::SHOW_ALL, kTallImages, false};
    case Platform::IPHONE:
        return frameSize.height >= kTallDesign.height ? tallFilled : square;
    case Platform::IPAD:
        return square;
    default:
        return tallFilled;
    }
}

int minutesSinceLastPlay(int now, int lastDateTime) {
    // In 64 bits: a far-off or corrupted save time must not overflow.
    return static_cast<int>((static_cast<long long>(now) - lastDateTime) / 60);
}

float frameInterval(bool highPerformance) { return highPerformance ? 1.0f / 60 : 1.0f / 30; }

} // namespace LaunchRules

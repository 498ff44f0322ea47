#pragma once

// The message window's text measures: the talk text's font size, line
// height and wrap width, and how many lines the window holds. The story scene
// lays messages out with these and the content checker measures messages
// against them. The constants are those of the medium text size, which the
// windows were laid out for; forTextSize() gives the measures of each size.
namespace MessageWindowMetrics {
constexpr float kFontSize = 28;
constexpr float kLineHeight = 42;
constexpr float kWrapWidth = 570;
// The text panel is 220 points high. Under the window picture (talkwin type
// 0, the picture SpriteMsgBg shown) the text starts 50 points below its top
// and 4 lines fit; in the other windows it starts 80 below and 3 fit.
constexpr float kPanelHeight = 220;
constexpr float kTextTopWithWindowPicture = 50;
constexpr float kTextTopWithoutWindowPicture = 80;
constexpr int kLinesWithWindowPicture = 4;
constexpr int kLinesWithoutWindowPicture = 3;

// The measures at one text size (PlayOptions::TEXT_SIZE_*). The wrap width
// and the text's top stay; the lines are what is left of the panel below the
// top, in whole lines.
struct Measures {
    float fontSize = kFontSize;
    float lineHeight = kLineHeight;
    int linesWithWindowPicture = kLinesWithWindowPicture;
    int linesWithoutWindowPicture = kLinesWithoutWindowPicture;
    int lines(bool windowPicture) const { return windowPicture ? linesWithWindowPicture : linesWithoutWindowPicture; }
};

constexpr int linesBelow(float top, float lineHeight) { return static_cast<int>((kPanelHeight - top) / lineHeight); }

constexpr Measures measuresOf(float fontSize, float lineHeight) {
    return {fontSize, lineHeight, linesBelow(kTextTopWithWindowPicture, lineHeight),
            linesBelow(kTextTopWithoutWindowPicture, lineHeight)};
}

// Small: 5 and 4 lines; medium: 4 and 3; large: 3 and 3 (its line is short
// enough for the window without its picture to keep three).
constexpr Measures forTextSize(int textSize) {
    switch (textSize) {
    case 0:
        return measuresOf(24, 34);
    case 2:
        return measuresOf(32, 46);
    default:
        return measuresOf(kFontSize, kLineHeight);
    }
}
static_assert(forTextSize(1).linesWithWindowPicture == kLinesWithWindowPicture &&
                  forTextSize(1).linesWithoutWindowPicture == kLinesWithoutWindowPicture,
              "the medium size is the window's own");
} // namespace MessageWindowMetrics

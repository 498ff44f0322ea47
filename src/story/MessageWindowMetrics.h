#pragma once

// The message window's text measures: the talk text's font size, line
// height and wrap width, and how many lines the window holds. The story scene
// lays messages out with these and the content checker measures messages
// against them.
namespace MessageWindowMetrics {
constexpr float kFontSize = 28;
constexpr float kLineHeight = 42;
constexpr float kWrapWidth = 570;
// The text panel is 220 points high. Under the window picture (talkwin type
// 0, the picture SpriteMsgBg shown) the text starts 50 points below its top
// and 4 lines fit; in the other windows it starts 80 below and 3 fit.
constexpr float kTextTopWithWindowPicture = 50;
constexpr float kTextTopWithoutWindowPicture = 80;
constexpr int kLinesWithWindowPicture = 4;
constexpr int kLinesWithoutWindowPicture = 3;
} // namespace MessageWindowMetrics

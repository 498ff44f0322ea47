#pragma once

// The message window's text measures: the talk text's font size, line
// height and wrap width, and how many lines fit below a speaker's name plate
// and in a plain window. The story scene lays messages out with these and
// the content checker measures messages against them.
namespace MessageWindowMetrics {
constexpr float kFontSize = 28;
constexpr float kLineHeight = 42;
constexpr float kWrapWidth = 570;
// The label's top lies 80 points below the text panel's top with a name
// plate and 50 without; the 220 point panel then holds 3 or 4 lines.
constexpr int kLinesWithSpeaker = 3;
constexpr int kLinesWithoutSpeaker = 4;
} // namespace MessageWindowMetrics

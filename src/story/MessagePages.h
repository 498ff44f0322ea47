#pragma once

#include "engine/text/TextLayout.h"
#include "story/script/ParsedText.h"

#include <optional>
#include <string>
#include <vector>

// A message longer than the window holds is shown in pages: the lines that
// fit, a tap, then the next lines in their place. Nothing of the message is
// cut, whatever the text size; the history keeps it whole.
namespace MessagePages {

// The lines text takes at the message font of this size, wrapped at
// wrapWidth by the engine's line breaker as the message label wraps it;
// nullopt when the font cannot be opened.
std::optional<vq::TextLines> measure(const std::string& text, float fontSize, float wrapWidth);

// Where each page of text starts, in UTF-16 units (the first is 0): text
// broken into lines by the engine's line breaker at the message font of this
// size and the wrap width, room lines a page. One page when it fits or when
// the font cannot be opened (then the label shows what it can, as before).
std::vector<int> pageStarts(const std::string& text, float fontSize, float wrapWidth, int room);

// The part [from, to) of a parsed message, its commands counted from the
// part's start. The last part (to at the end of the text) keeps the commands
// written after the last letter.
ParsedText part(const ParsedText& message, int from, int to);

} // namespace MessagePages
